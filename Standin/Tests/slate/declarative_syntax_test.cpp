// SNew / SAssignNew and the argument macros, as a widget of the plug-in uses them.

#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"
#include "Widgets/Text/STextBlock.h"
#include "standin/widget_inspection.h"

#include <gtest/gtest.h>

namespace
{
	DECLARE_DELEGATE_OneParam(FOnProbeValue, int32);

	// Stores what Construct receives in public fields, so that the tests can compare it with what
	// they wrote in SNew.
	class SProbePanel : public SCompoundWidget
	{
	public:
		SLATE_BEGIN_ARGS(SProbePanel)
			: _Start(7)
			{
			}
			// Starts at 7 when the caller leaves it out, so SNew(SProbePanel, 1) ends with a Value
			// of 7 + 1 = 8.
			SLATE_ARGUMENT(int32, Start)
			SLATE_ATTRIBUTE(FText, Caption)
			SLATE_EVENT(FOnProbeValue, OnValue)
			SLATE_NAMED_SLOT(FArguments, Footer)
		SLATE_END_ARGS()

		SProbePanel()
			: Value(-1)
		{
		}

		// InArgs carries the settings chained after SNew, while InRequired is the value written in
		// SNew's own parentheses and cannot be left out.
		void Construct(const FArguments& InArgs, int32 InRequired)
		{
			++ConstructCalls;
			// AsShared must already work here: the panel binds its children to itself.
			SelfDuringConstruct = AsShared();
			Value = InArgs._Start + InRequired;
			OnValue = InArgs._OnValue;
			// Copies the attribute itself and not its current text, so a getter given by the
			// caller is still read live later.
			Caption = InArgs._Caption;
			// A named slot that was not filled holds the shared empty widget, so comparing with it
			// tells whether the caller gave a footer.
			bFooterGiven = InArgs._Footer.Widget != SNullWidget::NullWidget;
			// Binds the text to this panel instead of copying it, so later changes to Value show
			// in the child.
			ChildSlot[SNew(STextBlock).Text(this, &SProbePanel::GetValueText)];
		}

		FText GetValueText() const
		{
			return FText::FromString(FString::Printf(TEXT("%d"), Value));
		}

		void Fire() const
		{
			// With no handler bound this does nothing, so a panel may be fired without an OnValue.
			OnValue.ExecuteIfBound(Value);
		}

		int32 ConstructCalls = 0;
		int32 Value;
		bool bFooterGiven = false;
		// Weak on purpose: a strong pointer from the panel to itself would keep it alive for good.
		TWeakPtr<SWidget> SelfDuringConstruct;
		FOnProbeValue OnValue;
		TAttribute<FText> Caption;
	};

	// Receives events and supplies captions. It derives from TSharedFromThis so that shared
	// bindings can hold it weakly.
	class FListener : public TSharedFromThis<FListener>
	{
	public:
		void Receive(int32 InValue)
		{
			Received.push_back(InValue);
		}

		FText GetCaption() const
		{
			return FText::FromString(CaptionText);
		}

		std::vector<int32> Received;
		FString CaptionText = TEXT("first");
	};
}

// Follows one SNew from its arguments through Construct to the child that shows the result.
TEST(DeclarativeSyntax, SNewConstructsOnceWithArgumentsAndAsSharedWorking)
{
	TSharedRef<SProbePanel> Panel = SNew(SProbePanel, 100).Start(5);

	EXPECT_EQ(Panel->ConstructCalls, 1);
	// Start 5 plus the required 100.
	EXPECT_EQ(Panel->Value, 105);
	EXPECT_TRUE(Panel->IsConstructed());
	EXPECT_EQ(Panel->SelfDuringConstruct.Pin().Get(), static_cast<SWidget*>(&Panel.Get()));
	EXPECT_EQ(Panel->GetTypeAsString(), FString(TEXT("SProbePanel")));
	EXPECT_FALSE(Panel->bFooterGiven);

	// The child reads the panel through a binding made with AsShared in Construct.
	TSharedRef<SWidget> Child = standin::children_of(*Panel).at(0).widget;
	EXPECT_EQ(standin::argument_value(*Child, "Text"), "\"105\"");
	// Writes the field directly, without a new Construct, so the child can show 3 only by reading
	// the panel again.
	Panel->Value = 3;
	EXPECT_EQ(standin::argument_value(*Child, "Text"), "\"3\"");
}

// Compares addresses, since SAssignNew must fill the pointer and return the same widget; one
// Construct call rules out a second one being built.
TEST(DeclarativeSyntax, SAssignNewExposesTheSameWidgetThatSNewReturns)
{
	TSharedPtr<SProbePanel> Exposed;
	TSharedRef<SProbePanel> Returned = SAssignNew(Exposed, SProbePanel, 1);
	ASSERT_TRUE(Exposed.IsValid());
	EXPECT_EQ(Exposed.Get(), &Returned.Get());
	EXPECT_EQ(Returned->ConstructCalls, 1);
}

TEST(DeclarativeSyntax, NamedSlotAndCommonArgumentsReachTheWidget)
{
	// clang-format off
	TSharedRef<SProbePanel> Panel = SNew(SProbePanel, 0)
		.IsEnabled(false)
		.ToolTipText(FText::FromString(TEXT("tip")))
		.Footer()[SNew(STextBlock)];
	// clang-format on

	EXPECT_TRUE(Panel->bFooterGiven);
	// IsEnabled and ToolTipText are not declared in the panel's own argument block, and Construct
	// does not touch them, yet they must still take effect.
	EXPECT_FALSE(Panel->IsEnabled());
	EXPECT_EQ(standin::argument_value(*Panel, "ToolTipText"), "\"tip\"");
}

// Fires one panel for each way of binding OnValue and checks that its Value arrives.
TEST(DeclarativeSyntax, EventSettersBindEachWay)
{
	TSharedRef<FListener> Listener = MakeShared<FListener>();
	int32 LambdaValue = 0;

	struct FCase
	{
		const char* Name;
		TSharedRef<SProbePanel> Panel;
		// A function, because the received value exists only after Fire has run.
		std::function<int32()> Read;
	};
	// The required values 1 to 5 on top of the default Start of 7 give 8 to 12. As they all
	// differ, a value left in Received by an earlier case cannot pass for the current one.
	std::vector<FCase> Cases = {
		// clang-format off
		{"shared", SNew(SProbePanel, 1).OnValue(Listener, &FListener::Receive), [&]() { return Listener->Received.back(); }},
		{"shared from pointer", SNew(SProbePanel, 2).OnValue(&Listener.Get(), &FListener::Receive), [&]() { return Listener->Received.back(); }},
		{"raw", SNew(SProbePanel, 3).OnValue_Raw(&Listener.Get(), &FListener::Receive), [&]() { return Listener->Received.back(); }},
		{"lambda", SNew(SProbePanel, 4).OnValue_Lambda([&LambdaValue](int32 InValue) { LambdaValue = InValue; }), [&]() { return LambdaValue; }},
		{"delegate", SNew(SProbePanel, 5).OnValue(FOnProbeValue::CreateSP(Listener, &FListener::Receive)), [&]() { return Listener->Received.back(); }},
	};
	// clang-format on
	for (FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		Case.Panel->Fire();
		EXPECT_EQ(Case.Read(), Case.Panel->Value);
	}
}

TEST(DeclarativeSyntax, AttributeSettersBindToTheLiveValue)
{
	TSharedRef<FListener> Listener = MakeShared<FListener>();
	TSharedRef<SProbePanel> SharedBound = SNew(SProbePanel, 0).Caption(&Listener.Get(), &FListener::GetCaption);
	TSharedRef<SProbePanel> RawBound = SNew(SProbePanel, 0).Caption_Raw(&Listener.Get(), &FListener::GetCaption);
	TSharedRef<SProbePanel> LambdaBound = SNew(SProbePanel, 0).Caption_Lambda([&Listener]() {
		return Listener->GetCaption();
	});
	TSharedRef<SProbePanel> Fixed = SNew(SProbePanel, 0).Caption(FText::FromString(TEXT("fixed")));

	// Changed after the panels were built, so "second" can only come from a getter that runs at
	// the time of reading.
	Listener->CaptionText = TEXT("second");
	for (const TSharedRef<SProbePanel>& Panel : {SharedBound, RawBound, LambdaBound})
	{
		EXPECT_TRUE(Panel->Caption.IsBound());
		EXPECT_EQ(Panel->Caption.Get().ToString(), FString(TEXT("second")));
	}
	EXPECT_FALSE(Fixed->Caption.IsBound());
	EXPECT_EQ(Fixed->Caption.Get().ToString(), FString(TEXT("fixed")));
}

TEST(DeclarativeSyntax, SharedEventDoesNothingOnceItsObjectIsGone)
{
	// A TSharedRef cannot be empty, so a first panel fills it until the block assigns the one
	// under test. Declaring it out here lets that panel outlive the listener.
	TSharedRef<SProbePanel> Panel = SNew(SProbePanel, 0);
	{
		TSharedRef<FListener> Listener = MakeShared<FListener>();
		Panel = SNew(SProbePanel, 1).OnValue(Listener, &FListener::Receive);
		Panel->Fire();
		EXPECT_EQ(Listener->Received.size(), 1u);
	}
	EXPECT_FALSE(Panel->OnValue.IsBound());
	// Returns false because no handler ran, which matches IsBound above.
	EXPECT_FALSE(Panel->OnValue.ExecuteIfBound(1));
}
