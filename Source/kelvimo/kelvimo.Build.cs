// Copyright kelvimo. All Rights Reserved.

using UnrealBuildTool;

public class kelvimo : ModuleRules
{
	public kelvimo(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"Engine",
				"AnimGraph",
				"AnimGraphRuntime",
				"BlueprintGraph",
				"LiveLinkInterface",
				"kelvimo_runtime",
			}
		);

		PrivateDependencyModuleNames.AddRange(
			new string[]
			{
				"Projects",
				"InputCore",
				"UnrealEd",
				"ToolMenus",
				"Slate",
				"SlateCore",
				"Networking",
				"LiveLinkAnimationCore",
			}
		);
	}
}
