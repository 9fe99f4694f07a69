// The stand-in's CoreUObject module: objects, classes, packages, reflection records, garbage
// collection and the registry that generated code registers into.

using UnrealBuildTool;

public class CoreUObject : ModuleRules
{
	public CoreUObject(ReadOnlyTargetRules Target) : base(Target)
	{
		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
			}
		);
	}
}
