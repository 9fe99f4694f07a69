// A brush: how a style draws an image, a box or a border.

#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Styling/SlateColor.h"
#include "Types/SlateVector2.h"

namespace ESlateBrushDrawType
{
	// A plain enum inside a namespace: values convert to int, yet names stay qualified, so
	// Horizontal can exist for both tiling and mirroring.
	enum Type : int
	{
		NoDrawType,
		Box,
		Border,
		Image,
		RoundedBox,
	};
}

namespace ESlateBrushTileType
{
	enum Type : int
	{
		NoTile,
		Horizontal,
		Vertical,
		Both,
	};
}

namespace ESlateBrushMirrorType
{
	enum Type : int
	{
		NoMirror,
		Horizontal,
		Vertical,
		Both,
	};
}

namespace ESlateBrushImageType
{
	enum Type : int
	{
		NoImage,
		FullColor,
		Linear,
		Vector,
	};
}

// Holds all the data of a brush; the image brushes derived from it only add ways to construct one.
struct SLATECORE_API FSlateBrush
{
	// An empty image brush: no resource, 32 x 32, white.
	FSlateBrush();
	// Has to stay virtual: FSlateStyleSet owns its brushes as FSlateBrush pointers and deletes
	// derived brushes through them.
	virtual ~FSlateBrush();

	// Declaring the copy operations means no move operations are generated, so moving a brush
	// copies it.
	FSlateBrush(const FSlateBrush&) = default;
	FSlateBrush& operator=(const FSlateBrush&) = default;

	// The file (or resource) the brush draws; None for brushes that draw no image.
	const FName GetResourceName() const
	{
		return ResourceName;
	}

	// Returned by value in a type that converts to FVector2D, so callers using doubles still
	// compile.
	UE::Slate::FDeprecateVector2DResult GetImageSize() const
	{
		return UE::Slate::FDeprecateVector2DResult(ImageSize);
	}

	const FMargin& GetMargin() const
	{
		return Margin;
	}

	ESlateBrushTileType::Type GetTiling() const
	{
		return Tiling;
	}

	ESlateBrushImageType::Type GetImageType() const
	{
		return ImageType;
	}

	bool operator==(const FSlateBrush& Other) const;
	bool operator!=(const FSlateBrush& Other) const
	{
		return !(*this == Other);
	}

	// These fields are public and may be changed after construction; ResourceName is protected, so
	// outside code can replace it only by assigning a whole brush.
	FVector2f ImageSize;
	FMargin Margin;
	FSlateColor TintColor;
	ESlateBrushDrawType::Type DrawAs;
	ESlateBrushTileType::Type Tiling;
	ESlateBrushMirrorType::Type Mirroring;
	ESlateBrushImageType::Type ImageType;

protected:
	// For derived brushes, which choose the draw type and resource name themselves. Only this
	// overload defaults the tint, so a call without one is not ambiguous.
	FSlateBrush(ESlateBrushDrawType::Type InDrawType, const FName InResourceName, const FMargin& InMargin,
		ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType,
		const UE::Slate::FDeprecateVector2DParameter& InImageSize, const FLinearColor& InTint = FLinearColor::White);

	FSlateBrush(ESlateBrushDrawType::Type InDrawType, const FName InResourceName, const FMargin& InMargin,
		ESlateBrushTileType::Type InTiling, ESlateBrushImageType::Type InImageType,
		const UE::Slate::FDeprecateVector2DParameter& InImageSize, const FSlateColor& InTint);

	FName ResourceName;
};
