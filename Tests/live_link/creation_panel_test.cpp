// The creation panel Live Link shows in its add-source sub-menu: its layout and arguments as built,
// its localizable labels, and its port field.

#include "Internationalization/Text.h"
#include "live_link_test_helpers.h"
#include "standin/widget_inspection.h"
#include "Widgets/Text/STextBlock.h"

#include <gtest/gtest.h>

namespace
{
	class CreationPanel : public kelvimo_tests::FKelvimoFactoryTest
	{
	protected:
		virtual void SetUp() override
		{
			kelvimo_tests::FKelvimoFactoryTest::SetUp();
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
			kelvimo_tests::FKelvimoFactoryTest::TearDown();
		}

		SWidget& Field() const
		{
			const TSharedPtr<SWidget> Found = standin::find_first(Panel.ToSharedRef(), "SNumericEntryBox<uint16>");
			EXPECT_TRUE(Found.IsValid());
			return *Found;
		}

		TSharedPtr<SWidget> Panel;
	};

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
	// Slot layouts in brackets, arguments that differ from the engine's defaults, "(bound)" for
	// attributes bound to a getter or a handler. The field may take the whole uint16 range and does
	// nothing on commit: MinValue/MaxValue are the engine's, and OnValueCommitted is not listed.
	const std::string Expected = R"(SKelvimoSourceEditor
  SBox WidthOverride=200 HeightOverride=200
    SVerticalBox
      [Auto] SHorizontalBox
        [Fill=0.3 HAlign_Left] STextBlock Text="Port"
        [Fill=0.4] SNumericEntryBox<uint16> Value=7690 (bound) ShownText=7690 (bound) AllowSpin=true MinValue=0 MaxValue=65535 MinSliderValue=0 MaxSliderValue=65535 MinDesiredValueWidth=75 Delta=0 UndeterminedString="Multiple Values" OnValueChanged=bound (bound)
          STextBlock Text="7690" (bound)
        [Fill=0.3] SHorizontalBox
          [Fill=0.5] SButton Text="Connect" OnClicked=bound (bound)
            [Padding=(4, 2, 4, 2)] STextBlock Text="Connect"
)";
	EXPECT_EQ(standin::describe_tree(*Panel), Expected);
	EXPECT_TRUE(standin::is_effectively_enabled(*standin::find_first(Panel.ToSharedRef(), "SButton")));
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
