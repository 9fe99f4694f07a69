// The menu system's process-wide state and the stand-in's way into UToolMenus, shared by the system
// itself (ToolMenus.cpp), what hosts do with it (menu_inspection.cpp) and what tests look at in it
// (tool_menus_testing.cpp).

#pragma once

#include "CoreMinimal.h"
#include "ToolMenus.h"

#include <memory>
#include <vector>

namespace standin
{
	namespace tool_menus
	{
		struct FMenuSystemState
		{
			UToolMenus* Singleton = nullptr;
			// Set by the start-up moment: the editor is up and shows menus.
			bool bUIEnabled = false;
			std::vector<FSimpleMulticastDelegate::FDelegate> PendingStartupCallbacks;
		};

		FMenuSystemState& State();
	} // namespace tool_menus

	struct tool_menus_access
	{
		static UToolMenus* create()
		{
			return new UToolMenus();
		}

		static void destroy(UToolMenus* Menus)
		{
			delete Menus;
		}

		static const std::vector<std::unique_ptr<UToolMenu>>& menus(const UToolMenus& Menus)
		{
			return Menus.Menus;
		}
	};
} // namespace standin
