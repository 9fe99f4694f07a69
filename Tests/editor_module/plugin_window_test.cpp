// The kelvimo window: its widget tree, the port field bound to the module object, and Connect.

#include "editor_module_fixture.h"

#include "Logging/LogMacros.h"
#include "Widgets/Docking/SDockTab.h"

namespace kelvimo_tests
{
	namespace
	{
		// This string has to match the spelling the widget tree uses for the type, the one the
		// expected tree below also shows, or find_first gives no widget.
		const char* const NumericType = "SNumericEntryBox<uint16>";

		// The field is looked up again on each call, so after a reopening the caller gets the
		// widget of the tab it passes in. EXPECT_TRUE is used because the ASSERT macros need a
		// void function, and this one returns a value.
		TSharedRef<SWidget> PortField(const TSharedPtr<SDockTab>& Tab)
		{
			const TSharedPtr<SWidget> Field = standin::find_first(Tab->GetContent(), NumericType);
			EXPECT_TRUE(Field.IsValid());
			return Field.ToSharedRef();
		}

		// Taking the first SButton is enough while Connect is the one button in the window. A
		// second button placed before it in the tree would be found instead.
		TSharedRef<SWidget> ConnectButton(const TSharedPtr<SDockTab>& Tab)
		{
			const TSharedPtr<SWidget> Button = standin::find_first(Tab->GetContent(), "SButton");
			EXPECT_TRUE(Button.IsValid());
			return Button.ToSharedRef();
		}

		// Counts the lines a Connect click should write; category, verbosity and text must all
		// match. The backslash in the text keeps the last two question marks and the exclamation
		// mark from being read as a trigraph, and leaves the string itself unchanged.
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
		// The order matters: the editor runs before the module loads, and the menus are ready
		// before the window is opened through its entry. A failed ASSERT here makes GoogleTest
		// skip the test body, so the tests can use Window without checking it first.
		virtual void SetUp() override
		{
			FEditorModuleTest::SetUp();
			StartEditor();
			ASSERT_NE(LoadEditorModule(), nullptr);
			MenusReady();
			Window = OpenWindowFromMenu();
			ASSERT_TRUE(Window.IsValid());
		}

		// Runs after a failed test too. The test's hold on the tab goes first, before the base
		// class takes the editor down, and the LogTemp level is put back because one test lowers
		// it and later tests count LogTemp lines.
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
		// What the window shows, as the editor's widget reflector would list it: slot layouts in
		// brackets, arguments that differ from the engine's defaults, "(bound)" for attributes bound to
		// a getter or a handler rather than set once. The placeholder text is fixed; the field, the
		// button's text and the trailing text are bound to the module object.
		const std::string Expected = R"(SDockTab TabRole=NomadTab
  SVerticalBox
    [Auto HAlign_Center VAlign_Center] STextBlock Text="Add ?? code to FkelvimoModule::OnSpawnPluginTab in kelvimo to override this window's contents"
    [Auto] SHorizontalBox
      [Auto VAlign_Center Padding=(10, 3, 10, 3)] STextBlock Text="Connect Port"
      [Auto] SNumericEntryBox<uint16> Value=7690 (bound) ShownText=7690 (bound) AllowSpin=true MinValue=0 MaxValue=65535 MinSliderValue=0 MaxSliderValue=65535 MinDesiredValueWidth=75 Delta=0 UndeterminedString="Multiple Values" OnValueChanged=bound (bound)
        STextBlock Text="7690" (bound)
      [Auto Padding=(10, 0, 0, 10)] SButton Text="Connect" (bound) OnClicked=bound (bound)
        [Padding=(4, 2, 4, 2)] STextBlock Text="Connect" (bound)
      [Auto] STextBlock Text="" (bound)
)";
		// The whole tree is compared as one string, so an added widget, a changed padding or a
		// lost binding fails here. A deliberate change to the window needs the same change in the
		// expected text.
		EXPECT_EQ(standin::describe_tree(*Window), Expected);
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
			// Names the typed value in a failure message, as the rows share the same two checks.
			SCOPED_TRACE(Row.Typed);
			ASSERT_TRUE(standin::type_into(*PortField(Window), Row.Typed));
			EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), Row.Stored);
		}
		// Dragging is a second way to change the value beside typing. The spin position is a
		// double, and 4242.0 has to read back as the whole number 4242.
		ASSERT_TRUE(standin::drag_to(*PortField(Window), 4242.0));
		EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), "4242");

		// Closing and reopening builds a new tab, so 4242 can come back only from something that
		// outlives the widgets, which is the module object the field is bound to.
		ASSERT_TRUE(standin::close_tab(FTabId(TEXT("kelvimo"))));
		Window = OpenWindowFromMenu();
		ASSERT_TRUE(Window.IsValid());
		EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), "4242") << "the last value entered";
	}

	TEST_F(FPluginWindowTest, AFreshModuleObjectStartsAt7690Again)
	{
		ASSERT_TRUE(standin::type_into(*PortField(Window), "9000"));
		// The test lets go of the tab before the unload, so that it does not itself keep alive
		// widgets bound to the module object that is about to go.
		Window.Reset();
		UnloadEditorModule();

		ASSERT_NE(LoadEditorModule(), nullptr);
		// MenusReady is not called a second time: the entry of the reloaded module has to be
		// reachable without it.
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
			// Cleared for each click, so both rounds expect exactly one line; without it the
			// second round would count two.
			ClearLog();
			const FReply Reply = standin::click(*ConnectButton(Window));
			EXPECT_TRUE(Reply.IsEventHandled());
			EXPECT_EQ(CountClickLines(LogLines()), 1);
			// The total is checked as well as the matching lines, so an extra line of another
			// category or text also fails.
			EXPECT_EQ(LogLines().size(), 1u);
		}
		// The port typed before the clicks is still there and no second tab has opened: the click
		// has no effect beyond its log line.
		EXPECT_EQ(standin::argument_value(*PortField(Window), "Value"), "1234");
		EXPECT_EQ(standin::live_tabs().size(), 1u);
	}

	TEST_F(FPluginWindowTest, ConnectWritesNothingWhenLogTempIsBelowDisplay)
	{
		// Warning is a stricter level than Display, so the click's Display line is filtered out
		// while the click itself is still handled.
		ASSERT_TRUE(standin::set_log_verbosity(TEXT("LogTemp"), ELogVerbosity::Warning));
		ClearLog();
		EXPECT_TRUE(standin::click(*ConnectButton(Window)).IsEventHandled());
		EXPECT_EQ(CountClickLines(LogLines()), 0);

		// The same button logs again once the level is raised, which shows that the zero above
		// came from the level. The log needs no clearing in between, as the first click added no
		// matching line.
		ASSERT_TRUE(standin::set_log_verbosity(TEXT("LogTemp"), ELogVerbosity::Display));
		EXPECT_TRUE(standin::click(*ConnectButton(Window)).IsEventHandled());
		EXPECT_EQ(CountClickLines(LogLines()), 1);
	}
}
