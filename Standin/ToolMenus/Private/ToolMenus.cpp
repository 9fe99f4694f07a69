#include "ToolMenus.h"

#include "Styling/ISlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Styling/StyleDefaults.h"
#include "standin/call_trace.h"
#include "standin/tool_menus_testing.h"
#include "standin/unsupported.h"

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
	std::unique_ptr<FToolMenuSection> Section = std::make_unique<FToolMenuSection>();
	Section->Name = SectionName;
	Section->Label = InLabel;
	Section->InsertPosition = InPosition;
	Section->MenuName = MenuName;
	if (UToolMenus* Menus = UToolMenus::TryGet())
	{
		Section->Owner = Menus->CurrentOwner();
	}

	auto Where = Sections.end();
	if (InPosition.Position == EToolMenuInsertType::First)
	{
		Where = Sections.begin();
	}
	else if (InPosition.Position == EToolMenuInsertType::Before || InPosition.Position == EToolMenuInsertType::After)
	{
		for (auto It = Sections.begin(); It != Sections.end(); ++It)
		{
			if ((*It)->Name == InPosition.Name)
			{
				Where = InPosition.Position == EToolMenuInsertType::Before ? It : It + 1;
				break;
			}
		}
	}
	return **Sections.insert(Where, std::move(Section));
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

FToolMenuSection& UToolMenu::AddSection(const FName SectionName, const TAttribute<FText>& InLabel, const FToolMenuInsert InPosition)
{
	if (FToolMenuSection* Found = FindSection(SectionName))
	{
		if (InLabel.IsSet())
		{
			Found->Label = InLabel;
		}
		return *Found;
	}
	return InsertSection(SectionName, InLabel, InPosition);
}

FToolMenuSection* UToolMenu::FindSection(const FName SectionName)
{
	for (const std::unique_ptr<FToolMenuSection>& Section : Sections)
	{
		if (Section->Name == SectionName)
		{
			return Section.get();
		}
	}
	return nullptr;
}

const FToolMenuSection* UToolMenu::FindSection(const FName SectionName) const
{
	return const_cast<UToolMenu*>(this)->FindSection(SectionName);
}

void UToolMenu::RemoveSection(const FName SectionName)
{
	for (auto It = Sections.begin(); It != Sections.end(); ++It)
	{
		if ((*It)->Name == SectionName)
		{
			Sections.erase(It);
			return;
		}
	}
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

void UToolMenus::RemoveMenu(const FName MenuName)
{
	for (auto It = Menus.begin(); It != Menus.end(); ++It)
	{
		if ((*It)->MenuName == MenuName)
		{
			Menus.erase(It);
			return;
		}
	}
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
		std::vector<std::unique_ptr<FToolMenuSection>>& Sections = Menu->Sections;
		for (auto SectionIt = Sections.begin(); SectionIt != Sections.end();)
		{
			std::deque<FToolMenuEntry>& Blocks = (*SectionIt)->Blocks;
			for (auto BlockIt = Blocks.begin(); BlockIt != Blocks.end();)
			{
				BlockIt = BlockIt->Owner == InOwner ? Blocks.erase(BlockIt) : BlockIt + 1;
			}
			// A section the owner made goes with it once nobody else's entries are left in it.
			const bool bRemoveSection = (*SectionIt)->Owner == InOwner && Blocks.empty();
			SectionIt = bRemoveSection ? Sections.erase(SectionIt) : SectionIt + 1;
		}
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

		const FToolMenuEntry* FindEntry(FName MenuName, FName SectionName, FName EntryName)
		{
			UToolMenus* Menus = UToolMenus::TryGet();
			UToolMenu* Menu = Menus ? Menus->FindMenu(MenuName) : nullptr;
			const FToolMenuSection* Section = Menu ? Menu->FindSection(SectionName) : nullptr;
			return Section ? Section->FindEntry(EntryName) : nullptr;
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
		std::vector<menu_section_view> Result;
		UToolMenus* Menus = UToolMenus::TryGet();
		UToolMenu* Menu = Menus ? Menus->FindMenu(MenuName) : nullptr;
		if (Menu == nullptr)
		{
			return Result;
		}
		for (const std::unique_ptr<FToolMenuSection>& Section : Menu->GetSections())
		{
			menu_section_view SectionView;
			SectionView.name = Section->Name;
			SectionView.owner = Section->Owner;
			for (const FToolMenuEntry& Entry : Section->Blocks)
			{
				SectionView.entries.push_back(ViewOf(Entry));
			}
			Result.push_back(std::move(SectionView));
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
