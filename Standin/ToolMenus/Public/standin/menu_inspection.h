// What a host of the stand-in (the headless editor, and the tests through their support) does with
// the menu system where the engine does it itself or offers no public way: the moment the editor's
// menus come up, the menus read back as the editor shows them, choosing an entry as the user would,
// and the system's end when the host shuts down.

#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "ToolMenuOwner.h"
#include "standin/framework_inspection.h"

#include <vector>

namespace standin
{
	// The moment the editor's menu system is ready: creates it and runs the pending start-up
	// callbacks once. Later RegisterStartupCallback calls run at once.
	TOOLMENUS_API void tool_menus_startup();

	// Destroys the menu system with its menus and pending callbacks.
	TOOLMENUS_API void tool_menus_shutdown();

	// Everything the framework holds goes: the menu system, then Slate's (reset_slate_framework).
	inline void reset_framework()
	{
		tool_menus_shutdown();
		reset_slate_framework();
	}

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
		// The FToolMenuEntry shown.
		const void* source = nullptr;
	};

	struct menu_section_view
	{
		FName name;
		FToolMenuOwner owner;
		std::vector<menu_entry_view> entries;
	};

	// The menu as the editor shows it: its parent menus' sections first, its own merged into them by
	// name, sections without entries left out. Empty when the menu is not registered: a menu that
	// modules only extended is never shown, whatever was added to it.
	TOOLMENUS_API std::vector<menu_section_view> list_menu(FName MenuName);

	// A menu the system knows: registered by its owner, or only extended by others so far.
	struct menu_summary
	{
		FName name;
		bool bRegistered;
		FName parent;
		// The entries added to the menu itself (not those of its parents), in section order.
		std::vector<FName> own_entries;
	};

	// Every menu known, registered or not, in the order they became known.
	TOOLMENUS_API std::vector<menu_summary> list_menus();

	// The entry as shown, or false when the menu is not shown or has no such section or entry.
	TOOLMENUS_API bool find_menu_entry(FName MenuName, FName SectionName, FName EntryName, menu_entry_view& OutEntry);

	enum class entry_activation
	{
		executed,
		cannot_execute,
		not_found,
	};

	// Chooses a menu entry (or presses a toolbar button) of a shown menu as the user would: runs its command
	// through its command list, or its own action, only when it can execute. A command entry
	// without a command list, or a wrong entry type, stops the run.
	TOOLMENUS_API entry_activation choose_menu_entry(FName MenuName, FName SectionName, FName EntryName);
	TOOLMENUS_API entry_activation press_toolbar_button(FName MenuName, FName SectionName, FName EntryName);
} // namespace standin
