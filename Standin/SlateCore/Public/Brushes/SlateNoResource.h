// A brush that draws nothing: what a style hands back for a name it does not know.

#pragma once

#include "Styling/SlateBrush.h"

struct SLATECORE_API FSlateNoResource : public FSlateBrush
{
	FSlateNoResource(const UE::Slate::FDeprecateVector2DParameter& InImageSize = FVector2f(8.0f, 8.0f));
};
