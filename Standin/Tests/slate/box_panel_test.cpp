// Box panels and the slot syntax: every slot keeps the layout it was given, and the defaults are
// the engine's (stretch 1, fill alignment, no padding).

#include "Widgets/Layout/SBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "standin/widget_inspection.h"

#include <gtest/gtest.h>

// Builds three slots with different settings and reads each back by index, so a setting that leaks
// into a neighbouring slot or a changed order shows up.
TEST(BoxPanel, SlotsKeepTheirLayoutInOrder)
{
	// clang-format off
	TSharedRef<SHorizontalBox> Box = SNew(SHorizontalBox)
		+ SHorizontalBox::Slot()
		[
			SNew(STextBlock).Text(FText::FromString(TEXT("defaults")))
		]
		+ SHorizontalBox::Slot()
		.AutoWidth()
		.HAlign(HAlign_Center)
		.VAlign(VAlign_Bottom)
		.Padding(10, 3, 10, 3)
		[
			SNew(STextBlock).Text(FText::FromString(TEXT("auto")))
		]
		+ SHorizontalBox::Slot()
		.FillWidth(0.3f)
		.MaxWidth(120.0f)
		.HAlign(HAlign_Left)
		[
			SNew(STextBlock).Text(FText::FromString(TEXT("fill")))
		];
	// clang-format on

	ASSERT_EQ(Box->NumSlots(), 3);

	const SHorizontalBox::FSlot& Defaults = Box->GetSlot(0);
	EXPECT_EQ(Defaults.GetSizeRule(), FSizeParam::SizeRule_Stretch);
	EXPECT_FLOAT_EQ(Defaults.GetSizeValue(), 1.0f);
	EXPECT_EQ(Defaults.GetHorizontalAlignment(), HAlign_Fill);
	EXPECT_EQ(Defaults.GetVerticalAlignment(), VAlign_Fill);
	EXPECT_EQ(Defaults.GetPadding(), FMargin(0.0f));
	// A slot that was given no MaxWidth reports 0 here, while the third slot reports its 120.
	EXPECT_FLOAT_EQ(Defaults.GetMaxSize(), 0.0f);

	const SHorizontalBox::FSlot& Auto = Box->GetSlot(1);
	EXPECT_EQ(Auto.GetSizeRule(), FSizeParam::SizeRule_Auto);
	EXPECT_EQ(Auto.GetHorizontalAlignment(), HAlign_Center);
	EXPECT_EQ(Auto.GetVerticalAlignment(), VAlign_Bottom);
	// FMargin takes left, top, right, bottom, so this is 10 at the sides and 3 above and below.
	EXPECT_EQ(Auto.GetPadding(), FMargin(10.0f, 3.0f, 10.0f, 3.0f));

	const SHorizontalBox::FSlot& Fill = Box->GetSlot(2);
	EXPECT_EQ(Fill.GetSizeRule(), FSizeParam::SizeRule_Stretch);
	EXPECT_FLOAT_EQ(Fill.GetSizeValue(), 0.3f);
	EXPECT_FLOAT_EQ(Fill.GetMaxSize(), 120.0f);
	EXPECT_EQ(Fill.GetHorizontalAlignment(), HAlign_Left);

	// The same facts through the test-support walk, with each slot's content.
	std::vector<standin::child_slot> Children = standin::children_of(*Box);
	// Guards the indexed reads that follow; a shorter list would make them undefined behaviour.
	ASSERT_EQ(Children.size(), 3u);
	// Text values come back inside quotation marks, which is why the expected string has escaped
	// quotes.
	EXPECT_EQ(standin::argument_value(*Children[0].widget, "Text"), "\"defaults\"");
	EXPECT_EQ(Children[1].layout.size, standin::size_rule::automatic);
	EXPECT_EQ(Children[2].layout.size, standin::size_rule::fill);
	EXPECT_FLOAT_EQ(Children[2].layout.fill, 0.3f);
	EXPECT_EQ(standin::argument_value(*Children[2].widget, "Text"), "\"fill\"");
	// Adding a widget to a slot must also set its parent. The box is cast to its base so that both
	// sides are SWidget pointers.
	EXPECT_EQ(Children[2].widget->GetParentWidget().Get(), static_cast<SWidget*>(&Box.Get()));
}

// The Padding overloads differ only in how many values they take, so each case writes out all four
// sides of the expected margin.
TEST(BoxPanel, PaddingOverloadsGiveTheMargins)
{
	struct FCase
	{
		const char* Name;
		SVerticalBox::FSlot::FSlotArguments Slot;
		FMargin Expected;
	};
	// Padding returns a reference to the temporary made by Slot(), so MoveTemp moves the arguments
	// into the case before that temporary goes. Two values mean horizontal then vertical: 5 and 2
	// give left 5, top 2, right 5, bottom 2. Unequal sides, as in 10, 0, 0, 10, reveal swapped
	// ones.
	FCase Cases[] = {
		{"uniform", MoveTemp(SVerticalBox::Slot().Padding(4.0f)), FMargin(4.0f, 4.0f, 4.0f, 4.0f)},
		{"horizontal and vertical", MoveTemp(SVerticalBox::Slot().Padding(5.0f, 2.0f)), FMargin(5.0f, 2.0f, 5.0f, 2.0f)},
		{"each side", MoveTemp(SVerticalBox::Slot().Padding(10, 0, 0, 10)), FMargin(10.0f, 0.0f, 0.0f, 10.0f)},
		{"margin", MoveTemp(SVerticalBox::Slot().Padding(FMargin(1.0f, 2.0f, 3.0f, 4.0f))), FMargin(1.0f, 2.0f, 3.0f, 4.0f)},
	};
	// The reference is not const because the loop moves the slot out of each case; a case can be
	// used once.
	for (FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// AutoHeight is added after the padding, so the checks also show that one setting leaves
		// the other intact.
		TSharedRef<SVerticalBox> Box = SNew(SVerticalBox) + MoveTemp(Case.Slot.AutoHeight());
		ASSERT_EQ(Box->NumSlots(), 1);
		EXPECT_EQ(Box->GetSlot(0).GetPadding(), Case.Expected);
		EXPECT_EQ(Box->GetSlot(0).GetSizeRule(), FSizeParam::SizeRule_Auto);
		// No content given: the slot holds the shared empty widget.
		EXPECT_EQ(Box->GetSlot(0).GetWidget(), SNullWidget::NullWidget);
	}
}

// Compares a box with overrides and content to one with neither.
TEST(BoxPanel, SBoxKeepsOverridesAndContent)
{
	TSharedRef<SBox> Box = SNew(SBox).WidthOverride(200).HeightOverride(150.0f)[SNew(STextBlock)];
	TSharedRef<SBox> Plain = SNew(SBox);

	EXPECT_EQ(standin::argument_value(*Box, "WidthOverride"), "200");
	// The float 150.0f is printed without a decimal part.
	EXPECT_EQ(standin::argument_value(*Box, "HeightOverride"), "150");
	EXPECT_EQ(standin::argument_value(*Plain, "WidthOverride"), "<none>");
	ASSERT_EQ(standin::children_of(*Box).size(), 1u);
	// The list returned by children_of is a temporary, but it lives until the end of the
	// statement, long enough for type_of to read the widget.
	EXPECT_EQ(standin::type_of(*standin::children_of(*Box)[0].widget), "STextBlock");
	// A box without content still lists one child, the empty widget, so index 0 exists.
	EXPECT_EQ(standin::type_of(*standin::children_of(*Plain)[0].widget), "SNullWidget");
}
