// The stand-in's way into the framework classes' private state, and the framework's process-wide
// pieces. The classes keep their own state; what hosts do with it lives in framework_inspection.cpp
// and what only tests look at in framework_testing.cpp.

#pragma once

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "Rendering/SlateRenderer.h"
#include "standin/call_trace.h"
#include "standin/framework_testing.h"

#include <functional>
#include <memory>
#include <vector>

class SDockTab;
class FSlateApplication;

namespace standin
{
	namespace slate
	{
		// The renderer of the application a host makes: it draws nothing, and records and counts the
		// texture reloads a style set with new image files asks for.
		class FObservableSlateRenderer final : public FSlateRenderer
		{
		public:
			virtual void ReloadTextureResources() override
			{
				++ReloadCount;
				record_engine_call(TEXT("FSlateRenderer::ReloadTextureResources"), FString());
			}

			int32 ReloadCount = 0;
		};

		// The application, when there is one, with the renderer made for it (SlateApplication.cpp).
		struct FApplicationState
		{
			FSlateApplication* Application = nullptr;
			std::unique_ptr<FObservableSlateRenderer> Renderer;
		};
		FApplicationState& ApplicationState();

		// The nomad tab spawners, which every tab manager shares (TabManager.cpp).
		std::vector<TSharedRef<FTabSpawnerEntry>>& NomadTabSpawners();
	} // namespace slate

	struct framework_access
	{
		// Tabs: how a closing tab leaves its manager (TabManager.cpp), the live tabs and their end
		// (framework_inspection.cpp), spawners and a tab's closing as tests see them
		// (framework_testing.cpp).
		static void forget_live_tab(const SDockTab& Tab);
		static std::vector<live_tab> live_tabs();
		static TSharedPtr<SDockTab> find_live_tab(const FTabId& TabId);
		static void reset_tabs();
		static bool find_tab_spawner(FName TabId, tab_spawner_info& OutInfo);
		static std::vector<FName> nomad_tab_spawner_ids();
		static bool is_tab_closed(const SDockTab& Tab);
		static void observe_tab_close(SDockTab& Tab, std::function<void(const TSharedRef<SDockTab>&)> Observer);

		// The application and commands (framework_inspection.cpp, framework_testing.cpp).
		static FSlateApplication* new_application(FSlateRenderer* Renderer);
		static void delete_application(FSlateApplication* Application);
		static void reset_input_bindings();
		static std::vector<FName> registered_command_contexts();
	};
} // namespace standin
