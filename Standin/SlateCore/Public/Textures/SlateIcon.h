// An icon named by its style set and style key, resolved through the style registry when drawn.

#pragma once

#include "CoreMinimal.h"

class ISlateStyle;
struct FSlateBrush;

struct SLATECORE_API FSlateIcon
{
	// An unset icon.
	FSlateIcon();
	FSlateIcon(const FName InStyleSetName, const FName InStyleName);
	FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName);

	const FName& GetStyleSetName() const
	{
		return StyleSetName;
	}

	const FName& GetStyleName() const
	{
		return StyleName;
	}

	// The registered style set this icon names, or null.
	const ISlateStyle* GetStyle() const;

	// The brush under the style name in that set; the no-resource brush when either is missing.
	const FSlateBrush* GetIcon() const;

	bool IsSet() const
	{
		return bIsSet;
	}

	bool operator==(const FSlateIcon& Other) const
	{
		return bIsSet == Other.bIsSet && StyleSetName == Other.StyleSetName && StyleName == Other.StyleName && SmallStyleName == Other.SmallStyleName;
	}

	bool operator!=(const FSlateIcon& Other) const
	{
		return !(*this == Other);
	}

private:
	FName StyleSetName;
	FName StyleName;
	FName SmallStyleName;
	bool bIsSet;
};
