// Test support for Slate's framework pieces: the application and its renderer, live tabs and tab
// spawners, and a clean slate between tests. With ToolMenus on the include path it also brings
// the menu helpers.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"

#include <vector>

class FSlateRenderer;

namespace standin
{
	// Creates the Slate application with a renderer that counts texture reloads (and records each
	// as an engine call). With bWithRenderer false, GetRenderer() stops the test instead.
	SLATE_API void create_slate_application(bool bWithRenderer = true);

	// Destroys the application; harmless when there is none.
	SLATE_API void destroy_slate_application();

	// How often the application's renderer reloaded its textures since it was created.
	SLATE_API int32 texture_reload_count();

	struct live_tab
	{
		FTabId tab_id;
		TSharedRef<SDockTab> tab;
		// How often an invoke brought the already open tab forward.
		int32 times_drawn_attention;
	};

	// The tabs the global tab manager opened that are still open, oldest first.
	SLATE_API std::vector<live_tab> live_tabs();

	// Closes the live tab of that type the way the user would (through SDockTab::RequestCloseTab).
	// False when no such tab is open or the tab refused to close.
	SLATE_API bool close_tab(const FTabId& TabId);

	struct tab_spawner_info
	{
		FName tab_id;
		FText display_name;
		FText tooltip;
		ETabSpawnerMenuType::Type menu_type;
		bool bNomad;
		bool bCanSpawnBound;
	};

	// The global tab manager's spawner for that id (nomad ones first), if any.
	SLATE_API bool find_tab_spawner(FName TabId, tab_spawner_info& OutInfo);

	// Ids of every registered nomad tab spawner.
	SLATE_API std::vector<FName> nomad_tab_spawner_ids();

	// Ids of every registered command context.
	SLATE_API std::vector<FName> registered_command_contexts();

	// Forgets everything Slate's framework holds: the application, tab spawners and live tabs,
	// command contexts, registered styles. Call between tests.
	SLATE_API void reset_slate_framework();
}

#if __has_include("standin/tool_menus_testing.h")
#include "standin/tool_menus_testing.h"

namespace standin
{
	// Everything reset_slate_framework forgets, and the tool-menu system too.
	inline void reset_framework()
	{
		tool_menus_shutdown();
		reset_slate_framework();
	}
}
#endif
