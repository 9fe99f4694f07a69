// The stand-in's AnimGraphRuntime module: the runtime side of skeletal-control nodes, and the
// stand-in's way for hosts to evaluate one (standin/anim_evaluation.h).

using UnrealBuildTool;

public class AnimGraphRuntime : ModuleRules
{
	public AnimGraphRuntime(ReadOnlyTargetRules Target) : base(Target)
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
