/*
 * Pairs a colour with a rule that says whether the colour is used or taken from the style.
 */
#include "Styling/SlateColor.h"

FSlateColor::FSlateColor()
	: SpecifiedColor(FLinearColor::White)
	, ColorUseRule(ESlateColorStylingMode::UseColor_UseStyle)
{
}

FSlateColor::FSlateColor(const FLinearColor& InColor)
	: SpecifiedColor(InColor)
	, ColorUseRule(ESlateColorStylingMode::UseColor_Specified)
{
}

FSlateColor::FSlateColor(ESlateColorStylingMode InRule)
	: SpecifiedColor(FLinearColor::White)
	, ColorUseRule(InRule)
{
}

const FLinearColor& FSlateColor::GetSpecifiedColor() const
{
	return SpecifiedColor;
}

bool FSlateColor::IsColorSpecified() const
{
	return ColorUseRule == ESlateColorStylingMode::UseColor_Specified;
}

bool FSlateColor::operator==(const FSlateColor& Other) const
{
	if (ColorUseRule != Other.ColorUseRule)
	{
		return false;
	}
	// The stored colour matters only under the specified rule. Two colours with the
	// UseColor_UseStyle rule are equal whatever they store, while specified red and specified blue
	// differ.
	return !IsColorSpecified() || SpecifiedColor == Other.SpecifiedColor;
}
