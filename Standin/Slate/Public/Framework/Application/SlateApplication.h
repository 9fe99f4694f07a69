// The Slate application: the process-wide UI host, present only where there is a UI.

#pragma once

#include "CoreMinimal.h"

class FSlateRenderer;

namespace standin
{
	struct framework_access;
}

class SLATE_API FSlateApplication
{
public:
	// Whether the application exists (it does not in commandlets and other UI-less runs).
	static bool IsInitialized();

	// The application; a fatal error when it does not exist.
	static FSlateApplication& Get();

	// The renderer the application draws with.
	FSlateRenderer* GetRenderer() const;

	FSlateApplication(const FSlateApplication&) = delete;
	FSlateApplication& operator=(const FSlateApplication&) = delete;

private:
	friend struct standin::framework_access;

	FSlateApplication() = default;
	~FSlateApplication() = default;

	FSlateRenderer* Renderer = nullptr;
};
