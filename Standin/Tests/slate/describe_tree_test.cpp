// describe_tree: the readable rendering of a widget tree that the headless editor prints.

#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SNumericEntryBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "standin/widget_inspection.h"

#include <gtest/gtest.h>

namespace
{
	// A plain struct without shared ownership, so the widget can bind to it only with the _Raw
	// setters, and it has to outlive the widget.
	struct FPortOwner
	{
		uint16 Port = 7690;

		// The entry box takes an optional value; the plain port converts to one that is set.
		TOptional<uint16> GetPort() const
		{
			return Port;
		}

		void SetPort(uint16 NewValue)
		{
			Port = NewValue;
		}
	};
}

TEST(DescribeTree, ShowsTypesSlotLayoutAndCurrentValues)
{
	// Declared before the tab, so it is destroyed after the widget that points at it.
	FPortOwner Owner;
	// clang-format off
	TSharedRef<SDockTab> Tab = SNew(SDockTab)
		.TabRole(ETabRole::NomadTab)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.HAlign(HAlign_Center)
			[
				SNew(STextBlock).Text(FText::FromString(TEXT("Title")))
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.Padding(10, 3, 10, 3)
				.AutoWidth()
				[
					SNew(SNumericEntryBox<uint16>)
					.AllowSpin(true)
					.MaxSliderValue(65535)
					.Value_Raw(&Owner, &FPortOwner::GetPort)
					.OnValueChanged_Raw(&Owner, &FPortOwner::SetPort)
				]
				+ SHorizontalBox::Slot()
				.FillWidth(0.5f)
				[
					SNew(SButton).Text(FText::FromString(TEXT("Connect")))
				]
			]
		];
	// clang-format on

	ASSERT_TRUE(standin::type_into(*standin::find_first(Tab, "SNumericEntryBox<uint16>"), "8000"));

	// Each level is indented by two spaces, and the brackets hold only slot settings that differ
	// from the defaults. "(bound)" marks what is read through a getter or handler. The value is
	// 8000 and not the initial 7690 because typing ran SetPort, and GetPort then read the new port
	// back.
	const std::string Expected =
		"SDockTab TabRole=NomadTab\n"
		"  SVerticalBox\n"
		"    [Auto HAlign_Center] STextBlock Text=\"Title\"\n"
		"    [Auto] SHorizontalBox\n"
		"      [Auto Padding=(10, 3, 10, 3)] SNumericEntryBox<uint16> Value=8000 (bound) ShownText=8000 (bound) AllowSpin=true MinValue=0 MaxValue=65535 MinSliderValue=0 MaxSliderValue=65535 MinDesiredValueWidth=0 Delta=0 UndeterminedString=\"Multiple Values\" OnValueChanged=bound (bound)\n"
		"        STextBlock Text=\"8000\" (bound)\n"
		"      [Fill=0.5] SButton Text=\"Connect\"\n"
		"        [Padding=(4, 2, 4, 2)] STextBlock Text=\"Connect\"\n";
	// The whole text is compared, so a new argument or a different order in the rendering means
	// updating the expected string.
	EXPECT_EQ(standin::describe_tree(*Tab), Expected);
}
