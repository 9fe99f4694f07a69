// Test support for the tool-menu system: the start-up moment, reading menus back as the editor
// would show them, and choosing entries.

#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "ToolMenuOwner.h"

#include <vector>

namespace standin
{
	// The moment the editor's menu system is ready: creates it and runs the pending start-up
	// callbacks once. Later RegisterStartupCallback calls run at once.
	TOOLMENUS_API void tool_menus_startup();

	// Destroys the menu system with its menus and pending callbacks, for the next test.
	TOOLMENUS_API void tool_menus_shutdown();

	// How many start-up callbacks are waiting for the menu system.
	TOOLMENUS_API int32 pending_startup_callbacks();

	// An entry as the editor would show it: overrides where set, else the command's own.
	struct menu_entry_view
	{
		FName name;
		EMultiBlockType type;
		FToolMenuOwner owner;
		FText label;
		FText tooltip;
		FName icon_style_set;
		FName icon_style;
		// Whether the icon's style set is registered and has a brush under that name.
		bool bIconResolves;
		// The command's name, or None for an entry that is not a command.
		FName command_name;
		bool bHasCommandList;
	};

	struct menu_section_view
	{
		FName name;
		FToolMenuOwner owner;
		std::vector<menu_entry_view> entries;
	};

	// The sections of the menu in display order; empty when the menu does not exist.
	TOOLMENUS_API std::vector<menu_section_view> list_menu(FName MenuName);

	// The entry, or false when the menu, section or entry does not exist.
	TOOLMENUS_API bool find_menu_entry(FName MenuName, FName SectionName, FName EntryName, menu_entry_view& OutEntry);

	enum class entry_activation
	{
		executed,
		cannot_execute,
		not_found,
	};

	// Chooses a menu entry (or presses a toolbar button) as the user would: runs its command
	// through its command list, or its own action, only when it can execute. A command entry
	// without a command list, or a wrong entry type, stops the test.
	TOOLMENUS_API entry_activation choose_menu_entry(FName MenuName, FName SectionName, FName EntryName);
	TOOLMENUS_API entry_activation press_toolbar_button(FName MenuName, FName SectionName, FName EntryName);
}
