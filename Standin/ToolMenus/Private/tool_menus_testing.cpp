// What tests look at in the menu system (standin/tool_menus_testing.h).

#include "standin/tool_menus_testing.h"

#include "tool_menus_state.h"

namespace standin
{
	int32 pending_startup_callbacks()
	{
		return static_cast<int32>(tool_menus::State().PendingStartupCallbacks.size());
	}
} // namespace standin
