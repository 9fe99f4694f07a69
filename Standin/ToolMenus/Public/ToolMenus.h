// The tool-menu system: menus and toolbars that modules extend by name, under an owner.

#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBoxDefs.h"
#include "ToolMenu.h"
#include "ToolMenuEntry.h"
#include "ToolMenuOwner.h"
#include "ToolMenuSection.h"

#include <memory>
#include <vector>

namespace standin
{
	struct tool_menus_access;
}

// Only reached through its static functions; the system exists once it has started up.
class TOOLMENUS_API UToolMenus
{
public:
	// The menu system, created on first use.
	static UToolMenus* Get();

	// The menu system, or null when it does not exist.
	static UToolMenus* TryGet();

	// Whether menus are shown at all (not in commandlets, games or servers).
	static bool IsToolMenuUIEnabled();

	UToolMenu* RegisterMenu(const FName Name, const FName Parent = NAME_None, EMultiBoxType Type = EMultiBoxType::Menu,
		bool bWarnIfAlreadyRegistered = true);

	// The menu of that name, made (unregistered) when it does not exist yet, so that a module may
	// extend a menu before its owner registers it.
	UToolMenu* ExtendMenu(const FName Name);

	// The menu of that name (registered or only extended), or null.
	UToolMenu* FindMenu(const FName Name);

	bool IsMenuRegistered(const FName Name) const;

	// Runs the delegate once the menu system is up: at once (returning an empty handle) when it
	// already is, else when it starts up.
	static FDelegateHandle RegisterStartupCallback(const FSimpleMulticastDelegate::FDelegate& InDelegate);
	static void UnRegisterStartupCallback(FDelegateHandle InHandle);

	// Removes every pending start-up callback bound to that object.
	static void UnRegisterStartupCallback(const void* UserPointer);

	// Removes every entry and section added under that owner.
	static void UnregisterOwner(FToolMenuOwner InOwner);
	void UnregisterOwnerByName(FName InOwnerName);

	// The owner that entries and sections added now are tagged with.
	FToolMenuOwner CurrentOwner() const;
	void PushOwner(const FToolMenuOwner InOwner);
	void PopOwner(const FToolMenuOwner InOwner);

	UToolMenus(const UToolMenus&) = delete;
	UToolMenus& operator=(const UToolMenus&) = delete;

private:
	friend struct standin::tool_menus_access;

	UToolMenus();
	~UToolMenus();

	void UnregisterOwnerInternal(FToolMenuOwner InOwner);

	std::vector<std::unique_ptr<UToolMenu>> Menus;
	std::vector<FToolMenuOwner> OwnerStack;
};

// Tags everything added to menus during its lifetime with one owner.
struct TOOLMENUS_API FToolMenuOwnerScoped
{
	FToolMenuOwnerScoped(const FToolMenuOwner InOwner);
	~FToolMenuOwnerScoped();

	FToolMenuOwnerScoped(const FToolMenuOwnerScoped&) = delete;
	FToolMenuOwnerScoped& operator=(const FToolMenuOwnerScoped&) = delete;

private:
	FToolMenuOwner Owner;
};
