// Menus extended before (or without) their owner registering them, menus shown with their parents'
// sections, and the menus the level editor registers.

#include "framework_fixture.h"

#include "Framework/Commands/UIAction.h"
#include "ToolMenus.h"
#include "standin/level_editor_menus.h"
#include "standin/log_testing.h"

namespace
{
	// Starts the menu system but registers no menu, so each test decides whether a menu is
	// extended before, after or without its registration. Runs counts the actions of all entries
	// made by Extend together.
	class ToolMenusRegisterTest : public FrameworkTest
	{
	protected:
		void SetUp() override
		{
			FrameworkTest::SetUp();
			standin::tool_menus_startup();
		}

		// Adds a plain action entry under Owner, as a module extends a menu by name.
		void Extend(const FName Menu, const FName Section, const FName Entry)
		{
			// Entry and section are created under the address of the fixture's Owner, which is
			// what UnregisterOwner(&Owner) later matches. The entry's name doubles as its label,
			// and its action takes no command or command list.
			FToolMenuOwnerScoped OwnerScoped(&Owner);
			UToolMenus::Get()->ExtendMenu(Menu)->FindOrAddSection(Section).AddMenuEntry(
				Entry, FText::FromName(Entry), FText(), FSlateIcon(), FUIAction(FExecuteAction::CreateLambda([this]() {
					++Runs;
				})));
		}

		// Flattens the shown menu to one "Section/Entry" line per entry, in display order. A
		// section without entries adds no line, so tests that care about empty sections look at
		// the menu's Sections instead.
		static std::vector<std::string> Shown(const FName Menu)
		{
			std::vector<std::string> Lines;
			for (const standin::menu_section_view& Section : standin::list_menu(Menu))
			{
				for (const standin::menu_entry_view& Entry : Section.entries)
				{
					Lines.push_back(standin::to_utf8(Section.name.ToString()) + "/" + standin::to_utf8(Entry.name.ToString()));
				}
			}
			return Lines;
		}

		int Owner = 0;
		int32 Runs = 0;
	};
}

TEST_F(ToolMenusRegisterTest, ExtendedMenuShowsNothingUntilItsOwnerRegistersIt)
{
	const FName Menu(TEXT("Some.Toolbar"));
	// Extends the menu before anything registers it, which makes a placeholder that holds the
	// section and entry.
	Extend(Menu, "Tools", "Go");

	UToolMenu* Placeholder = UToolMenus::Get()->FindMenu(Menu);
	ASSERT_NE(Placeholder, nullptr) << "FindMenu returns the placeholder that ExtendMenu made";
	EXPECT_FALSE(UToolMenus::Get()->IsMenuRegistered(Menu));
	EXPECT_EQ(Placeholder->Sections.Num(), 1) << "the extension is kept";
	EXPECT_TRUE(standin::list_menu(Menu).empty());
	// The entry exists in the placeholder, but an unregistered menu shows nothing, so choosing it
	// reports not_found and Runs stays 0.
	EXPECT_EQ(standin::choose_menu_entry(Menu, "Tools", "Go"), standin::entry_activation::not_found);
	EXPECT_EQ(Runs, 0);

	// The same UToolMenu object is kept and takes the type given here. Pointers obtained while it
	// was a placeholder therefore stay valid, and the extension shows without being added again.
	UToolMenu* Registered = UToolMenus::Get()->RegisterMenu(Menu, NAME_None, EMultiBoxType::SlimHorizontalToolBar);

	EXPECT_EQ(Registered, Placeholder) << "registering takes over the placeholder";
	EXPECT_TRUE(Registered->IsRegistered());
	EXPECT_EQ(Registered->MenuType, EMultiBoxType::SlimHorizontalToolBar);
	EXPECT_EQ(Shown(Menu), std::vector<std::string>{"Tools/Go"});
	EXPECT_EQ(standin::choose_menu_entry(Menu, "Tools", "Go"), standin::entry_activation::executed);
	EXPECT_EQ(Runs, 1);
}

TEST_F(ToolMenusRegisterTest, ExtensionOfARegisteredMenuShowsAtOnce)
{
	const FName Menu(TEXT("Some.Menu"));
	// Registers first and extends second, the reverse of the test above; the shown result has to
	// be the same.
	UToolMenus::Get()->RegisterMenu(Menu);
	Extend(Menu, "Tools", "Go");
	EXPECT_EQ(Shown(Menu), std::vector<std::string>{"Tools/Go"});
}

TEST_F(ToolMenusRegisterTest, RegisteringTwiceWarnsAndKeepsTheMenu)
{
	const FName Menu(TEXT("Some.Menu"));
	UToolMenu* First = UToolMenus::Get()->RegisterMenu(Menu);
	Extend(Menu, "Tools", "Go");
	// Starts capturing after the first registration, so the message checked below can come only
	// from the second one.
	standin::FLogCapture Log;

	// Asks for a different type on purpose. The call returns the existing menu, which stays a Menu
	// and keeps its Tools section, so the arguments of a repeated registration are ignored.
	EXPECT_EQ(UToolMenus::Get()->RegisterMenu(Menu, NAME_None, EMultiBoxType::ToolBar), First);

	EXPECT_EQ(First->MenuType, EMultiBoxType::Menu);
	EXPECT_EQ(Shown(Menu), std::vector<std::string>{"Tools/Go"});
	EXPECT_TRUE(Log.Contains(TEXT("Menu already registered : Some.Menu")));
}

TEST_F(ToolMenusRegisterTest, MenuShowsItsParentsSectionsFirstWithItsOwnMergedByName)
{
	UToolMenus* Menus = UToolMenus::Get();
	UToolMenu* Parent = Menus->RegisterMenu("Frame.Window");
	// Layout and Empty fix the parent's section order. Empty gets no entry and so must not appear
	// in the shown lines.
	Parent->FindOrAddSection("Layout");
	Parent->FindOrAddSection("Empty");
	// The second argument names the parent, whose sections the child shows as well as its own.
	Menus->RegisterMenu("Level.Window", "Frame.Window");
	// The entries are added in the order A, B, C, but the child shows C, B, A. The parent's Layout
	// section comes first with C, the child's own Layout entry B is merged in after it, and the
	// child's section Mine follows last.
	Extend("Level.Window", "Mine", "A");
	Extend("Level.Window", "Layout", "B");
	Extend("Frame.Window", "Layout", "C");

	EXPECT_EQ(Shown("Level.Window"), (std::vector<std::string>{"Layout/C", "Layout/B", "Mine/A"}))
		<< "a section without entries is not drawn";
	EXPECT_EQ(Shown("Frame.Window"), std::vector<std::string>{"Layout/C"}) << "a parent does not show its children's entries";
	// An entry inherited from the parent can be chosen through the child's name, not just
	// displayed there.
	EXPECT_EQ(standin::choose_menu_entry("Level.Window", "Layout", "C"), standin::entry_activation::executed);
}

TEST_F(ToolMenusRegisterTest, ListOfMenusTellsRegisteredFromOnlyExtended)
{
	UToolMenus::Get()->RegisterMenu("Some.Menu");
	Extend("Nobody.Registers.This", "Tools", "Go");

	// Lists the extended menu too, although it shows nothing, so a name that no one registers can
	// be spotted. The two come back in the order in which they were made.
	const std::vector<standin::menu_summary> Menus = standin::list_menus();
	ASSERT_EQ(Menus.size(), 2u);
	EXPECT_EQ(Menus[0].name, FName(TEXT("Some.Menu")));
	EXPECT_TRUE(Menus[0].bRegistered);
	EXPECT_EQ(Menus[1].name, FName(TEXT("Nobody.Registers.This")));
	EXPECT_FALSE(Menus[1].bRegistered);
	EXPECT_EQ(Menus[1].own_entries, std::vector<FName>{FName(TEXT("Go"))});
}

// The level editor's menus: UE5's toolbars and main menu, not the single UE4 toolbar.
class LevelEditorMenusTest : public ToolMenusRegisterTest
{
protected:
	// The base SetUp has to run first because it starts the menu system that the level editor's
	// menus are registered in.
	void SetUp() override
	{
		ToolMenusRegisterTest::SetUp();
		standin::register_level_editor_menus();
	}
};

TEST_F(LevelEditorMenusTest, RegistersUE5sToolbarsAndMainMenuWithTheirSections)
{
	// One row describes a registered menu. A null Parent stands for no parent and is compared as
	// NAME_None; Sections lists the menu's own section names in order, without those it shows
	// through its parent.
	struct FExpected
	{
		const TCHAR* Menu;
		const TCHAR* Parent;
		EMultiBoxType Type;
		std::vector<const TCHAR*> Sections;
	};
	const FExpected Rows[] = {
		{TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {TEXT("Play")}},
		{TEXT("LevelEditor.LevelEditorToolBar.User"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {}},
		{TEXT("LevelEditor.LevelEditorToolBar.AssetsToolBar"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {TEXT("Content")}},
		{TEXT("LevelEditor.LevelEditorToolBar.ModesToolBar"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {TEXT("File"), TEXT("EditorModes")}},
		{TEXT("LevelEditor.LevelEditorToolBar.SettingsToolBar"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {TEXT("ProjectSettings")}},
		{TEXT("LevelEditor.MainMenu"), TEXT("MainFrame.MainMenu"), EMultiBoxType::MenuBar, {}},
		{TEXT("LevelEditor.MainMenu.Window"), TEXT("MainFrame.MainMenu.Window"), EMultiBoxType::Menu, {}},
		{TEXT("MainFrame.MainMenu.Window"), nullptr, EMultiBoxType::Menu, {TEXT("WindowLayout")}},
		{TEXT("LevelEditor.MainMenu.File"), TEXT("MainFrame.MainTabMenu.File"), EMultiBoxType::Menu, {}},
		{TEXT("LevelEditor.MainMenu.Tools"), TEXT("MainFrame.MainMenu.Tools"), EMultiBoxType::Menu, {}},
		{TEXT("LevelEditor.MainMenu.Help"), TEXT("MainFrame.MainMenu.Help"), EMultiBoxType::Menu, {}},
	};
	for (const FExpected& Row : Rows)
	{
		SCOPED_TRACE(standin::to_utf8(Row.Menu));
		// Stops the test here if the menu is not registered, since the pointer fetched next is
		// used without a null check.
		ASSERT_TRUE(UToolMenus::Get()->IsMenuRegistered(Row.Menu));
		const UToolMenu* Menu = UToolMenus::Get()->FindMenu(Row.Menu);
		EXPECT_EQ(Menu->MenuParent, Row.Parent ? FName(Row.Parent) : FName(NAME_None));
		EXPECT_EQ(Menu->MenuType, Row.Type);
		// Has to be an assertion that stops the test: the loop below indexes Row.Sections by the
		// menu's section count, and a longer menu would read past the end of the row.
		ASSERT_EQ(Menu->Sections.Num(), static_cast<int32>(Row.Sections.size()));
		for (int32 Index = 0; Index < Menu->Sections.Num(); ++Index)
		{
			EXPECT_EQ(Menu->Sections[Index].Name, FName(Row.Sections[Index]));
		}
	}
}

TEST_F(LevelEditorMenusTest, TheSingleUE4ToolbarIsNotRegisteredSoWhatExtendsItNeverShows)
{
	// The name is a prefix of registered ones such as LevelEditor.LevelEditorToolBar.PlayToolBar,
	// but a dotted name makes no link between menus. This extension just creates a placeholder,
	// and the button is not found.
	Extend("LevelEditor.LevelEditorToolBar", "Settings", "Go");
	EXPECT_FALSE(UToolMenus::Get()->IsMenuRegistered("LevelEditor.LevelEditorToolBar"));
	EXPECT_TRUE(standin::list_menu("LevelEditor.LevelEditorToolBar").empty());
	EXPECT_EQ(standin::press_toolbar_button("LevelEditor.LevelEditorToolBar", "Settings", "Go"), standin::entry_activation::not_found);
}

TEST_F(LevelEditorMenusTest, PluginToolsSectionIsMadeByThePlugInThatExtendsThePlayToolbar)
{
	const FName PlayToolBar(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"));
	// The level editor registers this toolbar with the section Play alone, so PluginTools must not
	// exist until an extension asks for it.
	EXPECT_EQ(UToolMenus::Get()->FindMenu(PlayToolBar)->FindSection("PluginTools"), nullptr);

	{
		// The inner braces end the owner scope before the checks. FindOrAddSection runs inside it,
		// so the new section is recorded under Owner as well as the button.
		FToolMenuOwnerScoped OwnerScoped(&Owner);
		UToolMenus::Get()->ExtendMenu(PlayToolBar)->FindOrAddSection("PluginTools").AddEntry(FToolMenuEntry::InitToolBarButton("Go", FUIAction(FExecuteAction::CreateLambda([this]() {
			++Runs;
		}))));
	}
	EXPECT_EQ(Shown(PlayToolBar), std::vector<std::string>{"PluginTools/Go"});
	EXPECT_EQ(standin::press_toolbar_button(PlayToolBar, "PluginTools", "Go"), standin::entry_activation::executed);

	// Removes the button, and with it PluginTools, which is then empty and was made under the same
	// owner. Play has no entries either, but it was not made under Owner and stays.
	UToolMenus::UnregisterOwner(&Owner);
	EXPECT_EQ(UToolMenus::Get()->FindMenu(PlayToolBar)->FindSection("PluginTools"), nullptr) << "the section goes with its maker";
	EXPECT_NE(UToolMenus::Get()->FindMenu(PlayToolBar)->FindSection("Play"), nullptr) << "the engine's own section stays";
}

TEST_F(LevelEditorMenusTest, WindowMenuShowsTheMainFramesLayoutSectionWithWhatAModuleAddsToIt)
{
	// WindowLayout is registered on the parent, MainFrame.MainMenu.Window, while this adds a
	// section of the same name to the child. The two are merged by name when shown, and since the
	// parent's has no entries, Mine is the one line.
	Extend("LevelEditor.MainMenu.Window", "WindowLayout", "Mine");
	EXPECT_EQ(Shown("LevelEditor.MainMenu.Window"), std::vector<std::string>{"WindowLayout/Mine"});
	EXPECT_EQ(standin::choose_menu_entry("LevelEditor.MainMenu.Window", "WindowLayout", "Mine"), standin::entry_activation::executed);
}
