// A colour as a style gives it: either a fixed colour or "use the widget's foreground".

#pragma once

#include "CoreMinimal.h"

enum class ESlateColorStylingMode : uint8
{
	UseColor_Specified,
	UseColor_ColorTable,
	UseColor_Foreground,
	UseColor_Foreground_Subdued,
	UseColor_UseStyle,
};

struct SLATECORE_API FSlateColor
{
	// An unset colour: it means "use the style", and reads as white.
	FSlateColor();

	// Implicit, as in the engine: a linear colour is the usual way to give a fixed colour.
	FSlateColor(const FLinearColor& InColor);

	// The fixed colour; the default colour for anything but a specified one.
	const FLinearColor& GetSpecifiedColor() const;
	bool IsColorSpecified() const;

	bool operator==(const FSlateColor& Other) const;
	bool operator!=(const FSlateColor& Other) const
	{
		return !(*this == Other);
	}

private:
	explicit FSlateColor(ESlateColorStylingMode InRule);

	FLinearColor SpecifiedColor;
	ESlateColorStylingMode ColorUseRule;
};
