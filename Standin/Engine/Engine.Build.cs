// The stand-in's Engine module: graph nodes, animation runtime nodes and their evaluation, bone references and skeletons.

using UnrealBuildTool;

public class Engine : ModuleRules
{
	public Engine(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"AnimationCore",
			}
		);
	}
}
