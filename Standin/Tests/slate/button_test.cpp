// SButton: a click runs OnClicked and answers with its reply; nothing bound, disabled, or bound to
// an object that has gone means the handler does not run.

#include "Widgets/Input/SButton.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/Text/STextBlock.h"
#include "standin/widget_inspection.h"

#include <gtest/gtest.h>

namespace
{
	/** A panel whose button calls back into it, as the plug-in's panels do. */
	class SClickPanel : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(SClickPanel)
			{
			}
		SLATE_END_ARGS()

		void Construct(const FArguments& /*InArgs*/, int32* InClicks)
		{
			Clicks = InClicks;
			ChildSlot[SAssignNew(Button, SButton).Text(FText::FromString(TEXT("Connect"))).OnClicked(this, &SClickPanel::OnConnect)];
		}

		FReply OnConnect()
		{
			++*Clicks;
			return FReply::Handled();
		}

		int32* Clicks = nullptr;
		TSharedPtr<SButton> Button;
	};
}

TEST(Button, ClickRunsTheHandlerAndReturnsItsReply)
{
	struct FCase
	{
		const char* Name;
		bool bHandled;
	};
	const FCase Cases[] = {{"handled", true}, {"unhandled", false}};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		int32 Calls = 0;
		const bool bHandled = Case.bHandled;
		// clang-format off
		TSharedRef<SButton> Button = SNew(SButton).OnClicked_Lambda([&Calls, bHandled]() {
			++Calls;
			return bHandled ? FReply::Handled() : FReply::Unhandled();
		});
		// clang-format on
		EXPECT_EQ(standin::click(*Button).IsEventHandled(), Case.bHandled);
		EXPECT_EQ(standin::click(*Button).IsEventHandled(), Case.bHandled);
		EXPECT_EQ(Calls, 2);
	}
}

TEST(Button, UnboundClickIsUnhandled)
{
	TSharedRef<SButton> Button = SNew(SButton).Text(FText::FromString(TEXT("Idle")));
	EXPECT_FALSE(standin::click(*Button).IsEventHandled());
	EXPECT_FALSE(Button->ExecuteOnClick().IsEventHandled());
}

TEST(Button, DisabledButtonOrDisabledParentDoesNotRunTheHandler)
{
	int32 Calls = 0;
	auto Count = [&Calls]() {
		++Calls;
		return FReply::Handled();
	};
	TSharedRef<SButton> Disabled = SNew(SButton).IsEnabled(false).OnClicked_Lambda(Count);
	EXPECT_FALSE(standin::click(*Disabled).IsEventHandled());

	bool bEnabled = false;
	TSharedPtr<SButton> Inner;
	// clang-format off
	TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox).IsEnabled_Lambda([&bEnabled]() { return bEnabled; })
		+ SHorizontalBox::Slot()[SAssignNew(Inner, SButton).OnClicked_Lambda(Count)];
	// clang-format on
	EXPECT_FALSE(standin::click(*Inner).IsEventHandled());
	EXPECT_EQ(Calls, 0);

	// The enabled state is a binding: once it reads true, clicks go through.
	bEnabled = true;
	EXPECT_TRUE(standin::click(*Inner).IsEventHandled());
	EXPECT_EQ(Calls, 1);
}

TEST(Button, TextBecomesAChildTextBlockThatFollowsItsBinding)
{
	FString Caption = TEXT("Connect");
	TSharedRef<SButton> Button = SNew(SButton).Text_Lambda([&Caption]() {
		return FText::FromString(Caption);
	});
	std::vector<standin::child_slot> Children = standin::children_of(*Button);
	ASSERT_EQ(Children.size(), 1u);
	EXPECT_EQ(standin::type_of(*Children[0].widget), "STextBlock");
	EXPECT_EQ(standin::argument_value(*Children[0].widget, "Text"), "\"Connect\"");
	Caption = TEXT("Disconnect");
	EXPECT_EQ(standin::argument_value(*Button, "Text"), "\"Disconnect\"");
}

TEST(Button, SharedBoundClickDoesNothingOnceItsPanelIsGone)
{
	int32 Clicks = 0;
	TSharedPtr<SButton> Button;
	{
		TSharedRef<SClickPanel> Panel = SNew(SClickPanel, &Clicks);
		Button = Panel->Button;
		EXPECT_TRUE(standin::click(*Button).IsEventHandled());
		EXPECT_EQ(Clicks, 1);
	}
	// The button outlived its panel; the handler was bound weakly, so the click goes nowhere.
	EXPECT_FALSE(standin::click(*Button).IsEventHandled());
	EXPECT_EQ(Clicks, 1);
}
