// What tests look at in Slate's framework (standin/framework_testing.h).

#include "standin/framework_testing.h"

#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Widgets/Docking/SDockTab.h"
#include "FrameworkAccess.h"

#include <algorithm>
#include <utility>

namespace standin
{
	// Returns false and leaves OutInfo untouched when no spawner has this id.
	bool framework_access::find_tab_spawner(FName TabId, tab_spawner_info& OutInfo)
	{
		// Nomad spawners first, as the tab manager looks them up.
		const FTabManager& Manager = FGlobalTabmanager::Get().Get();
		const TSharedPtr<FTabSpawnerEntry> Spawner = Manager.FindTabSpawnerFor(TabId);
		if (!Spawner.IsValid())
		{
			return false;
		}
		const std::vector<TSharedRef<FTabSpawnerEntry>>& Nomads = slate::NomadTabSpawners();
		OutInfo.tab_id = Spawner->TabType;
		// The attribute takes precedence; the plain name serves entries on which SetDisplayName
		// was never called.
		OutInfo.display_name = Spawner->DisplayNameAttribute.IsSet() ? Spawner->DisplayNameAttribute.Get() : Spawner->GetDisplayName();
		OutInfo.tooltip = Spawner->GetTooltipText();
		// Evaluated now, so the result is a snapshot that does not follow a bound attribute.
		OutInfo.menu_type = Spawner->MenuType.Get();
		// The lookup does not say which list the spawner came from, so its address is searched for
		// among the nomads.
		OutInfo.bNomad = std::any_of(Nomads.begin(), Nomads.end(), [&Spawner](const TSharedRef<FTabSpawnerEntry>& Nomad) {
			return &Nomad.Get() == Spawner.Get();
		});
		// Tells whether a condition exists; the condition itself is not run.
		OutInfo.bCanSpawnBound = Spawner->CanSpawnTab.IsBound();
		return true;
	}

	// Ids come in registration order, and a type registered again moves to the end.
	std::vector<FName> framework_access::nomad_tab_spawner_ids()
	{
		std::vector<FName> Ids;
		for (const TSharedRef<FTabSpawnerEntry>& Spawner : slate::NomadTabSpawners())
		{
			Ids.push_back(Spawner->TabType);
		}
		return Ids;
	}

	bool framework_access::is_tab_closed(const SDockTab& Tab)
	{
		return Tab.bIsClosed;
	}

	// Adds to the tab's observers, leaving earlier ones in place.
	void framework_access::observe_tab_close(SDockTab& Tab, std::function<void(const TSharedRef<SDockTab>&)> Observer)
	{
		Tab.CloseObservers.push_back(std::move(Observer));
	}

	std::vector<FName> framework_access::registered_command_contexts()
	{
		std::vector<FName> Names;
		for (const FInputBindingManager::FContextEntry& Entry : FInputBindingManager::Get().Contexts)
		{
			Names.push_back(Entry.BindingContext->GetContextName());
		}
		return Names;
	}

	int32 texture_reload_count()
	{
		const slate::FApplicationState& Current = slate::ApplicationState();
		// Without a renderer the count is 0. Destroying the application also destroys the
		// renderer, so a count does not carry over to the next application.
		return Current.Renderer ? Current.Renderer->ReloadCount : 0;
	}

	bool find_tab_spawner(FName TabId, tab_spawner_info& OutInfo)
	{
		// The work is done in framework_access because the Slate classes befriend that struct; the
		// free functions here only forward to it.
		return framework_access::find_tab_spawner(TabId, OutInfo);
	}

	std::vector<FName> nomad_tab_spawner_ids()
	{
		return framework_access::nomad_tab_spawner_ids();
	}

	std::vector<FName> registered_command_contexts()
	{
		return framework_access::registered_command_contexts();
	}

	bool is_tab_closed(const SDockTab& Tab)
	{
		return framework_access::is_tab_closed(Tab);
	}

	void observe_tab_close(SDockTab& Tab, std::function<void(const TSharedRef<SDockTab>&)> Observer)
	{
		framework_access::observe_tab_close(Tab, std::move(Observer));
	}
} // namespace standin
