// The renderer behind the Slate application.

#pragma once

#include "CoreMinimal.h"

class SLATECORE_API FSlateRenderer
{
public:
	FSlateRenderer() = default;
	virtual ~FSlateRenderer() = default;

	FSlateRenderer(const FSlateRenderer&) = delete;
	FSlateRenderer& operator=(const FSlateRenderer&) = delete;

	// Reloads every texture resource from disk (after a style set brought new image files).
	virtual void ReloadTextureResources();
};
