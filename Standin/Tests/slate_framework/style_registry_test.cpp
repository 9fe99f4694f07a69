/*
 * Checks the registry through which styles are found by name and icons find their brushes. The
 * registry keeps the address of the caller's style set and does not copy it, so each set must be
 * unregistered before it is destroyed; the tests use local sets and follow that order. Names are
 * unique while registered, and registering one twice is fatal.
 */
#include "framework_fixture.h"

#include "Brushes/SlateImageBrush.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "Styling/StyleDefaults.h"
#include "Textures/SlateIcon.h"

TEST_F(FrameworkTest, RegisteredStyleIsFoundByNameUntilUnregistered)
{
	FSlateStyleSet Style(TEXT("RegStyle"));
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("RegStyle")), nullptr);

	FSlateStyleRegistry::RegisterSlateStyle(Style);
	// Found under another case because style names are FNames, which compare without regard to
	// case.
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("regstyle")), &Style);

	FSlateStyleRegistry::UnRegisterSlateStyle(Style);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("RegStyle")), nullptr);
}

TEST_F(FrameworkTest, UnregisterByNameRemovesOnlyThatStyle)
{
	FSlateStyleSet First(TEXT("FirstStyle"));
	FSlateStyleSet Second(TEXT("SecondStyle"));
	FSlateStyleRegistry::RegisterSlateStyle(First);
	FSlateStyleRegistry::RegisterSlateStyle(Second);

	FSlateStyleRegistry::UnRegisterSlateStyle(FName(TEXT("FirstStyle")));
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("FirstStyle")), nullptr);
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("SecondStyle")), &Second);

	// A name that is not registered is not an error.
	FSlateStyleRegistry::UnRegisterSlateStyle(FName(TEXT("NeverRegistered")));
	EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("SecondStyle")), &Second);

	// The trace records the call for NeverRegistered as well, although it removed nothing.
	EXPECT_EQ(standin::engine_calls(), (std::vector<std::string>{
										   "FSlateStyleRegistry::RegisterSlateStyle(FirstStyle)",
										   "FSlateStyleRegistry::RegisterSlateStyle(SecondStyle)",
										   "FSlateStyleRegistry::UnRegisterSlateStyle(FirstStyle)",
										   "FSlateStyleRegistry::UnRegisterSlateStyle(NeverRegistered)",
									   }));
}

TEST_F(FrameworkTest, IconResolvesThroughTheRegistry)
{
	FSlateStyleSet Style(TEXT("IconStyle"));
	Style.Set("ctx.Command", new FSlateVectorImageBrush(TEXT("/r/Icon.svg"), FVector2f(20.0f, 20.0f)));
	// The icon holds only names. It is made before the style is registered, and the same icon
	// finds its brush once the style can be looked up.
	const FSlateIcon Icon(TEXT("IconStyle"), TEXT("ctx.Command"));

	EXPECT_TRUE(Icon.IsSet());
	EXPECT_FALSE(FSlateIcon().IsSet());
	EXPECT_EQ(Icon.GetIcon(), FStyleDefaults::GetNoBrush()) << "an icon of an unregistered style draws nothing";

	FSlateStyleRegistry::RegisterSlateStyle(Style);
	EXPECT_EQ(Icon.GetStyle(), &Style);
	EXPECT_EQ(Icon.GetIcon(), Style.GetBrush("ctx.Command"));
	// The style is found but the key is not; the result is the same no-brush as for a missing
	// style.
	EXPECT_EQ(FSlateIcon(TEXT("IconStyle"), TEXT("ctx.Other")).GetIcon(), FStyleDefaults::GetNoBrush());
	// Style is local, so it has to leave the registry before the end of this scope.
	FSlateStyleRegistry::UnRegisterSlateStyle(Style);
}

using FrameworkDeathTest = FrameworkTest;

TEST_F(FrameworkDeathTest, RegisteringASecondStyleOfTheSameNameIsFatal)
{
	FSlateStyleSet First(TEXT("DupStyle"));
	FSlateStyleSet Second(TEXT("DupStyle"));
	FSlateStyleRegistry::RegisterSlateStyle(First);
	EXPECT_DEATH(FSlateStyleRegistry::RegisterSlateStyle(Second), "already registered");
	// Registering the same object again is as fatal as another one with its name.
	EXPECT_DEATH(FSlateStyleRegistry::RegisterSlateStyle(First), "already registered");
	// The fatal calls ran in child processes, so here First is still registered and has to be
	// removed.
	FSlateStyleRegistry::UnRegisterSlateStyle(First);
}
