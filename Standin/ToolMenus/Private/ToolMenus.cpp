#include "ToolMenus.h"

#include "Framework/Commands/UICommandList.h"
#include "Styling/ISlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Styling/StyleDefaults.h"
#include "standin/call_trace.h"
#include "standin/tool_menus_testing.h"
#include "standin/unsupported.h"

#include <algorithm>

DEFINE_LOG_CATEGORY_STATIC(LogToolMenus, Log, All);

namespace
{
	struct FMenuSystemState
	{
		UToolMenus* Singleton = nullptr;
		// Set by the start-up moment: the editor is up and shows menus.
		bool bUIEnabled = false;
		std::vector<FSimpleMulticastDelegate::FDelegate> PendingStartupCallbacks;
	};

	FMenuSystemState& State()
	{
		static FMenuSystemState Instance;
		return Instance;
	}
}

namespace standin
{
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
}

// UToolMenu

UToolMenu::UToolMenu()
	: MenuName(NAME_None)
	, MenuParent(NAME_None)
	, MenuType(EMultiBoxType::Menu)
	, bRegistered(false)
{
}

UToolMenu::~UToolMenu() = default;

FToolMenuSection& UToolMenu::InsertSection(const FName SectionName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition)
{
	FToolMenuSection Section;
	Section.Name = SectionName;
	Section.Label = InLabel;
	Section.InsertPosition = InPosition;
	Section.MenuName = MenuName;
	if (UToolMenus* Menus = UToolMenus::TryGet())
	{
		Section.Owner = Menus->CurrentOwner();
	}

	int32 Where = Sections.Num();
	if (InPosition.Position == EToolMenuInsertType::First)
	{
		Where = 0;
	}
	else if (InPosition.Position == EToolMenuInsertType::Before || InPosition.Position == EToolMenuInsertType::After)
	{
		for (int32 Index = 0; Index < Sections.Num(); ++Index)
		{
			if (Sections[Index].Name == InPosition.Name)
			{
				Where = InPosition.Position == EToolMenuInsertType::Before ? Index : Index + 1;
				break;
			}
		}
	}
	Sections.Insert(MoveTemp(Section), Where);
	return Sections[Where];
}

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName)
{
	if (FToolMenuSection* Found = FindSection(SectionName))
	{
		return *Found;
	}
	return InsertSection(SectionName, TAttribute<FText>(), FToolMenuInsert());
}

FToolMenuSection& UToolMenu::FindOrAddSection(const FName SectionName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition)
{
	if (FToolMenuSection* Found = FindSection(SectionName))
	{
		return *Found;
	}
	return InsertSection(SectionName, InLabel, InPosition);
}

FToolMenuSection* UToolMenu::FindSection(const FName SectionName)
{
	for (FToolMenuSection& Section : Sections)
	{
		if (Section.Name == SectionName)
		{
			return &Section;
		}
	}
	return nullptr;
}

const FToolMenuSection* UToolMenu::FindSection(const FName SectionName) const
{
	return const_cast<UToolMenu*>(this)->FindSection(SectionName);
}

void UToolMenu::AddMenuEntry(const FName SectionName, const FToolMenuEntry& Args)
{
	FindOrAddSection(SectionName).AddEntry(Args);
}

// UToolMenus

UToolMenus::UToolMenus() = default;

UToolMenus::~UToolMenus() = default;

UToolMenus* UToolMenus::Get()
{
	FMenuSystemState& Current = State();
	if (Current.Singleton == nullptr)
	{
		Current.Singleton = standin::tool_menus_access::create();
	}
	return Current.Singleton;
}

UToolMenus* UToolMenus::TryGet()
{
	return State().Singleton;
}

bool UToolMenus::IsToolMenuUIEnabled()
{
	return State().bUIEnabled;
}

UToolMenu* UToolMenus::RegisterMenu(const FName Name, const FName Parent, EMultiBoxType Type, bool bWarnIfAlreadyRegistered)
{
	UToolMenu* Menu = FindMenu(Name);
	if (Menu != nullptr && Menu->bRegistered)
	{
		if (bWarnIfAlreadyRegistered)
		{
			UE_LOG(LogToolMenus, Warning, TEXT("Menu already registered : %s"), *Name.ToString());
		}
		return Menu;
	}
	if (Menu == nullptr)
	{
		Menus.push_back(std::make_unique<UToolMenu>());
		Menu = Menus.back().get();
		Menu->MenuName = Name;
	}
	Menu->MenuParent = Parent;
	Menu->MenuType = Type;
	Menu->MenuOwner = CurrentOwner();
	Menu->bRegistered = true;
	return Menu;
}

UToolMenu* UToolMenus::ExtendMenu(const FName Name)
{
	if (UToolMenu* Existing = FindMenu(Name))
	{
		return Existing;
	}
	Menus.push_back(std::make_unique<UToolMenu>());
	UToolMenu* Menu = Menus.back().get();
	Menu->MenuName = Name;
	return Menu;
}

UToolMenu* UToolMenus::FindMenu(const FName Name)
{
	for (const std::unique_ptr<UToolMenu>& Menu : Menus)
	{
		if (Menu->MenuName == Name)
		{
			return Menu.get();
		}
	}
	return nullptr;
}

bool UToolMenus::IsMenuRegistered(const FName Name) const
{
	for (const std::unique_ptr<UToolMenu>& Menu : Menus)
	{
		if (Menu->MenuName == Name)
		{
			return Menu->bRegistered;
		}
	}
	return false;
}

FDelegateHandle UToolMenus::RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate)
{
	if (IsToolMenuUIEnabled() && TryGet() != nullptr)
	{
		standin::record_engine_call(TEXT("UToolMenus::RegisterStartupCallback"), TEXT("run at once"));
		InDelegate.ExecuteIfBound();
		return FDelegateHandle();
	}
	standin::record_engine_call(TEXT("UToolMenus::RegisterStartupCallback"), TEXT("deferred"));
	if (!InDelegate.IsBound())
	{
		return FDelegateHandle();
	}
	State().PendingStartupCallbacks.push_back(InDelegate);
	return InDelegate.GetHandle();
}

void UToolMenus::UnRegisterStartupCallback(FDelegateHandle InHandle)
{
	standin::record_engine_call(TEXT("UToolMenus::UnRegisterStartupCallback"), TEXT("by handle"));
	std::vector<FSimpleMulticastDelegate::FDelegate>& Pending = State().PendingStartupCallbacks;
	for (auto It = Pending.begin(); It != Pending.end(); ++It)
	{
		if (It->GetHandle() == InHandle)
		{
			Pending.erase(It);
			return;
		}
	}
}

void UToolMenus::UnRegisterStartupCallback(const void* UserPointer)
{
	standin::record_engine_call(TEXT("UToolMenus::UnRegisterStartupCallback"), TEXT("by object"));
	std::vector<FSimpleMulticastDelegate::FDelegate>& Pending = State().PendingStartupCallbacks;
	for (auto It = Pending.begin(); It != Pending.end();)
	{
		It = It->IsBoundToObject(UserPointer) ? Pending.erase(It) : It + 1;
	}
}

void UToolMenus::UnregisterOwner(FToolMenuOwner InOwner)
{
	standin::record_engine_call(TEXT("UToolMenus::UnregisterOwner"), FString());
	if (UToolMenus* Menus = TryGet())
	{
		Menus->UnregisterOwnerInternal(InOwner);
	}
}

void UToolMenus::UnregisterOwnerByName(FName InOwnerName)
{
	standin::record_engine_call(TEXT("UToolMenus::UnregisterOwnerByName"), InOwnerName.ToString());
	UnregisterOwnerInternal(FToolMenuOwner(InOwnerName));
}

void UToolMenus::UnregisterOwnerInternal(FToolMenuOwner InOwner)
{
	if (!InOwner.IsSet())
	{
		return;
	}
	for (const std::unique_ptr<UToolMenu>& Menu : Menus)
	{
		for (FToolMenuSection& Section : Menu->Sections)
		{
			Section.Blocks.RemoveAll([&InOwner](const FToolMenuEntry& Entry) {
				return Entry.Owner == InOwner;
			});
		}
		// A section the owner made goes with it once nobody else's entries are left in it.
		Menu->Sections.RemoveAll([&InOwner](const FToolMenuSection& Section) {
			return Section.Owner == InOwner && Section.Blocks.IsEmpty();
		});
	}
}

FToolMenuOwner UToolMenus::CurrentOwner() const
{
	return OwnerStack.empty() ? FToolMenuOwner() : OwnerStack.back();
}

void UToolMenus::PushOwner(const FToolMenuOwner InOwner)
{
	OwnerStack.push_back(InOwner);
}

void UToolMenus::PopOwner(const FToolMenuOwner InOwner)
{
	checkf(!OwnerStack.empty() && OwnerStack.back() == InOwner, TEXT("UToolMenus::PopOwner does not match the last PushOwner"));
	OwnerStack.pop_back();
}

FToolMenuOwnerScoped::FToolMenuOwnerScoped(const FToolMenuOwner InOwner)
	: Owner(InOwner)
{
	UToolMenus::Get()->PushOwner(InOwner);
}

FToolMenuOwnerScoped::~FToolMenuOwnerScoped()
{
	UToolMenus::Get()->PopOwner(Owner);
}

// Test support

namespace standin
{
	void tool_menus_startup()
	{
		FMenuSystemState& Current = State();
		UToolMenus::Get();
		Current.bUIEnabled = true;
		// Each callback runs once: the list is emptied before they run, so one that registers
		// another start-up callback sees the system up and runs that one at once.
		std::vector<FSimpleMulticastDelegate::FDelegate> Pending;
		Pending.swap(Current.PendingStartupCallbacks);
		record_engine_call(TEXT("ToolMenus startup"));
		for (const FSimpleMulticastDelegate::FDelegate& Callback : Pending)
		{
			Callback.ExecuteIfBound();
		}
	}

	void tool_menus_shutdown()
	{
		FMenuSystemState& Current = State();
		tool_menus_access::destroy(Current.Singleton);
		Current.Singleton = nullptr;
		Current.bUIEnabled = false;
		Current.PendingStartupCallbacks.clear();
	}

	int32 pending_startup_callbacks()
	{
		return static_cast<int32>(State().PendingStartupCallbacks.size());
	}

	namespace
	{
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
			UToolMenus* Menus = UToolMenus::TryGet();
			if (Menus == nullptr || !Menus->IsMenuRegistered(MenuName))
			{
				return Result;
			}
			std::vector<const UToolMenu*> Chain;
			for (const UToolMenu* Menu = Menus->FindMenu(MenuName); Menu != nullptr && Menu->IsRegistered();
				 Menu = Menu->MenuParent.IsNone() ? nullptr : Menus->FindMenu(Menu->MenuParent))
			{
				checkf(std::find(Chain.begin(), Chain.end(), Menu) == Chain.end(), TEXT("menu %s is its own parent"), *Menu->MenuName.ToString());
				Chain.insert(Chain.begin(), Menu);
			}
			for (const UToolMenu* Menu : Chain)
			{
				for (const FToolMenuSection& Section : Menu->Sections)
				{
					auto Existing = std::find_if(Result.begin(), Result.end(),
						[&Section](const menu_section_view& View) {
						return View.name == Section.Name;
					});
					if (Existing == Result.end())
					{
						Existing = Result.insert(Result.end(), menu_section_view{Section.Name, Section.Owner, {}});
					}
					for (const FToolMenuEntry& Entry : Section.Blocks)
					{
						Existing->entries.push_back(ViewOf(Entry));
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
			if (Entry->IsCommand())
			{
				const TSharedPtr<const FUICommandList>& List = Entry->GetCommandList();
				if (!List.IsValid())
				{
					STANDIN_UNSUPPORTED("choosing a command entry that has no command list");
				}
				const TSharedRef<const FUICommandInfo> Command = Entry->GetCommand().ToSharedRef();
				if (!List->CanExecuteAction(Command))
				{
					return entry_activation::cannot_execute;
				}
				List->ExecuteAction(Command);
				return entry_activation::executed;
			}
			const FUIAction* Action = Entry->GetUIAction();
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
					Summary.own_entries.push_back(Entry.Name);
				}
			}
			Result.push_back(std::move(Summary));
		}
		return Result;
	}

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

	entry_activation choose_menu_entry(FName MenuName, FName SectionName, FName EntryName)
	{
		return Activate(MenuName, SectionName, EntryName, EMultiBlockType::MenuEntry);
	}

	entry_activation press_toolbar_button(FName MenuName, FName SectionName, FName EntryName)
	{
		return Activate(MenuName, SectionName, EntryName, EMultiBlockType::ToolBarButton);
	}
}
