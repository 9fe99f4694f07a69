// The stand-in's Slate module: the standard widgets, docking tabs, commands and the application.

using UnrealBuildTool;

public class Slate : ModuleRules
{
	public Slate(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"SlateCore",
				"InputCore",
			}
		);
	}
}
