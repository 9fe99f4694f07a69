// The stand-in's Networking module: IPv4 addresses and endpoints, and the UDP socket builder.

using UnrealBuildTool;

public class Networking : ModuleRules
{
	public Networking(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"Sockets",
			}
		);
	}
}
