// The headless editor, as a program module: the engine modules its own code calls. It loads the
// plug-in's modules from their files at run time and never links them.

using UnrealBuildTool;

public class HeadlessEditor : ModuleRules
{
	public HeadlessEditor(ReadOnlyTargetRules Target) : base(Target)
	{
		PrivateDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"SlateCore",
				"Slate",
				"InputCore",
				"ToolMenus",
				"LevelEditor",
				"Projects",
				"Networking",
				"LiveLinkInterface",
				"LiveLink",
				"LiveLinkAnimationCore",
				"Engine",
				"AnimGraphRuntime",
				"AnimGraph",
				"BlueprintGraph",
				"UnrealEd",
			}
		);
	}
}
