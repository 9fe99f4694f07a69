// The Slate application: the one a host made, if any.

#include "Framework/Application/SlateApplication.h"

#include "standin/unsupported.h"
#include "FrameworkAccess.h"

namespace standin::slate
{
	// The one shared state behind the functions below. It is built on first use with a null
	// Application, which is what IsInitialized tests.
	FApplicationState& ApplicationState()
	{
		static FApplicationState Instance;
		return Instance;
	}
} // namespace standin::slate

bool FSlateApplication::IsInitialized()
{
	return standin::slate::ApplicationState().Application != nullptr;
}

FSlateApplication& FSlateApplication::Get()
{
	// Checked first because the next line dereferences the pointer, which is null without an
	// application.
	checkf(IsInitialized(), TEXT("FSlateApplication::Get() called without a Slate application"));
	return *standin::slate::ApplicationState().Application;
}

FSlateRenderer* FSlateApplication::GetRenderer() const
{
	if (Renderer == nullptr)
	{
		STANDIN_UNSUPPORTED("FSlateApplication::GetRenderer without a renderer");
	}
	return Renderer;
}
