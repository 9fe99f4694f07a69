// The plug-in window reached as the user reaches it: the Window menu entry or the toolbar button,
// the port field, the Connect button and its log line.

#include "editor_run.h"

#include <gtest/gtest.h>

TEST(WindowSession, MenuEntryAndToolbarButtonShowTheCommand)
{
	const FEditorRun Run = RunEditorScript("menu LevelEditor.MainMenu.Window\nmenu LevelEditor.LevelEditorToolBar.PlayToolBar\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("Menu LevelEditor.MainMenu.Window\n  Section WindowLayout\n    menu entry \"kelvimo\"  tooltip \"Bring up kelvimo window\"  icon "
							 "kelvimoStyle/kelvimo.OpenPluginWindow"))
		<< Run.Output;
	EXPECT_TRUE(Run.Contains("Menu LevelEditor.LevelEditorToolBar.PlayToolBar\n  Section PluginTools\n    toolbar button \"kelvimo\"  tooltip \"Bring up kelvimo window\"  icon "
							 "kelvimoStyle/kelvimo.OpenPluginWindow"))
		<< Run.Output;
	// The expected texts above stop at the icon's name, so a "(missing)" mark printed after it
	// would get past them; it is ruled out here.
	EXPECT_FALSE(Run.Contains("(missing)")) << "the icon resolves in the plug-in's style set";
}

TEST(WindowSession, MenuListsTheMenusShownAndTellsOfOnesThatNeverShow)
{
	// The last two commands name the parent of the PlayToolBar menu, which the listing must not
	// show, so asking for it has to be answered with "no menu" and a failing status.
	const FEditorRun Run = RunEditorScript("menu\n"
										   "menu LevelEditor.LevelEditorToolBar\n"
										   "choose LevelEditor.LevelEditorToolBar Settings kelvimo\n");

	EXPECT_TRUE(Run.Contains("Menus the editor shows:\n")) << Run.Output;
	EXPECT_TRUE(Run.Contains("\n  LevelEditor.LevelEditorToolBar.PlayToolBar  (1 added)\n")) << Run.Output;
	EXPECT_TRUE(Run.Contains("\n  LevelEditor.MainMenu.Window  (1 added)\n")) << Run.Output;
	EXPECT_TRUE(Run.Contains("\n  MainFrame.MainMenu.Window\n")) << Run.Output;
	// The line breaks on both sides make this match a whole line. Without the last one it could
	// not be told from a longer name that starts the same way, though the PlayToolBar line would
	// still differ by its dot.
	EXPECT_FALSE(Run.Contains("\n  LevelEditor.LevelEditorToolBar\n")) << "UE5 has no single level editor toolbar\n"
																	   << Run.Output;
	EXPECT_TRUE(Run.Contains("no menu \"LevelEditor.LevelEditorToolBar\"")) << Run.Output;
	EXPECT_NE(Run.ExitStatus, 0) << "choosing in a menu nobody has is a script error";
}

TEST(WindowSession, EitherEntryOpensTheWindowWhosePortTheUserTypesAndConnectLogs)
{
	struct FCase
	{
		std::string Name;
		// The menu path may be followed directly by the entry, as for the Window menu, or by a
		// section and then the entry, as for the toolbar.
		std::string Choose;
	};
	const std::vector<FCase> Cases = {
		{"Window menu entry", "choose LevelEditor.MainMenu.Window kelvimo"},
		{"toolbar button", "choose LevelEditor.LevelEditorToolBar.PlayToolBar PluginTools kelvimo"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// The steps build on each other: the first show must come before the type to catch the
		// default port, the second click must follow the verbosity change, and the window is
		// closed before Case.Choose runs again so that the last show describes a reopened one.
		const FEditorRun Run = RunEditorScript(Case.Choose + "\n"
															 "tabs\n"
															 "show kelvimo\n"
															 "type kelvimo \"Connect Port\" 9000\n"
															 "click kelvimo Connect\n"
															 "log verbosity LogTemp Warning\n"
															 "click kelvimo Connect\n"
															 "close kelvimo\n"
															 "tabs\n" +
			Case.Choose + "\nshow kelvimo\n");

		EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
		EXPECT_TRUE(Run.Contains("A tab opened: kelvimo")) << Run.Output;
		EXPECT_TRUE(Run.Contains("Open tabs: 1\n  kelvimo")) << Run.Output;
		// This value comes from the show before the type; after it the field holds 9000, which is
		// what the last show must print.
		EXPECT_TRUE(Run.Contains("SNumericEntryBox<uint16> Value=7690")) << "the new window's port field shows 7690\n"
																		 << Run.Output;
		EXPECT_TRUE(Run.Contains("Connect Port")) << Run.Output;
		EXPECT_TRUE(Run.Contains("the field shows 9000")) << Run.Output;
		// One click at Display lets the line through; the second, with LogTemp at Warning, writes nothing.
		EXPECT_EQ(Run.Count("LogTemp: Display: Button Clicked??????\?!"), 1) << Run.Output;
		EXPECT_TRUE(Run.Contains("Closed the tab kelvimo\n")) << Run.Output;
		// The count goes from 1 in the first tabs to 0 in the second, which shows that close
		// removed the tab and that the second choose had to open it anew.
		EXPECT_TRUE(Run.Contains("Open tabs: 0")) << Run.Output;
		// The port lives in the module: the reopened window shows the last value typed.
		EXPECT_TRUE(Run.Contains("SNumericEntryBox<uint16> Value=9000")) << Run.Output;
	}
}
