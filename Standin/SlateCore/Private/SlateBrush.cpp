/*
 * Builds the brushes that describe how an area is painted, from plain ones to image and vector
 * image brushes. The constructors that take arguments all end in the FSlateBrush one with an
 * FSlateColor tint, which fills every field. Image brushes fix the draw type and a zero margin on
 * the way there and turn their name into an FName. A single shared brush that draws nothing stands
 * in where a brush is missing, so that callers get a pointer they can use.
 */
#include "Styling/SlateBrush.h"

#include "Brushes/SlateImageBrush.h"
#include "Brushes/SlateNoResource.h"
#include "Styling/StyleDefaults.h"

// Draws as a 32 by 32 white image, but with no image type and no resource name there is no picture
// behind it.
FSlateBrush::FSlateBrush()
	: ImageSize(32.0f, 32.0f)
	, Margin(0.0f)
	, TintColor(FLinearColor::White)
	, DrawAs(ESlateBrushDrawType::Image)
	, Tiling(ESlateBrushTileType::NoTile)
	, Mirroring(ESlateBrushMirrorType::NoMirror)
	, ImageType(ESlateBrushImageType::NoImage)
	, ResourceName(NAME_None)
{
}

FSlateBrush::~FSlateBrush() = default;

// Wrapping the tint in an FSlateColor marks it as a specified colour, so it does not follow the
// style.
FSlateBrush::FSlateBrush(ESlateBrushDrawType::Type InDrawType, const FName InResourceName, const FMargin& InMargin,
	ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType,
	const UE::Slate::FDeprecateVector2DParameter& InImageSize, const FLinearColor& InTint)
	: FSlateBrush(InDrawType, InResourceName, InMargin, InTiling, InImageType, InImageSize, FSlateColor(InTint))
{
}

// The other argument constructors lead here, so a new field needs setting only here and in the
// default constructor. Mirroring has no parameter and starts as NoMirror.
FSlateBrush::FSlateBrush(ESlateBrushDrawType::Type InDrawType, const FName InResourceName, const FMargin& InMargin,
	ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType,
	const UE::Slate::FDeprecateVector2DParameter& InImageSize, const FSlateColor& InTint)
	: ImageSize(InImageSize.X, InImageSize.Y)
	, Margin(InMargin)
	, TintColor(InTint)
	, DrawAs(InDrawType)
	, Tiling(InTiling)
	, Mirroring(ESlateBrushMirrorType::NoMirror)
	, ImageType(InImageType)
	, ResourceName(InResourceName)
{
}

// Tints are compared by FSlateColor's own rule: two tints that both follow the same style rule are
// equal even if their stored colours differ. The margin is compared side by side and exactly,
// without a tolerance.
bool FSlateBrush::operator==(const FSlateBrush& Other) const
{
	return ImageSize == Other.ImageSize && DrawAs == Other.DrawAs && Tiling == Other.Tiling && Mirroring == Other.Mirroring && ImageType == Other.ImageType && ResourceName == Other.ResourceName && TintColor == Other.TintColor && Margin.Left == Other.Margin.Left && Margin.Top == Other.Margin.Top && Margin.Right == Other.Margin.Right && Margin.Bottom == Other.Margin.Bottom;
}

// The size is kept although nothing is drawn, so code that reads ImageSize still gets the caller's
// value.
FSlateNoResource::FSlateNoResource(const UE::Slate::FDeprecateVector2DParameter& InImageSize)
	: FSlateBrush(ESlateBrushDrawType::NoDrawType, NAME_None, FMargin(0.0f), ESlateBrushTileType::NoTile,
		  ESlateBrushImageType::NoImage, InImageSize, FLinearColor::White)
{
}

const FSlateBrush* FStyleDefaults::GetNoBrush()
{
	// Built on the first call and shared from then on, so the address is the same each time and
	// can be compared to detect a missing brush. The caller must not delete it.
	static const FSlateNoResource NoBrush;
	return &NoBrush;
}

namespace
{
	// Image brushes are drawn as images with no margin; only the name's type differs between overloads.
	FName ImageNameOf(const FString& InImageName)
	{
		return FName(*InImageName);
	}
}

FSlateImageBrush::FSlateImageBrush(const FName& InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
	const FLinearColor& InTint, ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType)
	: FSlateBrush(ESlateBrushDrawType::Image, InImageName, FMargin(0.0f), InTiling, InImageType, InImageSize, InTint)
{
}

// The narrow name is widened through FString first, then takes the same path as the FString
// overloads.
FSlateImageBrush::FSlateImageBrush(const ANSICHAR* InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
	const FLinearColor& InTint, ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType)
	: FSlateBrush(ESlateBrushDrawType::Image, ImageNameOf(FString(InImageName)), FMargin(0.0f), InTiling, InImageType, InImageSize, InTint)
{
}

// A wide name can go straight into an FName without a temporary FString.
FSlateImageBrush::FSlateImageBrush(const WIDECHAR* InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
	const FLinearColor& InTint, ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType)
	: FSlateBrush(ESlateBrushDrawType::Image, FName(InImageName), FMargin(0.0f), InTiling, InImageType, InImageSize, InTint)
{
}

FSlateImageBrush::FSlateImageBrush(const FString& InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
	const FLinearColor& InTint, ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType)
	: FSlateBrush(ESlateBrushDrawType::Image, ImageNameOf(InImageName), FMargin(0.0f), InTiling, InImageType, InImageSize, InTint)
{
}

// Passes the FSlateColor on whole, so a tint that follows the style keeps its rule; the
// FLinearColor overloads can only give a fixed colour.
FSlateImageBrush::FSlateImageBrush(const FName& InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
	const FSlateColor& InTint, ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType)
	: FSlateBrush(ESlateBrushDrawType::Image, InImageName, FMargin(0.0f), InTiling, InImageType, InImageSize, InTint)
{
}

FSlateImageBrush::FSlateImageBrush(const FString& InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
	const FSlateColor& InTint, ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType)
	: FSlateBrush(ESlateBrushDrawType::Image, ImageNameOf(InImageName), FMargin(0.0f), InTiling, InImageType, InImageSize, InTint)
{
}

// The image type is fixed to Vector and is therefore not a parameter, unlike in the base class.
FSlateVectorImageBrush::FSlateVectorImageBrush(const FString& InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
	const FLinearColor& InTint, ESlateBrushTileType::Type InTiling)
	: FSlateImageBrush(InImageName, InImageSize, InTint, InTiling, ESlateBrushImageType::Vector)
{
}

FSlateVectorImageBrush::FSlateVectorImageBrush(const FString& InImageName, const UE::Slate::FDeprecateVector2DParameter& InImageSize,
	const FSlateColor& InTint, ESlateBrushTileType::Type InTiling)
	: FSlateImageBrush(InImageName, InImageSize, InTint, InTiling, ESlateBrushImageType::Vector)
{
}
