// The stand-in's AnimationCore module: bone index types shared by the animation runtime.

using UnrealBuildTool;

public class AnimationCore : ModuleRules
{
	public AnimationCore(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
			}
		);
	}
}
