// The stand-in's LevelEditor module: the level editor's main menu and toolbars, registered by name so
// that modules' extensions of them show.

using UnrealBuildTool;

public class LevelEditor : ModuleRules
{
	public LevelEditor(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"Slate",
				"ToolMenus",
			}
		);
	}
}
