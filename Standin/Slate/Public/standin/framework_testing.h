// Test support for Slate's framework pieces, beside what hosts do with them
// (standin/framework_inspection.h): the renderer's texture reloads, tab spawners, command
// contexts and a tab's closing as the engine keeps them. With ToolMenus on the include path it
// also brings the menu helpers.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "standin/framework_inspection.h"

#include <functional>
#include <vector>

class SDockTab;

namespace standin
{
	// How often the application's renderer reloaded its textures since it was created.
	SLATE_API int32 texture_reload_count();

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

	// Whether the tab has been closed.
	SLATE_API bool is_tab_closed(const SDockTab& Tab);

	// Calls Observer when the tab closes, after its own OnTabClosed.
	SLATE_API void observe_tab_close(SDockTab& Tab, std::function<void(const TSharedRef<SDockTab>&)> Observer);
} // namespace standin

#if __has_include("standin/tool_menus_testing.h")
#include "standin/tool_menus_testing.h"
#endif
