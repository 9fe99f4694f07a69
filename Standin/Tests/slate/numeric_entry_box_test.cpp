// SNumericEntryBox: its defaults, typing (parsed, clamped, reported), dragging within the slider
// range, and a Value binding that is read whenever the field is shown.

#include "Widgets/Input/SNumericEntryBox.h"
#include "Widgets/SBoxPanel.h"
#include "standin/widget_inspection.h"

#include <gtest/gtest.h>

namespace
{
	/** Records what a field reports, in order. */
	struct FReports
	{
		std::vector<std::string> Events;
		// Both the number a new field shows and the mark of an untouched recorder: the refusal
		// test expects to find 7690 still here.
		uint16 Port = 7690;

		// The value is optional because a field may have none; this binding always supplies one.
		TOptional<uint16> GetPort() const
		{
			return Port;
		}

		// Storing the number closes the loop: the field shows what GetPort returns, so without
		// this write a typed 8000 would be reported while the field went on showing 7690.
		void OnChanged(uint16 NewValue)
		{
			Port = NewValue;
			Events.push_back("changed " + std::to_string(NewValue));
		}

		// Leaves Port alone, since the change reported just before has already stored the number.
		// Only OnEnter is told apart; the other commit types are recorded alike as "other".
		void OnCommitted(uint16 NewValue, ETextCommit::Type CommitType)
		{
			Events.push_back("committed " + std::to_string(NewValue) + (CommitType == ETextCommit::OnEnter ? " on enter" : " other"));
		}
	};

	// The _Raw bindings keep a plain pointer to Reports and do not own it, so Reports must outlive
	// the field. The tests declare it first, which makes it the last to be destroyed. The slider
	// range is widened to all of uint16, as a drag would otherwise stop at the default 100.
	TSharedRef<SNumericEntryBox<uint16>> MakePortField(FReports& Reports)
	{
		// clang-format off
		return SNew(SNumericEntryBox<uint16>)
			.AllowSpin(true)
			.MinSliderValue(0)
			.MaxSliderValue(65535)
			.MinDesiredValueWidth(75)
			.Value_Raw(&Reports, &FReports::GetPort)
			.OnValueChanged_Raw(&Reports, &FReports::OnChanged)
			.OnValueCommitted_Raw(&Reports, &FReports::OnCommitted);
		// clang-format on
	}
}

TEST(NumericEntryBox, DefaultsAreTheEngines)
{
	TSharedRef<SNumericEntryBox<uint16>> Field = SNew(SNumericEntryBox<uint16>);
	EXPECT_EQ(standin::type_of(*Field), "SNumericEntryBox<uint16>");
	EXPECT_EQ(standin::argument_value(*Field, "AllowSpin"), "false");
	EXPECT_EQ(standin::argument_value(*Field, "MinValue"), "0");
	EXPECT_EQ(standin::argument_value(*Field, "MaxValue"), "65535");
	EXPECT_EQ(standin::argument_value(*Field, "MinSliderValue"), "0");
	// The default slider range is narrower than the value range: typing can reach 65535 while a
	// drag ends at 100.
	EXPECT_EQ(standin::argument_value(*Field, "MaxSliderValue"), "100");
	EXPECT_EQ(standin::argument_value(*Field, "MinDesiredValueWidth"), "0");
	EXPECT_EQ(standin::argument_value(*Field, "IsEnabled"), "true");
	EXPECT_EQ(standin::argument_value(*Field, "OnValueChanged"), "unbound");
	// No value: the field shows the undetermined text.
	EXPECT_EQ(standin::argument_value(*Field, "ShownText"), "Multiple Values");

	TSharedRef<SNumericEntryBox<int32>> Signed = SNew(SNumericEntryBox<int32>);
	// The limits follow the number type, here the full range of int32, and are not fixed at zero
	// as for uint16.
	EXPECT_EQ(standin::argument_value(*Signed, "MinValue"), "-2147483648");
	EXPECT_EQ(standin::argument_value(*Signed, "MaxValue"), "2147483647");
}

TEST(NumericEntryBox, ValueBindingIsReadWhenShown)
{
	FReports Reports;
	TSharedRef<SNumericEntryBox<uint16>> Field = MakePortField(Reports);
	EXPECT_EQ(standin::argument_value(*Field, "ShownText"), "7690");
	// Changed behind the field's back, with no call to it; the next read of the text must still
	// show 8000.
	Reports.Port = 8000;
	EXPECT_EQ(standin::argument_value(*Field, "ShownText"), "8000");
	EXPECT_TRUE(standin::argument_of(*Field, "Value")->bound);
}

TEST(NumericEntryBox, TypedNumbersAreClampedAndReportedChangedThenCommitted)
{
	struct FCase
	{
		const char* Typed;
		uint16 Reported;
	};
	// The text is read as a wider number and clamped before it is narrowed: 70000 gives 65535,
	// where plain wrapping to 16 bits would give 4464. Fractions are cut off rather than rounded,
	// so 80.9 gives 80, and surrounding spaces are ignored.
	const FCase Cases[] = {
		{"8000", 8000},
		{"  1234 ", 1234},
		{"0", 0},
		{"65535", 65535},
		{"70000", 65535},
		{"-5", 0},
		{"80.9", 80},
		{"1e3", 1000},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Typed);
		// A new recorder and field for each case, so that Events holds just the two entries of
		// this input.
		FReports Reports;
		TSharedRef<SNumericEntryBox<uint16>> Field = MakePortField(Reports);
		EXPECT_TRUE(standin::type_into(*Field, Case.Typed));
		const std::string Value = std::to_string(Case.Reported);
		EXPECT_EQ(Reports.Events, (std::vector<std::string>{"changed " + Value, "committed " + Value + " on enter"}));
		// The shown text comes back through the binding, so this also checks that the clamped
		// number, not the typed text, reached Port.
		EXPECT_EQ(standin::argument_value(*Field, "ShownText"), Value);
	}
}

TEST(NumericEntryBox, TypedValuesRespectMinAndMaxValue)
{
	FReports Reports;
	// clang-format off
	TSharedRef<SNumericEntryBox<uint16>> Field = SNew(SNumericEntryBox<uint16>)
		.MinValue(1024)
		.MaxValue(2048)
		.OnValueChanged_Raw(&Reports, &FReports::OnChanged);
	// clang-format on
	ASSERT_TRUE(standin::type_into(*Field, "10"));
	ASSERT_TRUE(standin::type_into(*Field, "5000"));
	ASSERT_TRUE(standin::type_into(*Field, "1500"));
	// 10 is raised to 1024, 5000 is lowered to 2048 and 1500 passes unchanged. There are no
	// "committed" entries because this field binds only OnValueChanged.
	EXPECT_EQ(Reports.Events, (std::vector<std::string>{"changed 1024", "changed 2048", "changed 1500"}));
}

TEST(NumericEntryBox, TextThatIsNotANumberIsRefusedAndNothingIsReported)
{
	// The whole text must be a plain decimal number: leading digits are not enough ("12abc"), and
	// forms that the C library's strtod takes, such as "0x10", "inf" and "nan", are refused too.
	const char* const Refused[] = {"", "   ", "abc", "12abc", "0x10", "inf", "nan", "1,000", "--1"};
	for (const char* Typed : Refused)
	{
		SCOPED_TRACE(Typed);
		FReports Reports;
		TSharedRef<SNumericEntryBox<uint16>> Field = MakePortField(Reports);
		EXPECT_FALSE(standin::type_into(*Field, Typed));
		EXPECT_TRUE(Reports.Events.empty());
		EXPECT_EQ(Reports.Port, 7690);
	}
}

TEST(NumericEntryBox, DraggingStaysWithinTheSliderRange)
{
	FReports Reports;
	TSharedRef<SNumericEntryBox<uint16>> Field = MakePortField(Reports);
	EXPECT_TRUE(standin::drag_to(*Field, 70000.0));
	EXPECT_TRUE(standin::drag_to(*Field, -3.0));
	EXPECT_TRUE(standin::drag_to(*Field, 300.0));
	// A drag reports like typing does, a change and then a commit marked as on enter. 70000 and -3
	// are pulled to the ends of the slider range, 65535 and 0.
	EXPECT_EQ(Reports.Events, (std::vector<std::string>{"changed 65535", "committed 65535 on enter", "changed 0", "committed 0 on enter", "changed 300", "committed 300 on enter"}));

	// With the default slider range a drag cannot pass 100, which is why a port field sets it.
	FReports DefaultRange;
	TSharedRef<SNumericEntryBox<uint16>> Narrow = SNew(SNumericEntryBox<uint16>).AllowSpin(true).OnValueChanged_Raw(&DefaultRange, &FReports::OnChanged);
	EXPECT_TRUE(standin::drag_to(*Narrow, 7690.0));
	// Port starts at 7690, the same number as the drag target, so 100 can only have come from a
	// clamped change report.
	EXPECT_EQ(DefaultRange.Port, 100);
}

TEST(NumericEntryBox, NoDraggingWithoutSpinAndNoInputWhenDisabled)
{
	FReports Reports;
	// AllowSpin is false by default, so the drag is refused although 50 lies within the default
	// slider range.
	TSharedRef<SNumericEntryBox<uint16>> NoSpin = SNew(SNumericEntryBox<uint16>).OnValueChanged_Raw(&Reports, &FReports::OnChanged);
	EXPECT_FALSE(standin::drag_to(*NoSpin, 50.0));

	// AllowSpin is set so that being disabled is the only reason left for refusing the drag.
	TSharedRef<SNumericEntryBox<uint16>> Disabled = SNew(SNumericEntryBox<uint16>).IsEnabled(false).AllowSpin(true).OnValueChanged_Raw(&Reports, &FReports::OnChanged);
	EXPECT_FALSE(standin::type_into(*Disabled, "5"));
	EXPECT_FALSE(standin::drag_to(*Disabled, 5.0));

	// A disabled parent disables the field inside it.
	TSharedPtr<SNumericEntryBox<uint16>> Inner;
	// clang-format off
	TSharedRef<SVerticalBox> Parent = SNew(SVerticalBox).IsEnabled(false)
		+ SVerticalBox::Slot()[SAssignNew(Inner, SNumericEntryBox<uint16>).OnValueChanged_Raw(&Reports, &FReports::OnChanged)];
	// clang-format on
	EXPECT_FALSE(standin::type_into(*Inner, "5"));

	// The three fields share this recorder, so one check covers every refused input above.
	EXPECT_TRUE(Reports.Events.empty());
}

TEST(NumericEntryBox, FloatingPointFieldKeepsFractions)
{
	float Reported = 0.0f;
	// clang-format off
	TSharedRef<SNumericEntryBox<float>> Field = SNew(SNumericEntryBox<float>)
		.MinValue(-1.0f)
		.MaxValue(1.0f)
		.OnValueChanged_Lambda([&Reported](float NewValue) { Reported = NewValue; });
	// clang-format on
	ASSERT_TRUE(standin::type_into(*Field, "0.25"));
	// 0.25 is exact in binary and comes through whole; the integer fields above would have cut it
	// to 0.
	EXPECT_FLOAT_EQ(Reported, 0.25f);
	ASSERT_TRUE(standin::type_into(*Field, "-7.5"));
	// -7.5 is below MinValue, so the clamp reports -1.
	EXPECT_FLOAT_EQ(Reported, -1.0f);
}
