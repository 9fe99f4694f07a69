// How a closing tab tells the tab manager that opened it: SDockTab::RequestCloseTab calls this.

#pragma once

#include "CoreMinimal.h"

class SDockTab;

namespace standin
{
	// Forgets the tab as a live tab of whichever tab manager opened it; a tab it does not know is ignored.
	SLATE_API void notify_tab_closed(const SDockTab& Tab);
}
