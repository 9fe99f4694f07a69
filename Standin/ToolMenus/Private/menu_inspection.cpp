// What hosts do with the menu system (standin/menu_inspection.h).

#include "standin/menu_inspection.h"

#include "Framework/Commands/UICommandList.h"
#include "Styling/ISlateStyle.h"
#include "Textures/SlateIcon.h"
#include "ToolMenus.h"
#include "standin/call_trace.h"
#include "standin/unsupported.h"
#include "tool_menus_state.h"

#include <algorithm>

namespace standin
{
	void tool_menus_startup()
	{
		// The reference stays good across the call to Get, so the flag and the pending list below
		// belong to the same state that holds the singleton.
		tool_menus::FMenuSystemState& Current = tool_menus::State();
		UToolMenus::Get();
		Current.bUIEnabled = true;
		// Each callback runs once: the list is emptied before they run, so one that registers
		// another start-up callback sees the system up and runs that one at once.
		std::vector<FSimpleMulticastDelegate::FDelegate> Pending;
		// Swapping leaves the shared list empty and gives the loop its own copy, so a callback
		// that adds to or removes from the shared list cannot upset the iteration.
		Pending.swap(Current.PendingStartupCallbacks);
		record_engine_call(TEXT("ToolMenus startup"));
		for (const FSimpleMulticastDelegate::FDelegate& Callback : Pending)
		{
			Callback.ExecuteIfBound();
		}
	}

	void tool_menus_shutdown()
	{
		tool_menus::FMenuSystemState& Current = tool_menus::State();
		// UToolMenus has a private destructor, so the delete goes through tool_menus_access.
		// Deleting null does nothing, so a shutdown without a start-up, or a second one, only
		// resets the state.
		tool_menus_access::destroy(Current.Singleton);
		Current.Singleton = nullptr;
		Current.bUIEnabled = false;
		Current.PendingStartupCallbacks.clear();
	}

	namespace
	{
		// Label, tooltip and icon are each resolved on their own: the entry's override, else the
		// command's value, else an empty one. An entry that overrides only the label therefore
		// still shows its command's tooltip and icon.
		menu_entry_view ViewOf(const FToolMenuEntry& Entry)
		{
			menu_entry_view View;
			View.name = Entry.Name;
			View.type = Entry.Type;
			View.owner = Entry.Owner;
			const TSharedPtr<const FUICommandInfo>& Command = Entry.GetCommand();
			View.label = Entry.Label.IsSet() ? Entry.Label.Get() : (Command.IsValid() ? Command->GetLabel() : FText());
			View.tooltip = Entry.ToolTip.IsSet() ? Entry.ToolTip.Get() : (Command.IsValid() ? Command->GetDescription() : FText());
			const FSlateIcon Icon = Entry.Icon.IsSet() ? Entry.Icon.Get() : (Command.IsValid() ? Command->GetIcon() : FSlateIcon());
			View.icon_style_set = Icon.GetStyleSetName();
			View.icon_style = Icon.GetStyleName();
			const ISlateStyle* Style = Icon.IsSet() ? Icon.GetStyle() : nullptr;
			// The null default brush makes a missing brush come back as null, so the flag tells a
			// missing icon from one that is drawn. The style is tested first because an unset icon
			// or an unknown style set has none.
			View.bIconResolves = Style != nullptr && Style->GetOptionalBrush(Icon.GetStyleName(), nullptr, nullptr) != nullptr;
			View.command_name = Command.IsValid() ? Command->GetCommandName() : FName(NAME_None);
			View.bHasCommandList = Entry.GetCommandList().IsValid();
			return View;
		}

		// The menu as the editor builds it: only a registered menu is shown, with the sections of its
		// parent menus first and its own merged into them by name.
		std::vector<menu_section_view> ShownSections(FName MenuName)
		{
			std::vector<menu_section_view> Result;
			// TryGet keeps inspection free of side effects: reading a menu does not create the
			// menu system.
			UToolMenus* Menus = UToolMenus::TryGet();
			if (Menus == nullptr || !Menus->IsMenuRegistered(MenuName))
			{
				return Result;
			}
			// Filled from the menu upwards, each parent going in front, so the topmost parent ends
			// up first. For menu A with parent B and grandparent C the chain is C, B, A. If B is
			// missing or unregistered the walk stops there, and C is left out as well.
			std::vector<const UToolMenu*> Chain;
			for (const UToolMenu* Menu = Menus->FindMenu(MenuName); Menu != nullptr && Menu->IsRegistered();
				 Menu = Menu->MenuParent.IsNone() ? nullptr : Menus->FindMenu(Menu->MenuParent))
			{
				// Without this check a loop of parents would keep the walk going forever.
				checkf(std::find(Chain.begin(), Chain.end(), Menu) == Chain.end(), TEXT("menu %s is its own parent"), *Menu->MenuName.ToString());
				Chain.insert(Chain.begin(), Menu);
			}
			for (const UToolMenu* Menu : Chain)
			{
				for (const FToolMenuSection& Section : Menu->Sections)
				{
					// The search is repeated for each section because an insertion can move the
					// elements of Result. If the parent has X with entry a and Y with entry b, and
					// the menu adds c to X, the result is X with a and c, then Y with b.
					auto Existing = std::find_if(Result.begin(), Result.end(),
						[&Section](const menu_section_view& View) {
						return View.name == Section.Name;
					});
					if (Existing == Result.end())
					{
						// The view takes its owner from the first menu in the chain that has the
						// section; later menus of that section name add only entries.
						Existing = Result.insert(Result.end(), menu_section_view{Section.Name, Section.Owner, {}});
					}
					for (const FToolMenuEntry& Entry : Section.Blocks)
					{
						Existing->entries.push_back(ViewOf(Entry));
						// This points into the menu's own Blocks array, so it holds only until
						// entries or sections are added to or removed from that menu.
						Existing->entries.back().source = &Entry;
					}
				}
			}
			// A section without entries draws nothing.
			Result.erase(std::remove_if(Result.begin(), Result.end(), [](const menu_section_view& View) {
				return View.entries.empty();
			}),
				Result.end());
			return Result;
		}

		// Searches the merged view, so entries inherited from parent menus are found and those of
		// unregistered menus are not. The views are temporary, but the returned pointer leads to
		// the menu's own entry and outlives them. When names repeat within a section the first one
		// wins, which puts a parent's entry before the menu's own.
		const FToolMenuEntry* FindEntry(FName MenuName, FName SectionName, FName EntryName)
		{
			for (const menu_section_view& Section : ShownSections(MenuName))
			{
				if (Section.name != SectionName)
				{
					continue;
				}
				for (const menu_entry_view& Entry : Section.entries)
				{
					if (Entry.name == EntryName)
					{
						return static_cast<const FToolMenuEntry*>(Entry.source);
					}
				}
			}
			return nullptr;
		}

		// Shared by menu items and toolbar buttons. The checks run from lookup to type to
		// executability, and nothing is executed until all have passed.
		entry_activation Activate(FName MenuName, FName SectionName, FName EntryName, EMultiBlockType ExpectedType)
		{
			const FToolMenuEntry* Entry = FindEntry(MenuName, SectionName, EntryName);
			if (Entry == nullptr)
			{
				return entry_activation::not_found;
			}
			if (Entry->Type != ExpectedType)
			{
				STANDIN_UNSUPPORTED("activating a menu entry as a kind of block it is not");
			}
			// A command entry is run through its list alone; its own action is not consulted.
			if (Entry->IsCommand())
			{
				const TSharedPtr<const FUICommandList>& List = Entry->GetCommandList();
				if (!List.IsValid())
				{
					STANDIN_UNSUPPORTED("choosing a command entry that has no command list");
				}
				const TSharedRef<const FUICommandInfo> Command = Entry->GetCommand().ToSharedRef();
				// Asking first lets the caller tell a disabled command from one that ran.
				if (!List->CanExecuteAction(Command))
				{
					return entry_activation::cannot_execute;
				}
				List->ExecuteAction(Command);
				return entry_activation::executed;
			}
			const FUIAction* Action = Entry->GetUIAction();
			// An entry with neither a command nor an action is reported like one whose action is
			// disabled.
			if (Action == nullptr || !Action->CanExecute())
			{
				return entry_activation::cannot_execute;
			}
			Action->Execute();
			return entry_activation::executed;
		}
	}

	std::vector<menu_section_view> list_menu(FName MenuName)
	{
		return ShownSections(MenuName);
	}

	std::vector<menu_summary> list_menus()
	{
		std::vector<menu_summary> Result;
		UToolMenus* Menus = UToolMenus::TryGet();
		if (Menus == nullptr)
		{
			return Result;
		}
		for (const std::unique_ptr<UToolMenu>& Menu : tool_menus_access::menus(*Menus))
		{
			menu_summary Summary{Menu->MenuName, Menu->IsRegistered(), Menu->MenuParent, {}};
			for (const FToolMenuSection& Section : Menu->Sections)
			{
				for (const FToolMenuEntry& Entry : Section.Blocks)
				{
					// Names from all sections go into one flat list, so a name used in two
					// sections appears twice.
					Summary.own_entries.push_back(Entry.Name);
				}
			}
			Result.push_back(std::move(Summary));
		}
		return Result;
	}

	// OutEntry is written only on success; after false it still holds what the caller put there.
	bool find_menu_entry(FName MenuName, FName SectionName, FName EntryName, menu_entry_view& OutEntry)
	{
		const FToolMenuEntry* Entry = FindEntry(MenuName, SectionName, EntryName);
		if (Entry == nullptr)
		{
			return false;
		}
		OutEntry = ViewOf(*Entry);
		return true;
	}

	// Naming a toolbar button here does not give not_found: the entry is found, then fails the
	// type check in Activate.
	entry_activation choose_menu_entry(FName MenuName, FName SectionName, FName EntryName)
	{
		return Activate(MenuName, SectionName, EntryName, EMultiBlockType::MenuEntry);
	}

	entry_activation press_toolbar_button(FName MenuName, FName SectionName, FName EntryName)
	{
		return Activate(MenuName, SectionName, EntryName, EMultiBlockType::ToolBarButton);
	}
}
