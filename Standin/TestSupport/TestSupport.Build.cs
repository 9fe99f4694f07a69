// The stand-in's test-support module: what a test needs that the engine offers no public way to do.

using UnrealBuildTool;

public class TestSupport : ModuleRules
{
	public TestSupport(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"SlateCore",
				"Slate",
				"ToolMenus",
			}
		);
	}
}
