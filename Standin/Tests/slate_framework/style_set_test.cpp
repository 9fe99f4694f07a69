/*
 * Checks how a style set turns relative names into paths under its content root, and how it
 * stores, finds and deletes brushes. A brush handed to Set belongs to the set: it dies when its
 * key is set again or when the set is destroyed. Lookups of unknown keys give a shared no-brush
 * rather than null, unless the optional form is used. The last test puts both halves together
 * through the SVG brush macro.
 */
#include "framework_fixture.h"

#include "Brushes/SlateImageBrush.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleMacros.h"
#include "Styling/StyleDefaults.h"

#include <vector>

namespace
{
	struct FContentDirRow
	{
		const TCHAR* Root;
		const TCHAR* Relative;
		// Null selects the overload without an extension.
		const TCHAR* Extension;
		const TCHAR* Expected;
	};
}

TEST_F(FrameworkTest, RootToContentDirJoinsWithOneSeparatorThenAppendsTheExtension)
{
	// The separator is added only where it is needed: a root that already ends in a slash gets no
	// second one, and an empty root gives plain "Icon.svg" with no leading slash.
	const std::vector<FContentDirRow> Rows = {
		{TEXT("/plugins/kelvimo/Resources"), TEXT("PlaceholderButtonIcon"), TEXT(".svg"), TEXT("/plugins/kelvimo/Resources/PlaceholderButtonIcon.svg")},
		{TEXT("/plugins/kelvimo/Resources/"), TEXT("PlaceholderButtonIcon"), TEXT(".svg"), TEXT("/plugins/kelvimo/Resources/PlaceholderButtonIcon.svg")},
		{TEXT("Resources"), TEXT("Icons/Big"), TEXT(".png"), TEXT("Resources/Icons/Big.png")},
		{TEXT("Resources"), TEXT("NoExtension"), nullptr, TEXT("Resources/NoExtension")},
		{TEXT(""), TEXT("Icon"), TEXT(".svg"), TEXT("Icon.svg")},
	};
	for (const FContentDirRow& Row : Rows)
	{
		SCOPED_TRACE(standin::to_utf8(FString(Row.Expected)));
		FSlateStyleSet Style(TEXT("RootStyle"));
		Style.SetContentRoot(Row.Root);
		const FString Result = Row.Extension ? Style.RootToContentDir(Row.Relative, Row.Extension) : Style.RootToContentDir(Row.Relative);
		EXPECT_EQ(Result, FString(Row.Expected));
	}
}

TEST_F(FrameworkTest, RootToContentDirOverloadsAgree)
{
	FSlateStyleSet Style(TEXT("RootStyle"));
	Style.SetContentRoot(TEXT("/root"));
	const FString Expected(TEXT("/root/Icon.svg"));

	EXPECT_EQ(Style.RootToContentDir("Icon", TEXT(".svg")), Expected);
	EXPECT_EQ(Style.RootToContentDir(TEXT("Icon"), TEXT(".svg")), Expected);
	EXPECT_EQ(Style.RootToContentDir(FString(TEXT("Icon")), TEXT(".svg")), Expected);
	// The extension may also be part of the relative path, with the same result.
	EXPECT_EQ(Style.RootToContentDir("Icon.svg"), Expected);
	EXPECT_EQ(Style.GetContentRootDir(), FString(TEXT("/root")));
}

TEST_F(FrameworkTest, VectorImageBrushIsAnImageOfVectorTypeWithTheGivenSizeAndTint)
{
	struct FRow
	{
		const char* Given;
		FSlateVectorImageBrush Brush;
	};
	const FLinearColor Red(1.0f, 0.0f, 0.0f, 1.0f);
	// The same size given in four ways. The last two rows differ only in 20.0f and 20.0, which
	// pick the float and the double form of the parameter.
	const std::vector<FRow> Rows = {
		{"FVector2D", FSlateVectorImageBrush(TEXT("/r/Icon.svg"), FVector2D(20.0f, 20.0f))},
		{"FVector2f", FSlateVectorImageBrush(TEXT("/r/Icon.svg"), FVector2f(20.0f, 20.0f))},
		{"float pair", FSlateVectorImageBrush(TEXT("/r/Icon.svg"), UE::Slate::FDeprecateVector2DParameter(20.0f, 20.0f))},
		{"double pair", FSlateVectorImageBrush(TEXT("/r/Icon.svg"), UE::Slate::FDeprecateVector2DParameter(20.0, 20.0))},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Given);
		// Whatever type was given, the brush keeps its size in single precision.
		EXPECT_EQ(Row.Brush.ImageSize, FVector2f(20.0f, 20.0f));
		EXPECT_EQ(Row.Brush.DrawAs, ESlateBrushDrawType::Image);
		EXPECT_EQ(Row.Brush.ImageType, ESlateBrushImageType::Vector);
		EXPECT_EQ(Row.Brush.Tiling, ESlateBrushTileType::NoTile);
		EXPECT_EQ(Row.Brush.Margin, FMargin(0.0f));
		EXPECT_TRUE(Row.Brush.TintColor.IsColorSpecified());
		// Opaque white is the tint when none is given, and it counts as a specified colour.
		EXPECT_EQ(Row.Brush.TintColor.GetSpecifiedColor(), FLinearColor(1.0f, 1.0f, 1.0f, 1.0f));
		EXPECT_EQ(Row.Brush.GetResourceName(), FName(TEXT("/r/Icon.svg")));
	}

	// Width and height differ here, so swapping them would show, which the square 20 by 20 brushes
	// above cannot reveal.
	const FSlateVectorImageBrush Tinted(TEXT("/r/Icon.svg"), FVector2f(16.0f, 8.0f), Red, ESlateBrushTileType::Both);
	EXPECT_EQ(Tinted.TintColor.GetSpecifiedColor(), Red);
	EXPECT_EQ(Tinted.Tiling, ESlateBrushTileType::Both);
	EXPECT_EQ(Tinted.ImageSize, FVector2f(16.0f, 8.0f));
}

namespace
{
	// Tells the test when the style set deletes it.
	struct FWatchedBrush : public FSlateImageBrush
	{
		FWatchedBrush(bool& bInDeleted)
			: FSlateImageBrush(TEXT("watched.png"), FVector2f(1.0f, 1.0f))
			, bDeleted(bInDeleted)
		{
		}
		~FWatchedBrush() override
		{
			bDeleted = true;
		}
		// Refers to the test's own flag, because the brush is gone by the time the flag is read.
		// The flag must outlive the brush.
		bool& bDeleted;
	};
}

TEST_F(FrameworkTest, StyleSetOwnsTheBrushesHandedToIt)
{
	bool bFirstDeleted = false;
	bool bSecondDeleted = false;
	{
		// The inner block ends the life of the set while both flags are still there to be read.
		FSlateStyleSet Style(TEXT("OwningStyle"));
		Style.Set("Key", new FWatchedBrush(bFirstDeleted));
		// The same key again: the first brush has to be deleted at this point, not when the set
		// goes.
		Style.Set("Key", new FWatchedBrush(bSecondDeleted));
		EXPECT_TRUE(bFirstDeleted) << "a replaced brush is deleted";
		EXPECT_FALSE(bSecondDeleted);
		EXPECT_EQ(Style.GetBrush("Key")->GetResourceName(), FName(TEXT("watched.png")));
	}
	EXPECT_TRUE(bSecondDeleted) << "the set deletes its brushes with itself";
}

TEST_F(FrameworkTest, UnknownBrushGivesTheNoResourceBrush)
{
	FSlateStyleSet Style(TEXT("EmptyStyle"));
	Style.Set("Known", new FSlateImageBrush(TEXT("known.png"), FVector2f(4.0f, 4.0f)));

	EXPECT_EQ(Style.GetBrush("Unknown"), FStyleDefaults::GetNoBrush());
	EXPECT_EQ(Style.GetBrush("Unknown")->DrawAs, ESlateBrushDrawType::NoDrawType);
	// With a null default the optional lookup returns null, so a caller can tell a missing brush
	// from a real one.
	EXPECT_EQ(Style.GetOptionalBrush("Unknown", nullptr, nullptr), nullptr);
	EXPECT_EQ(Style.GetBrush("known")->GetResourceName(), FName(TEXT("known.png"))) << "brush keys are names: case does not matter";
	// The suffix becomes part of the key, and there is no falling back to "Known" when the longer
	// key is missing.
	EXPECT_EQ(Style.GetBrush("Known", ".Small"), FStyleDefaults::GetNoBrush());
}

TEST_F(FrameworkTest, StyleMacroMakesAVectorBrushUnderTheContentRoot)
{
	FSlateStyleSet* Style = new FSlateStyleSet(TEXT("MacroStyle"));
	Style->SetContentRoot(TEXT("/res"));
// IMAGE_BRUSH_SVG calls RootToContentDir by its bare name, as code inside a style class could.
// This macro sends that call to Style; the name inside its own expansion is not expanded again, so
// it does not recurse.
#define RootToContentDir Style->RootToContentDir
	Style->Set("Macro.Icon", new IMAGE_BRUSH_SVG(TEXT("Icon"), FVector2D(20.0f, 20.0f)));
#undef RootToContentDir

	const FSlateBrush* Brush = Style->GetBrush("Macro.Icon");
	// The root "/res", a separator, "Icon" and the ".svg" that the macro adds.
	EXPECT_EQ(Brush->GetResourceName(), FName(TEXT("/res/Icon.svg")));
	EXPECT_EQ(Brush->ImageType, ESlateBrushImageType::Vector);
	// Deletes the brush too, so Brush must not be used after this.
	delete Style;
}
