// FSlateIcon: a brush named by its style set and style, looked up in the registry when asked for.

#include "Textures/SlateIcon.h"

#include "Styling/ISlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Styling/StyleDefaults.h"

// bIsSet tells an icon that was never given from one whose names merely lead to no brush.
FSlateIcon::FSlateIcon()
	: StyleSetName(NAME_None)
	, StyleName(NAME_None)
	, SmallStyleName(NAME_None)
	, bIsSet(false)
{
}

// The small name is derived from the style name: "Editor.Save" gives "Editor.Save.Small".
FSlateIcon::FSlateIcon(const FName InStyleSetName, const FName InStyleName)
	: StyleSetName(InStyleSetName)
	, StyleName(InStyleName)
	, SmallStyleName(ISlateStyle::Join(InStyleName, ".Small"))
	, bIsSet(true)
{
}

FSlateIcon::FSlateIcon(const FName InStyleSetName, const FName InStyleName, const FName InSmallStyleName)
	: StyleSetName(InStyleSetName)
	, StyleName(InStyleName)
	, SmallStyleName(InSmallStyleName)
	, bIsSet(true)
{
}

const ISlateStyle* FSlateIcon::GetStyle() const
{
	// Looked up on each call and not cached, so an icon may be created before its style set is
	// registered.
	return FSlateStyleRegistry::FindSlateStyle(StyleSetName);
}

const FSlateBrush* FSlateIcon::GetIcon() const
{
	const ISlateStyle* Style = GetStyle();
	// An unregistered style set yields the shared empty brush, so drawing code gets no null from
	// this branch.
	return Style ? Style->GetBrush(StyleName) : FStyleDefaults::GetNoBrush();
}
