// The kelvimo window: its widget tree, the port field bound to the module object, and Connect.

#include "editor_module_fixture.h"

#include "Logging/LogMacros.h"
#include "Widgets/Docking/SDockTab.h"

namespace kelvimo_tests
{
	namespace
	{
		const char* const NumericType = "SNumericEntryBox<uint16>";

		// The widget at a path of slot indices below the tab's content.
		TSharedRef<SWidget> ChildAt(const TSharedRef<SWidget>& Root, std::initializer_list<size_t> Path, standin::slot_layout* OutLayout = nullptr)
		{
			TSharedRef<SWidget> Current = Root;
			for (size_t Index : Path)
			{
				const std::vector<standin::child_slot> Children = standin::children_of(*Current);
				if (Index >= Children.size())
				{
					ADD_FAILURE() << "no slot " << Index << " in " << standin::type_of(*Current);
					return Current;
				}
				if (OutLayout)
				{
					*OutLayout = Children[Index].layout;
				}
				Current = Children[Index].widget;
			}
			return Current;
		}

		TSharedRef<SWidget> PortField(const TSharedPtr<SDockTab>& Tab)
		{
			const TSharedPtr<SWidget> Field = standin::find_first(Tab->GetContent(), NumericType);
			EXPECT_TRUE(Field.IsValid());
			return Field.ToSharedRef();
		}

		TSharedRef<SWidget> ConnectButton(const TSharedPtr<SDockTab>& Tab)
		{
			const TSharedPtr<SWidget> Button = standin::find_first(Tab->GetContent(), "SButton");
			EXPECT_TRUE(Button.IsValid());
			return Button.ToSharedRef();
		}

		int32 CountClickLines(const std::vector<FLogLine>& Lines)
		{
			int32 Count = 0;
			for (const FLogLine& Line : Lines)
			{
				Count += Line.Category == "LogTemp" && Line.Verbosity == ELogVerbosity::Display && Line.Text == "Button Clicked??????\?!" ? 1 : 0;
			}
			return Count;
		}
	}

	class FPluginWindowTest : public FEditorModuleTest
	{
	protected:
		virtual void SetUp() override
		{
			FEditorModuleTest::SetUp();
			StartEditor();
			ASSERT_NE(LoadEditorModule(), nullptr);
			MenusReady();
			Window = OpenWindowFromMenu();
			ASSERT_TRUE(Window.IsValid());
		}

		virtual void TearDown() override
		{
			Window.Reset();
			standin::reset_log_verbosity(TEXT("LogTemp"));
			FEditorModuleTest::TearDown();
		}

		TSharedPtr<SDockTab> Window;
	};

	TEST_F(FPluginWindowTest, TreeIsAPlaceholderLineAboveOneRowOfControls)
	{
		SCOPED_TRACE(standin::describe_tree(*Window));
		EXPECT_EQ(Window->GetTabRole(), ETabRole::NomadTab);

		const TSharedRef<SWidget> Content = Window->GetContent();
		ASSERT_EQ(standin::type_of(*Content), "SVerticalBox");
		ASSERT_EQ(standin::children_of(*Content).size(), 2u);

		standin::slot_layout Layout;
		const TSharedRef<SWidget> Placeholder = ChildAt(Content, {0}, &Layout);
		EXPECT_EQ(standin::type_of(*Placeholder), "STextBlock");
		EXPECT_EQ(Layout.size, standin::size_rule::automatic);
		EXPECT_EQ(Layout.h_align, HAlign_Center);
		EXPECT_EQ(Layout.v_align, VAlign_Center);
		const std::optional<standin::widget_argument> PlaceholderText = standin::argument_of(*Placeholder, "Text");
		ASSERT_TRUE(PlaceholderText.has_value());
		EXPECT_EQ(PlaceholderText->value, "\"Add ?? code to FkelvimoModule::OnSpawnPluginTab in kelvimo to override this window's contents\"");
		EXPECT_FALSE(PlaceholderText->bound) << "a fixed text, not a binding";

		const TSharedRef<SWidget> Row = ChildAt(Content, {1}, &Layout);
		EXPECT_EQ(Layout.size, standin::size_rule::automatic);
		ASSERT_EQ(standin::type_of(*Row), "SHorizontalBox");
		ASSERT_EQ(standin::children_of(*Row).size(), 4u);

		const TSharedRef<SWidget> Label = ChildAt(Row, {0}, &Layout);
		EXPECT_EQ(standin::type_of(*Label), "STextBlock");
		EXPECT_EQ(standin::argument_value(*Label, "Text"), "\"Connect Port\"");
		EXPECT_EQ(Layout.size, standin::size_rule::automatic);
		EXPECT_EQ(Layout.v_align, VAlign_Center);
		EXPECT_EQ(Layout.padding, FMargin(10.0f, 3.0f, 10.0f, 3.0f));

		const TSharedRef<SWidget> Field = ChildAt(Row, {1}, &Layout);
		EXPECT_EQ(standin::type_of(*Field), NumericType);
		EXPECT_EQ(Layout.size, standin::size_rule::automatic);
		EXPECT_EQ(Layout.padding, FMargin(0.0f));
		const struct
		{
			const char* Name;
			const char* Value;
			bool bBound;
		} FieldArguments[] = {
			{"IsEnabled", "true", false},
			{"AllowSpin", "true", false},
			{"MinSliderValue", "0", false},
			{"MaxSliderValue", "65535", false},
			{"MinValue", "0", false},
			{"MaxValue", "65535", false},
			{"MinDesiredValueWidth", "75", false},
			{"Value", "7690", true},
			{"OnValueChanged", "bound", true},
			{"OnValueCommitted", "unbound", false},
		};
		for (const auto& Expected : FieldArguments)
		{
			SCOPED_TRACE(Expected.Name);
			const std::optional<standin::widget_argument> Argument = standin::argument_of(*Field, Expected.Name);
			ASSERT_TRUE(Argument.has_value());
			EXPECT_EQ(Argument->value, Expected.Value);
			EXPECT_EQ(Argument->bound, Expected.bBound);
		}

		const TSharedRef<SWidget> Button = ChildAt(Row, {2}, &Layout);
		EXPECT_EQ(standin::type_of(*Button), "SButton");
		EXPECT_EQ(Layout.size, standin::size_rule::automatic);
		EXPECT_EQ(Layout.padding, FMargin(10.0f, 0.0f, 0.0f, 10.0f));
		const std::optional<standin::widget_argument> ButtonText = standin::argument_of(*Button, "Text");
		ASSERT_TRUE(ButtonText.has_value());
		EXPECT_EQ(ButtonText->value, "\"Connect\"");
		EXPECT_TRUE(ButtonText->bound);

		const TSharedRef<SWidget> Trailing = ChildAt(Row, {3}, &Layout);
		EXPECT_EQ(standin::type_of(*Trailing), "STextBlock");
		EXPECT_EQ(Layout.size, standin::size_rule::automatic);
		const std::optional<standin::widget_argument> TrailingText = standin::argument_of(*Trailing, "Text");
		ASSERT_TRUE(TrailingText.has_value());
		EXPECT_EQ(TrailingText->value, "\"\"");
		EXPECT_TRUE(TrailingText->bound);
	}

	TEST_F(FPluginWindowTest, PortFieldEditsTheModulePortAndKeepsItAcrossReopening)
	{
		EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), "7690") << "first opening";

		// Every reported value is stored at once, the edges of the type included.
		const struct
		{
			const char* Typed;
			const char* Stored;
		} Rows[] = {{"12345", "12345"}, {"0", "0"}, {"65535", "65535"}, {"80", "80"}};
		for (const auto& Row : Rows)
		{
			SCOPED_TRACE(Row.Typed);
			ASSERT_TRUE(standin::type_into(*PortField(Window), Row.Typed));
			EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), Row.Stored);
		}
		ASSERT_TRUE(standin::drag_to(*PortField(Window), 4242.0));
		EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), "4242");

		ASSERT_TRUE(standin::close_tab(FTabId(TEXT("kelvimo"))));
		Window = OpenWindowFromMenu();
		ASSERT_TRUE(Window.IsValid());
		EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), "4242") << "the last value entered";
	}

	TEST_F(FPluginWindowTest, AFreshModuleObjectStartsAt7690Again)
	{
		ASSERT_TRUE(standin::type_into(*PortField(Window), "9000"));
		Window.Reset();
		UnloadEditorModule();

		ASSERT_NE(LoadEditorModule(), nullptr);
		Window = OpenWindowFromMenu();
		ASSERT_TRUE(Window.IsValid());
		EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), "7690");
	}

	TEST_F(FPluginWindowTest, EachConnectClickLogsOneDisplayLineAndChangesNothing)
	{
		ASSERT_TRUE(standin::type_into(*PortField(Window), "1234"));
		for (int32 Click = 1; Click <= 2; ++Click)
		{
			SCOPED_TRACE(Click);
			ClearLog();
			const FReply Reply = standin::click(*ConnectButton(Window));
			EXPECT_TRUE(Reply.IsEventHandled());
			EXPECT_EQ(CountClickLines(LogLines()), 1);
			EXPECT_EQ(LogLines().size(), 1u);
		}
		EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), "1234");
		EXPECT_EQ(standin::live_tabs().size(), 1u);
	}

	TEST_F(FPluginWindowTest, ConnectWritesNothingWhenLogTempIsBelowDisplay)
	{
		ASSERT_TRUE(standin::set_log_verbosity(TEXT("LogTemp"), ELogVerbosity::Warning));
		ClearLog();
		EXPECT_TRUE(standin::click(*ConnectButton(Window)).IsEventHandled());
		EXPECT_EQ(CountClickLines(LogLines()), 0);

		ASSERT_TRUE(standin::set_log_verbosity(TEXT("LogTemp"), ELogVerbosity::Display));
		EXPECT_TRUE(standin::click(*ConnectButton(Window)).IsEventHandled());
		EXPECT_EQ(CountClickLines(LogLines()), 1);
	}
}
