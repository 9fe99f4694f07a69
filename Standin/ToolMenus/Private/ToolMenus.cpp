// UToolMenus: the menu system, its menus by name, the owners of what modules add, and the start-up
// callbacks that wait for it.

#include "ToolMenus.h"

#include "standin/call_trace.h"
#include "tool_menus_state.h"

DEFINE_LOG_CATEGORY_STATIC(LogToolMenus, Log, All);

namespace standin::tool_menus
{
	// The state is constructed on first use and shared by every caller, so it does not depend on
	// the order in which other static objects are initialised.
	FMenuSystemState& State()
	{
		static FMenuSystemState Instance;
		return Instance;
	}
} // namespace standin::tool_menus

using standin::tool_menus::FMenuSystemState;
using standin::tool_menus::State;

UToolMenus::UToolMenus() = default;

UToolMenus::~UToolMenus() = default;

// Creates the menu system on first call. Code that must not bring it into being uses TryGet, which
// gives null until then.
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

// A menu that ExtendMenu made earlier is adopted: it keeps its sections and receives its parent,
// type and owner now. One already registered is returned unchanged, so the new parent and type are
// ignored, with or without the warning.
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
		// Each menu is allocated on its own, so pointers handed out earlier stay valid when the
		// vector grows.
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

// Lets a module add to a menu before anyone registers it. The new menu stays unregistered, so
// IsMenuRegistered still answers false for it.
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
	// Both conditions are needed to run at once: the UI enabled and the menu system already
	// created. TryGet keeps this check from creating it.
	if (IsToolMenuUIEnabled() && TryGet() != nullptr)
	{
		standin::record_engine_call(TEXT("UToolMenus::RegisterStartupCallback"), TEXT("run at once"));
		InDelegate.ExecuteIfBound();
		// The callback has already run and nothing is stored, so the handle returned is an empty
		// one.
		return FDelegateHandle();
	}
	standin::record_engine_call(TEXT("UToolMenus::RegisterStartupCallback"), TEXT("deferred"));
	if (!InDelegate.IsBound())
	{
		return FDelegateHandle();
	}
	State().PendingStartupCallbacks.push_back(InDelegate);
	// The handle belongs to the delegate just stored, which is how the overload taking a handle
	// finds it again.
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
			// Erasing invalidates the iterator, so the loop has to stop here. At most one callback
			// is removed.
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
		// Several callbacks may be bound to one object, so the loop goes on after a match. erase
		// returns the next element, which is why the loop header has no increment.
		It = It->IsBoundToObject(UserPointer) ? Pending.erase(It) : It + 1;
	}
}

void UToolMenus::UnregisterOwner(FToolMenuOwner InOwner)
{
	standin::record_engine_call(TEXT("UToolMenus::UnregisterOwner"), FString());
	// With no menu system there is nothing to remove, and TryGet avoids creating one just to clean
	// it up.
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
	// Entries added while no owner was pushed hold an unset owner too, so an unset argument stops
	// here instead of being compared with them.
	if (!InOwner.IsSet())
	{
		return;
	}
	// Entries go first, because the section test below depends on which sections that leaves
	// empty. A section with another owner's entries stays, and the menus themselves are not
	// removed.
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
	// The innermost pushed owner applies. With A pushed and then B, additions belong to B until it
	// is popped, then to A again.
	return OwnerStack.empty() ? FToolMenuOwner() : OwnerStack.back();
}

void UToolMenus::PushOwner(const FToolMenuOwner InOwner)
{
	OwnerStack.push_back(InOwner);
}

void UToolMenus::PopOwner(const FToolMenuOwner InOwner)
{
	// Owners must be popped in the reverse order of pushing, and the argument has to equal the one
	// on top.
	checkf(!OwnerStack.empty() && OwnerStack.back() == InOwner, TEXT("UToolMenus::PopOwner does not match the last PushOwner"));
	OwnerStack.pop_back();
}

// Makes the owner current for the lifetime of this object, creating the menu system if needed. The
// copy kept in Owner lets the destructor pop exactly what was pushed, so scopes must end in
// reverse order.
FToolMenuOwnerScoped::FToolMenuOwnerScoped(const FToolMenuOwner InOwner)
	: Owner(InOwner)
{
	UToolMenus::Get()->PushOwner(InOwner);
}

FToolMenuOwnerScoped::~FToolMenuOwnerScoped()
{
	UToolMenus::Get()->PopOwner(Owner);
}
