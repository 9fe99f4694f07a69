// The read side of a style set: what widgets and icons look up by name.

#pragma once

#include "CoreMinimal.h"
#include "Styling/StyleDefaults.h"

struct FSlateBrush;
struct FMargin;
struct FSlateColor;

class SLATECORE_API ISlateStyle
{
public:
	ISlateStyle() = default;
	virtual ~ISlateStyle() = default;

	virtual const FName& GetStyleSetName() const = 0;

	virtual const FMargin& GetMargin(const FName PropertyName, const ANSICHAR* Specifier = nullptr, const ISlateStyle* RequestingStyle = nullptr) const = 0;

	// The brush stored under PropertyName with the specifier (".Small", say) appended; the style's
	// no-resource brush when there is none.
	virtual const FSlateBrush* GetBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr, const ISlateStyle* RequestingStyle = nullptr) const = 0;

	// As GetBrush, but the caller's default when there is none.
	virtual const FSlateBrush* GetOptionalBrush(const FName PropertyName, const ANSICHAR* Specifier = nullptr, const FSlateBrush* const DefaultBrush = FStyleDefaults::GetNoBrush()) const = 0;

	virtual FString GetContentRootDir() const = 0;

	// A with the specifier appended as it is: Join("Icon", ".Small") is "Icon.Small".
	static FName Join(FName A, const ANSICHAR* B);
};
