#include "Framework/Application/SlateApplication.h"

#include "Framework/Commands/InputBindingManager.h"
#include "Rendering/SlateRenderer.h"
#include "standin/call_trace.h"
#include "standin/framework_testing.h"
#include "standin/style_registry_testing.h"
#include "standin/unsupported.h"
#include "FrameworkAccess.h"

#include <memory>

namespace
{
	// Counts reloads so tests can see that a style's new textures were asked for.
	class FObservableSlateRenderer : public FSlateRenderer
	{
	public:
		virtual void ReloadTextureResources() override
		{
			++ReloadCount;
			standin::record_engine_call(TEXT("FSlateRenderer::ReloadTextureResources"), FString());
		}

		int32 ReloadCount = 0;
	};

	struct FApplicationState
	{
		FSlateApplication* Application = nullptr;
		std::unique_ptr<FObservableSlateRenderer> Renderer;
	};

	FApplicationState& State()
	{
		static FApplicationState Instance;
		return Instance;
	}
}

bool FSlateApplication::IsInitialized()
{
	return State().Application != nullptr;
}

FSlateApplication& FSlateApplication::Get()
{
	checkf(IsInitialized(), TEXT("FSlateApplication::Get() called without a Slate application"));
	return *State().Application;
}

FSlateRenderer* FSlateApplication::GetRenderer() const
{
	if (Renderer == nullptr)
	{
		STANDIN_UNSUPPORTED("FSlateApplication::GetRenderer without a renderer");
	}
	return Renderer;
}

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

	std::vector<FName> framework_access::registered_command_contexts()
	{
		std::vector<FName> Names;
		for (const FInputBindingManager::FContextEntry& Entry : FInputBindingManager::Get().Contexts)
		{
			Names.push_back(Entry.BindingContext->GetContextName());
		}
		return Names;
	}

	void framework_access::reset_input_bindings()
	{
		// Release the contexts after the list is empty: their destructors may look it up.
		std::vector<FInputBindingManager::FContextEntry> Removed;
		Removed.swap(FInputBindingManager::Get().Contexts);
	}

	void create_slate_application(bool bWithRenderer)
	{
		FApplicationState& Current = State();
		checkf(Current.Application == nullptr, TEXT("A Slate application already exists"));
		if (bWithRenderer)
		{
			Current.Renderer = std::make_unique<FObservableSlateRenderer>();
		}
		Current.Application = framework_access::new_application(Current.Renderer.get());
	}

	void destroy_slate_application()
	{
		FApplicationState& Current = State();
		framework_access::delete_application(Current.Application);
		Current.Application = nullptr;
		Current.Renderer.reset();
	}

	int32 texture_reload_count()
	{
		return State().Renderer ? State().Renderer->ReloadCount : 0;
	}

	std::vector<FName> registered_command_contexts()
	{
		return framework_access::registered_command_contexts();
	}

	void reset_slate_framework()
	{
		destroy_slate_application();
		framework_access::reset_tabs();
		framework_access::reset_input_bindings();
		reset_style_registry();
	}
}
