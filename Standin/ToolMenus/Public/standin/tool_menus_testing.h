// Test support for the tool-menu system, beside what hosts do with it (standin/menu_inspection.h):
// the start-up callbacks still waiting.

#pragma once

#include "CoreMinimal.h"
#include "standin/menu_inspection.h"

namespace standin
{
	// How many start-up callbacks are waiting for the menu system.
	TOOLMENUS_API int32 pending_startup_callbacks();
} // namespace standin
