// The stand-in's Projects module: the plug-in manager and the plug-in and module descriptors.

using UnrealBuildTool;

public class Projects : ModuleRules
{
	public Projects(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
			}
		);
	}
}
