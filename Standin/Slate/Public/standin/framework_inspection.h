// What a host of the stand-in (the headless editor, and the tests through their support) does with
// Slate's framework where the engine offers no public way: make the application the editor runs,
// see the tabs open now and close one as the user would, and let the framework go at the end.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"

#include <vector>

class SDockTab;

namespace standin
{
	// Creates the Slate application with a renderer that draws nothing and records each texture
	// reload as an engine call. With bWithRenderer false, GetRenderer() stops the run instead.
	SLATE_API void create_slate_application(bool bWithRenderer = true);

	// Destroys the application; harmless when there is none.
	SLATE_API void destroy_slate_application();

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

	// Forgets everything Slate's framework holds: the application, tab spawners and live tabs,
	// command contexts, registered styles.
	SLATE_API void reset_slate_framework();
} // namespace standin
