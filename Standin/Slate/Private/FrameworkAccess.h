// The stand-in's way into the framework classes' private state, for the test-support functions.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "standin/framework_testing.h"

#include <vector>

class SDockTab;
class FSlateApplication;
class FSlateRenderer;

namespace standin
{
	struct framework_access
	{
		// Tabs (TabManager.cpp).
		static void forget_live_tab(const SDockTab& Tab);
		static std::vector<live_tab> live_tabs();
		static TSharedPtr<SDockTab> find_live_tab(const FTabId& TabId);
		static bool find_tab_spawner(FName TabId, tab_spawner_info& OutInfo);
		static std::vector<FName> nomad_tab_spawner_ids();
		static void reset_tabs();

		// The application and commands (SlateApplication.cpp).
		static FSlateApplication* new_application(FSlateRenderer* Renderer);
		static void delete_application(FSlateApplication* Application);
		static std::vector<FName> registered_command_contexts();
		static void reset_input_bindings();
	};
}
