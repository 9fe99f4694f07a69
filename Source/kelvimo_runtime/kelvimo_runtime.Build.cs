// Copyright kelvimo. All Rights Reserved.

using UnrealBuildTool;

public class kelvimo_runtime : ModuleRules
{
	public kelvimo_runtime(ReadOnlyTargetRules Target) : base(Target)
	{
		PCHUsage = ModuleRules.PCHUsageMode.UseExplicitOrSharedPCHs;

		PublicDependencyModuleNames.AddRange(
			new string[]
			{
				"Core",
				"CoreUObject",
				"Engine",
				"AnimGraphRuntime",
				"LiveLinkInterface",
				"LiveLinkAnimationCore",
			}
		);

		PrivateDependencyModuleNames.AddRange(
			new string[]
			{
				"AnimationCore",
				"Networking",
				"Sockets",
			}
		);
	}
}
