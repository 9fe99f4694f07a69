// What hosts do with Slate's framework (standin/framework_inspection.h).

#include "standin/framework_inspection.h"

#include "Framework/Application/SlateApplication.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Widgets/Docking/SDockTab.h"
#include "standin/style_registry_testing.h"
#include "FrameworkAccess.h"

#include <memory>

namespace standin
{
	FSlateApplication* framework_access::new_application(FSlateRenderer* Renderer)
	{
		FSlateApplication* Application = new FSlateApplication();
		Application->Renderer = Renderer;
		return Application;
	}

	void framework_access::delete_application(FSlateApplication* Application)
	{
		delete Application;
	}

	void framework_access::reset_input_bindings()
	{
		// Release the contexts after the list is empty: their destructors may look it up.
		std::vector<FInputBindingManager::FContextEntry> Removed;
		Removed.swap(FInputBindingManager::Get().Contexts);
	}

	std::vector<live_tab> framework_access::live_tabs()
	{
		std::vector<live_tab> Result;
		for (const FTabManager::FLiveTab& Live : FGlobalTabmanager::Get()->LiveTabs)
		{
			Result.push_back(live_tab{Live.TabId, Live.Tab, Live.TimesDrawnAttention});
		}
		return Result;
	}

	TSharedPtr<SDockTab> framework_access::find_live_tab(const FTabId& TabId)
	{
		return FGlobalTabmanager::Get()->FindExistingLiveTab(TabId);
	}

	void framework_access::reset_tabs()
	{
		FGlobalTabmanager& Manager = FGlobalTabmanager::Get().Get();
		// Release the tabs after the lists are empty: their destructors may call back in.
		std::vector<FTabManager::FLiveTab> Closing;
		Closing.swap(Manager.LiveTabs);
		std::vector<TSharedRef<FTabSpawnerEntry>> Spawners;
		Spawners.swap(slate::NomadTabSpawners());
		Manager.TabSpawners.clear();
		Closing.clear();
	}

	void create_slate_application(bool bWithRenderer)
	{
		slate::FApplicationState& Current = slate::ApplicationState();
		checkf(Current.Application == nullptr, TEXT("A Slate application already exists"));
		if (bWithRenderer)
		{
			Current.Renderer = std::make_unique<slate::FObservableSlateRenderer>();
		}
		Current.Application = framework_access::new_application(Current.Renderer.get());
	}

	void destroy_slate_application()
	{
		slate::FApplicationState& Current = slate::ApplicationState();
		framework_access::delete_application(Current.Application);
		Current.Application = nullptr;
		Current.Renderer.reset();
	}

	std::vector<live_tab> live_tabs()
	{
		return framework_access::live_tabs();
	}

	bool close_tab(const FTabId& TabId)
	{
		TSharedPtr<SDockTab> Tab = framework_access::find_live_tab(TabId);
		if (!Tab.IsValid())
		{
			return false;
		}
		// The tab tells the tab manager itself once it has closed; a tab that refuses stays open.
		return Tab->RequestCloseTab();
	}

	void reset_slate_framework()
	{
		destroy_slate_application();
		framework_access::reset_tabs();
		framework_access::reset_input_bindings();
		reset_style_registry();
	}
} // namespace standin
