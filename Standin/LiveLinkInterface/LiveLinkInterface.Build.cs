// The stand-in's LiveLinkInterface module: what a Live Link source and its factory derive from.

using UnrealBuildTool;

public class LiveLinkInterface : ModuleRules
{
	public LiveLinkInterface(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
			}
		);
	}
}
