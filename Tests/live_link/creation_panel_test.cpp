// The creation panel Live Link shows in its add-source sub-menu: its layout and arguments as built,
// its localizable labels, and its port field.

#include "Internationalization/Text.h"
#include "live_link_test_helpers.h"
#include "standin/slate_testing.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

using standin::size_rule;

namespace
{
	class CreationPanel : public kelvimo_test::FKelvimoFactoryTest
	{
	protected:
		virtual void SetUp() override
		{
			kelvimo_test::FKelvimoFactoryTest::SetUp();
			if (HasFatalFailure())
			{
				return;
			}
			const TSharedPtr<SWidget> Built = Factory->BuildCreationPanel(ULiveLinkSourceFactory::FOnLiveLinkSourceCreated());
			ASSERT_TRUE(Built.IsValid());
			Panel = Built;
		}

		virtual void TearDown() override
		{
			Panel.Reset();
			kelvimo_test::FKelvimoFactoryTest::TearDown();
		}

		SWidget& Field() const
		{
			const TSharedPtr<SWidget> Found = standin::find_first(Panel.ToSharedRef(), "SNumericEntryBox<uint16>");
			EXPECT_TRUE(Found.IsValid());
			return *Found;
		}

		TSharedPtr<SWidget> Panel;
	};

	// The one child of a widget that holds exactly one.
	standin::child_slot OnlyChild(const SWidget& Parent)
	{
		std::vector<standin::child_slot> Children = standin::children_of(Parent);
		EXPECT_EQ(Children.size(), 1u) << standin::type_of(Parent);
		return Children.at(0);
	}

	void ExpectSlot(const standin::slot_layout& Layout, EHorizontalAlignment HAlign, size_rule Size, float Fill)
	{
		EXPECT_EQ(Layout.h_align, HAlign);
		EXPECT_EQ(Layout.v_align, VAlign_Fill);
		EXPECT_EQ(standin::describe_margin(Layout.padding), "(0, 0, 0, 0)");
		EXPECT_EQ(Layout.size, Size);
		if (Size == size_rule::fill)
		{
			EXPECT_FLOAT_EQ(Layout.fill, Fill);
		}
	}

	void ExpectLocalizable(const FText& Text, const char* Namespace, const char* Key, const char* Source)
	{
		ASSERT_TRUE(FTextInspector::GetNamespace(Text).IsSet());
		ASSERT_TRUE(FTextInspector::GetKey(Text).IsSet());
		ASSERT_NE(FTextInspector::GetSourceString(Text), nullptr);
		EXPECT_EQ(standin::to_utf8(FTextInspector::GetNamespace(Text).GetValue()), Namespace);
		EXPECT_EQ(standin::to_utf8(FTextInspector::GetKey(Text).GetValue()), Key);
		EXPECT_EQ(standin::to_utf8(*FTextInspector::GetSourceString(Text)), Source);
	}
}

TEST_F(CreationPanel, BuildsThePortRowInsideAFixedBox)
{
	EXPECT_EQ(standin::type_of(*Panel), "SKelvimoSourceEditor");

	const standin::child_slot Box = OnlyChild(*Panel);
	ASSERT_EQ(standin::type_of(*Box.widget), "SBox");
	EXPECT_EQ(standin::argument_value(*Box.widget, "WidthOverride"), "200");
	EXPECT_EQ(standin::argument_value(*Box.widget, "HeightOverride"), "200");

	const standin::child_slot Column = OnlyChild(*Box.widget);
	ASSERT_EQ(standin::type_of(*Column.widget), "SVerticalBox");

	const standin::child_slot Row = OnlyChild(*Column.widget);
	ExpectSlot(Row.layout, HAlign_Fill, size_rule::automatic, 0.0f);
	ASSERT_EQ(standin::type_of(*Row.widget), "SHorizontalBox");

	const std::vector<standin::child_slot> Cells = standin::children_of(*Row.widget);
	ASSERT_EQ(Cells.size(), 3u);
	{
		SCOPED_TRACE("label");
		ExpectSlot(Cells[0].layout, HAlign_Left, size_rule::fill, 0.3f);
		ASSERT_EQ(standin::type_of(*Cells[0].widget), "STextBlock");
		EXPECT_EQ(standin::argument_value(*Cells[0].widget, "Text"), "\"Port\"");
	}
	{
		SCOPED_TRACE("port field");
		ExpectSlot(Cells[1].layout, HAlign_Fill, size_rule::fill, 0.4f);
		const SWidget& PortField = *Cells[1].widget;
		ASSERT_EQ(standin::type_of(PortField), "SNumericEntryBox<uint16>");
		const struct
		{
			const char* Name;
			const char* Value;
			bool bBound;
		} Arguments[] = {
			{"IsEnabled", "true", false},
			{"AllowSpin", "true", false},
			{"MinSliderValue", "0", false},
			{"MaxSliderValue", "65535", false},
			{"MinDesiredValueWidth", "75", false},
			{"Value", "7690", true},
			{"OnValueChanged", "bound", true},
			// Left at the engine's defaults: the whole uint16 range can be typed, nothing on commit.
			{"MinValue", "0", false},
			{"MaxValue", "65535", false},
			{"OnValueCommitted", "unbound", false},
		};
		for (const auto& Expected : Arguments)
		{
			SCOPED_TRACE(Expected.Name);
			const std::optional<standin::widget_argument> Actual = standin::argument_of(PortField, Expected.Name);
			ASSERT_TRUE(Actual.has_value());
			EXPECT_EQ(Actual->value, Expected.Value);
			EXPECT_EQ(Actual->bound, Expected.bBound);
		}
	}
	{
		SCOPED_TRACE("button cell");
		ExpectSlot(Cells[2].layout, HAlign_Fill, size_rule::fill, 0.3f);
		ASSERT_EQ(standin::type_of(*Cells[2].widget), "SHorizontalBox");
		const standin::child_slot ButtonCell = OnlyChild(*Cells[2].widget);
		ExpectSlot(ButtonCell.layout, HAlign_Fill, size_rule::fill, 0.5f);
		ASSERT_EQ(standin::type_of(*ButtonCell.widget), "SButton");
		EXPECT_EQ(standin::argument_value(*ButtonCell.widget, "Text"), "\"Connect\"");
		EXPECT_EQ(standin::argument_value(*ButtonCell.widget, "OnClicked"), "bound");
		EXPECT_TRUE(standin::is_effectively_enabled(*ButtonCell.widget));
	}
}

TEST_F(CreationPanel, LabelsAreLocalizableTexts)
{
	const std::vector<TSharedRef<SWidget>> Texts = standin::find_all(Panel.ToSharedRef(), "STextBlock");
	const STextBlock* Label = nullptr;
	const STextBlock* Caption = nullptr;
	for (const TSharedRef<SWidget>& Widget : Texts)
	{
		// The type was checked by name; the stand-in's widgets carry no RTTI to cast with.
		const STextBlock& Text = static_cast<const STextBlock&>(*Widget);
		const std::string Shown = standin::to_utf8(Text.GetText().ToString());
		if (Shown == "Port")
		{
			Label = &Text;
		}
		else if (Shown == "Connect")
		{
			Caption = &Text;
		}
	}
	ASSERT_NE(Label, nullptr);
	ASSERT_NE(Caption, nullptr);
	ExpectLocalizable(Label->GetText(), "KelvimoSourceEditor", "Port", "Port");
	ExpectLocalizable(Caption->GetText(), "KelvimoSourceEditor", "Connect", "Connect");
}

TEST_F(CreationPanel, FieldShowsEachValueItReports)
{
	const struct
	{
		const char* Label;
		bool bDrag;
		const char* Typed;
		double Dragged;
		const char* Shown;
	} Cases[] = {
		{"typed", false, "9000", 0, "9000"},
		{"typed zero", false, "0", 0, "0"},
		{"typed largest", false, "65535", 0, "65535"},
		{"typed above the range is clamped by the field", false, "70000", 0, "65535"},
		{"dragged to the bottom of the slider", true, nullptr, 0, "0"},
		{"dragged to the top of the slider", true, nullptr, 65535, "65535"},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		const bool bTaken = Case.bDrag ? standin::drag_to(Field(), Case.Dragged) : standin::type_into(Field(), Case.Typed);
		ASSERT_TRUE(bTaken);
		EXPECT_EQ(standin::argument_value(Field(), "Value"), Case.Shown);
	}

	// A text that is no number is refused and the port stays as it was.
	EXPECT_FALSE(standin::type_into(Field(), "port"));
	EXPECT_EQ(standin::argument_value(Field(), "Value"), "65535");
}
