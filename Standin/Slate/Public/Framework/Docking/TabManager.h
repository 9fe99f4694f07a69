// Tab spawners and the tab managers that open, find and track dockable tabs.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/WorkspaceItem.h"
#include "Misc/Attribute.h"
#include "Textures/SlateIcon.h"

#include <vector>

class SDockTab;
class SWindow;
class FTabManager;

namespace standin
{
	struct framework_access;
}

enum class ETabIdFlags : uint8
{
	None = 0x0,
	SaveLayout = 0x1,
};

// A tab's identity: its type (the spawner's name) and, for tabs with several instances, a number.
struct SLATE_API FTabId
{
	FTabId();
	FTabId(const FName InTabType);
	FTabId(const FName InTabType, const int32 InInstanceId);
	FTabId(const FName InTabType, const ETabIdFlags InFlags);

	bool operator==(const FTabId& Other) const
	{
		return TabType == Other.TabType && InstanceId == Other.InstanceId;
	}

	bool operator!=(const FTabId& Other) const
	{
		return !(*this == Other);
	}

	FString ToString() const;
	FText ToText() const;

	FName TabType;
	int32 InstanceId;
	ETabIdFlags Flags;
};

class SLATE_API FSpawnTabArgs
{
public:
	FSpawnTabArgs(const TSharedPtr<SWindow>& InOwnerWindow, const FTabId& InTabBeingSpawenedId);

	const FTabId& GetTabId() const
	{
		return TabIdBeingSpawned;
	}

private:
	TSharedPtr<SWindow> OwnerWindow;
	FTabId TabIdBeingSpawned;
};

DECLARE_DELEGATE_RetVal_OneParam(TSharedRef<SDockTab>, FOnSpawnTab, const FSpawnTabArgs&);
DECLARE_DELEGATE_RetVal_OneParam(bool, FCanSpawnTab, const FSpawnTabArgs&);
DECLARE_DELEGATE_RetVal_OneParam(TSharedPtr<SDockTab>, FOnFindTabToReuse, const FTabId&);

namespace ETabSpawnerMenuType
{
	enum Type
	{
		Enabled,
		Disabled,
		Hidden,
	};
}

// What a tab manager knows about one kind of tab: how to spawn it and how the Window menu shows it.
struct SLATE_API FTabSpawnerEntry : public FWorkspaceItem
{
	FTabSpawnerEntry(const FName& InTabType, const FOnSpawnTab& InSpawnTabMethod, const FCanSpawnTab& InCanSpawnTab);

	FTabSpawnerEntry& SetDisplayName(const FText& InLegibleName);
	FTabSpawnerEntry& SetMenuType(const TAttribute<ETabSpawnerMenuType::Type>& InMenuType);

	FName GetTabType() const
	{
		return TabType;
	}

private:
	friend class FTabManager;
	friend struct standin::framework_access;

	FName TabType;
	FOnSpawnTab OnSpawnTab;
	FCanSpawnTab CanSpawnTab;
	FOnFindTabToReuse OnFindTabToReuse;
	TAttribute<FText> DisplayNameAttribute;
	TAttribute<ETabSpawnerMenuType::Type> MenuType;
	bool bAutoGenerateMenuEntry;
	bool bCanSidebarTab;
};

// Opens tabs through registered spawners and keeps track of the tabs it opened that are still open.
class SLATE_API FTabManager : public TSharedFromThis<FTabManager>
{
public:
	virtual ~FTabManager();

	FTabManager(const FTabManager&) = delete;
	FTabManager& operator=(const FTabManager&) = delete;

	// Whether a spawner (of this manager, or a nomad one) is registered for the tab type.
	bool HasTabSpawner(FName TabId) const;

	// Brings the live tab forward when there is one; otherwise spawns the tab through its spawner.
	// Returns the tab, or null when there is no spawner or it refused to spawn.
	virtual TSharedPtr<SDockTab> TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive = false);

	// The open tab with that id, or null.
	TSharedPtr<SDockTab> FindExistingLiveTab(const FTabId& TabId) const;

protected:
	FTabManager();

	TSharedPtr<FTabSpawnerEntry> FindTabSpawnerFor(FName TabId) const;

private:
	friend struct standin::framework_access;

	struct FLiveTab
	{
		FTabId TabId;
		TSharedRef<SDockTab> Tab;
		int32 TimesDrawnAttention;
	};

	std::vector<TSharedRef<FTabSpawnerEntry>> TabSpawners;
	std::vector<FLiveTab> LiveTabs;
};

// The editor-wide tab manager; the only one that holds nomad tab spawners.
class SLATE_API FGlobalTabmanager : public FTabManager
{
public:
	static const TSharedRef<FGlobalTabmanager>& Get();

	// Registering the same id twice raises an ensure; the new spawner replaces the old one.
	FTabSpawnerEntry& RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab = FCanSpawnTab());
	void UnregisterNomadTabSpawner(const FName TabId);

private:
	friend struct standin::framework_access;

	FGlobalTabmanager();
};
