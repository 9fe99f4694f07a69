// The stand-in's LiveLinkAnimationCore module: retarget and remap assets of Live Link animation.

using UnrealBuildTool;

public class LiveLinkAnimationCore : ModuleRules
{
	public LiveLinkAnimationCore(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"Engine",
			}
		);
	}
}
