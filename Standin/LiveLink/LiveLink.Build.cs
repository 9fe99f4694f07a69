// The stand-in's LiveLink module (the engine's Live Link plug-in): the client that sources push to.

using UnrealBuildTool;

public class LiveLink : ModuleRules
{
	public LiveLink(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"LiveLinkInterface",
			}
		);
	}
}
