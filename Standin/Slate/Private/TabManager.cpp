/*
 * Keeps the registry of tab spawners and the list of open tabs, and opens tabs on request.
 * Spawners sit either in a process-wide nomad list, filled through the global manager, or in a
 * manager's own list, and lookups try the nomad list first. Invoking an id returns a matching live
 * tab if there is one; otherwise it runs the spawner's callbacks and records the new tab. A tab
 * type therefore needs a spawner before its first invoke, and a closed tab leaves the global
 * manager's list through notify_tab_closed.
 */
#include "Framework/Docking/TabManager.h"

#include "Framework/Docking/WorkspaceItem.h"
#include "Widgets/Docking/SDockTab.h"
#include "standin/call_trace.h"
#include "standin/tab_tracking.h"
#include "FrameworkAccess.h"

DEFINE_LOG_CATEGORY_STATIC(LogTabManager, Log, All);

namespace standin::slate
{
	// Nomad spawners are shared by every tab manager; the global one registers them.
	std::vector<TSharedRef<FTabSpawnerEntry>>& NomadTabSpawners()
	{
		// Built on the first call, so code that runs during static initialisation can already
		// register a spawner.
		static std::vector<TSharedRef<FTabSpawnerEntry>> Spawners;
		return Spawners;
	}
} // namespace standin::slate

using standin::slate::NomadTabSpawners;

namespace
{
	TSharedPtr<FTabSpawnerEntry> FindIn(const std::vector<TSharedRef<FTabSpawnerEntry>>& Spawners, const FName TabId)
	{
		for (const TSharedRef<FTabSpawnerEntry>& Spawner : Spawners)
		{
			if (Spawner->GetTabType() == TabId)
			{
				return Spawner;
			}
		}
		return nullptr;
	}

	// Erases the first match only, which is enough for the nomad list because registration removes
	// an old entry before it adds a new one.
	bool RemoveFrom(std::vector<TSharedRef<FTabSpawnerEntry>>& Spawners, const FName TabId)
	{
		for (auto It = Spawners.begin(); It != Spawners.end(); ++It)
		{
			if ((*It)->GetTabType() == TabId)
			{
				Spawners.erase(It);
				return true;
			}
		}
		return false;
	}

	// An invoke without an instance number means "any instance of this tab type".
	bool Matches(const FTabId& Wanted, const FTabId& Live)
	{
		// The test is one-sided: wanting "Log" without an instance matches a live "Log : 3", but
		// wanting "Log : 3" does not match a live "Log" that has no instance.
		return Wanted.TabType == Live.TabType && (Wanted.InstanceId == INDEX_NONE || Wanted.InstanceId == Live.InstanceId);
	}
}

// FTabId

FTabId::FTabId()
	: TabType(NAME_None)
	, InstanceId(INDEX_NONE)
	, Flags(ETabIdFlags::SaveLayout)
{
}

FTabId::FTabId(const FName InTabType)
	: TabType(InTabType)
	, InstanceId(INDEX_NONE)
	, Flags(ETabIdFlags::SaveLayout)
{
}

FTabId::FTabId(const FName InTabType, const int32 InInstanceId)
	: TabType(InTabType)
	, InstanceId(InInstanceId)
	, Flags(ETabIdFlags::SaveLayout)
{
}

FTabId::FTabId(const FName InTabType, const ETabIdFlags InFlags)
	: TabType(InTabType)
	, InstanceId(INDEX_NONE)
	, Flags(InFlags)
{
}

// The number appears only when there is an instance: "Log" without one, "Log : 3" for instance 3.
FString FTabId::ToString() const
{
	return InstanceId == INDEX_NONE ? TabType.ToString() : FString::Printf(TEXT("%s : %d"), *TabType.ToString(), InstanceId);
}

FText FTabId::ToText() const
{
	return FText::FromString(ToString());
}

FSpawnTabArgs::FSpawnTabArgs(const TSharedPtr<SWindow>& InOwnerWindow, const FTabId& InTabBeingSpawenedId)
	: OwnerWindow(InOwnerWindow)
	, TabIdBeingSpawned(InTabBeingSpawenedId)
{
}

// FWorkspaceItem

FWorkspaceItem::FWorkspaceItem(const FText& InDisplayName, const FSlateIcon& InIcon, const bool bInSortChildren)
	: DisplayName(InDisplayName)
	, Icon(InIcon)
	, bSortChildren(bInSortChildren)
{
}

FWorkspaceItem::FWorkspaceItem(const FText& InDisplayName, const FText& InTooltipText, const FSlateIcon& InIcon, const bool bInSortChildren)
	: DisplayName(InDisplayName)
	, TooltipText(InTooltipText)
	, Icon(InIcon)
	, bSortChildren(bInSortChildren)
{
}

// FTabSpawnerEntry

FTabSpawnerEntry::FTabSpawnerEntry(const FName& InTabType, const FOnSpawnTab& InSpawnTabMethod, const FCanSpawnTab& InCanSpawnTab)
	: FWorkspaceItem(FText(), FSlateIcon(), false)
	, TabType(InTabType)
	, OnSpawnTab(InSpawnTabMethod)
	, CanSpawnTab(InCanSpawnTab)
	, MenuType(ETabSpawnerMenuType::Enabled)
	, bAutoGenerateMenuEntry(true)
	, bCanSidebarTab(true)
{
}

FTabSpawnerEntry& FTabSpawnerEntry::SetDisplayName(const FText& InLegibleName)
{
	// Both copies are written because find_tab_spawner prefers the attribute when it is set, while
	// the base class keeps the plain text.
	DisplayNameAttribute = InLegibleName;
	DisplayName = InLegibleName;
	return *this;
}

FTabSpawnerEntry& FTabSpawnerEntry::SetMenuType(const TAttribute<ETabSpawnerMenuType::Type>& InMenuType)
{
	MenuType = InMenuType;
	return *this;
}

// FTabManager

FTabManager::FTabManager() = default;

FTabManager::~FTabManager() = default;

bool FTabManager::HasTabSpawner(FName TabId) const
{
	return FindTabSpawnerFor(TabId).IsValid();
}

TSharedPtr<FTabSpawnerEntry> FTabManager::FindTabSpawnerFor(FName TabId) const
{
	// A nomad spawner hides one of this manager's own with the same id.
	TSharedPtr<FTabSpawnerEntry> Spawner = FindIn(NomadTabSpawners(), TabId);
	return Spawner.IsValid() ? Spawner : FindIn(TabSpawners, TabId);
}

TSharedPtr<SDockTab> FTabManager::FindExistingLiveTab(const FTabId& TabId) const
{
	for (const FLiveTab& Live : LiveTabs)
	{
		if (Matches(TabId, Live.TabId))
		{
			return Live.Tab;
		}
	}
	return nullptr;
}

// An open tab is returned without asking its spawner, so it can still be invoked after the spawner
// was unregistered. Null means that no spawner exists or that CanSpawnTab refused.
TSharedPtr<SDockTab> FTabManager::TryInvokeTab(const FTabId& TabId, bool bInvokeAsInactive)
{
	for (FLiveTab& Live : LiveTabs)
	{
		if (Matches(TabId, Live.TabId))
		{
			if (!bInvokeAsInactive)
			{
				++Live.TimesDrawnAttention;
			}
			return Live.Tab;
		}
	}

	TSharedPtr<FTabSpawnerEntry> Spawner = FindTabSpawnerFor(TabId.TabType);
	if (!Spawner.IsValid())
	{
		UE_LOG(LogTabManager, Warning, TEXT("Cannot invoke tab '%s': no tab spawner is registered for it."), *TabId.ToString());
		return nullptr;
	}

	const FSpawnTabArgs Args(TSharedPtr<SWindow>(), TabId);
	if (Spawner->CanSpawnTab.IsBound() && !Spawner->CanSpawnTab.Execute(Args))
	{
		return nullptr;
	}
	// An unbound CanSpawnTab counts as permission, but an unbound spawn callback is fatal because
	// nothing could be opened.
	checkf(Spawner->OnSpawnTab.IsBound(), TEXT("The tab spawner '%s' has no spawn callback"), *TabId.ToString());

	TSharedRef<SDockTab> NewTab = Spawner->OnSpawnTab.Execute(Args);
	// Recorded once the callback has returned, under the id that was asked for. The count starts
	// at 0, so a second active invoke makes it 1 and an inactive one leaves it alone.
	LiveTabs.push_back(FLiveTab{TabId, NewTab, 0});
	return NewTab;
}

// FGlobalTabmanager

FGlobalTabmanager::FGlobalTabmanager() = default;

const TSharedRef<FGlobalTabmanager>& FGlobalTabmanager::Get()
{
	static const TSharedRef<FGlobalTabmanager> Instance = MakeShareable(new FGlobalTabmanager());
	return Instance;
}

FTabSpawnerEntry& FGlobalTabmanager::RegisterNomadTabSpawner(const FName TabId, const FOnSpawnTab& OnSpawnTab, const FCanSpawnTab& CanSpawnTab)
{
	standin::record_engine_call(TEXT("FGlobalTabmanager::RegisterNomadTabSpawner"), TabId.ToString());
	std::vector<TSharedRef<FTabSpawnerEntry>>& Spawners = NomadTabSpawners();
	// A duplicate is reported but not refused: the old entry is then removed and the new one goes
	// to the end of the list.
	ensureMsgf(!FindIn(Spawners, TabId).IsValid(), TEXT("A nomad tab spawner named '%s' is already registered"), *TabId.ToString());
	RemoveFrom(Spawners, TabId);
	Spawners.push_back(MakeShareable(new FTabSpawnerEntry(TabId, OnSpawnTab, CanSpawnTab)));
	// The list holds shared references, so its growth does not move the entry. The caller may keep
	// configuring it until it is unregistered or replaced.
	return Spawners.back().Get();
}

void FGlobalTabmanager::UnregisterNomadTabSpawner(const FName TabId)
{
	standin::record_engine_call(TEXT("FGlobalTabmanager::UnregisterNomadTabSpawner"), TabId.ToString());
	RemoveFrom(NomadTabSpawners(), TabId);
}

namespace standin
{
	void notify_tab_closed(const SDockTab& Tab)
	{
		framework_access::forget_live_tab(Tab);
	}

	void framework_access::forget_live_tab(const SDockTab& Tab)
	{
		std::vector<FTabManager::FLiveTab>& Live = FGlobalTabmanager::Get()->LiveTabs;
		for (auto It = Live.begin(); It != Live.end(); ++It)
		{
			// Compared by widget address, since the caller has the widget and not its id. A tab
			// that is not in the list is ignored.
			if (&It->Tab.Get() == &Tab)
			{
				// Keep the tab alive until it has left the list: its destruction may come back here.
				TSharedRef<SDockTab> Closing = It->Tab;
				Live.erase(It);
				return;
			}
		}
	}
}
