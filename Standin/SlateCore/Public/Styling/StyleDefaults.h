// Fallbacks the style system hands out when a style lacks what was asked for.

#pragma once

#include "CoreMinimal.h"

struct FSlateBrush;

class SLATECORE_API FStyleDefaults
{
public:
	// The brush that draws nothing; a style returns it for an unknown brush name.
	static const FSlateBrush* GetNoBrush();
};
