// The command OpenPluginWindow, its context, and its Window-menu entry and toolbar button.

#include "editor_module_fixture.h"

#include "Framework/Commands/InputBindingManager.h"
#include "Framework/Commands/UICommandInfo.h"
#include "Internationalization/TextInspector.h"
#include "Widgets/Docking/SDockTab.h"

namespace kelvimo_tests
{
	namespace
	{
		// One place in the editor's menus where the command must show. Menu and Section are the
		// pair the lookups take, so a row stands for one entry in one section of one menu.
		struct FPlacement
		{
			const TCHAR* Menu;
			const TCHAR* Section;
			EMultiBlockType Type;
			// Picks how the entry is activated: pressed as a toolbar button when true, chosen as a
			// menu entry when false.
			bool bToolbar;
		};

		// The tests on looks, on opening the window and on removal after shutdown loop over these
		// rows, so a row added here is held to all three.
		const FPlacement Placements[] = {
			{TEXT("LevelEditor.MainMenu.Window"), TEXT("WindowLayout"), EMultiBlockType::MenuEntry, false},
			{TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"), TEXT("PluginTools"), EMultiBlockType::ToolBarButton, true},
		};

		// Compares namespace and key besides the shown string: a text made from a plain string
		// could read the same and still be lost to translation. A failed ASSERT leaves this helper
		// only, and the calling test goes on with its next check.
		void ExpectLocalized(const FText& Text, const char* Namespace, const char* Key, const char* Source)
		{
			EXPECT_EQ(standin::to_utf8(Text), Source);
			const TOptional<FString> FoundNamespace = FTextInspector::GetNamespace(Text);
			const TOptional<FString> FoundKey = FTextInspector::GetKey(Text);
			// Reading an unset optional is an error in itself, so both must be set before their
			// values are taken.
			ASSERT_TRUE(FoundNamespace.IsSet() && FoundKey.IsSet()) << Source;
			EXPECT_EQ(standin::to_utf8(FoundNamespace.GetValue()), Namespace);
			EXPECT_EQ(standin::to_utf8(FoundKey.GetValue()), Key);
		}
	}

	using FCommandsAndMenusTest = FEditorModuleTest;

	TEST_F(FCommandsAndMenusTest, ContextAndCommandAreRegisteredAsDeclared)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);

		const TSharedPtr<FBindingContext> Context = FInputBindingManager::Get().GetContextByName(TEXT("kelvimo"));
		ASSERT_TRUE(Context.IsValid());
		// No parent: the context stands on its own instead of extending another context's chords.
		EXPECT_EQ(Context->GetContextParent(), FName(NAME_None));
		EXPECT_EQ(Context->GetStyleSetName(), FName(TEXT("kelvimoStyle")));
		ExpectLocalized(Context->GetContextDesc(), "Contexts", "kelvimo", "kelvimo Plugin");

		const TSharedPtr<FUICommandInfo> Command = FInputBindingManager::Get().FindCommandInContext(TEXT("kelvimo"), TEXT("OpenPluginWindow"));
		ASSERT_TRUE(Command.IsValid());
		// The command's texts live in the module's namespace, not in "Contexts" as the context's
		// own description does; the tooltip's key is the label's key with _ToolTip added.
		ExpectLocalized(Command->GetLabel(), "FkelvimoModule", "OpenPluginWindow", "kelvimo");
		ExpectLocalized(Command->GetDescription(), "FkelvimoModule", "OpenPluginWindow_ToolTip", "Bring up kelvimo window");
		EXPECT_EQ(Command->GetUserInterfaceType(), EUserInterfaceActionType::Button);
		EXPECT_EQ(Command->GetIcon().GetStyleSetName(), FName(TEXT("kelvimoStyle")));
		EXPECT_EQ(Command->GetIcon().GetStyleName(), FName(TEXT("kelvimo.OpenPluginWindow")));
		EXPECT_FALSE(Command->GetDefaultChord(EMultipleKeyBindingIndex::Primary).IsValidChord()) << "no default key chord";
		EXPECT_FALSE(Command->GetDefaultChord(EMultipleKeyBindingIndex::Secondary).IsValidChord()) << "no alternate key chord";
		// The two checks above read the chords the command declares; this one reads the chord in
		// effect, which must be missing too.
		EXPECT_FALSE(Command->GetFirstValidChord()->IsValidChord());
	}

	TEST_F(FCommandsAndMenusTest, MenuEntryAndToolbarButtonShowTheCommand)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);
		MenusReady();

		for (const FPlacement& Place : Placements)
		{
			SCOPED_TRACE(standin::to_utf8(Place.Menu));
			const std::vector<standin::menu_section_view> Sections = standin::list_menu(Place.Menu);
			int32 Entries = 0;
			for (const standin::menu_section_view& Section : Sections)
			{
				// Adds up the entries of every section with this name: a missing section gives 0
				// and an entry registered twice gives 2, which the single lookup below could not
				// tell from 1.
				Entries += Section.name == FName(Place.Section) ? static_cast<int32>(Section.entries.size()) : 0;
			}
			EXPECT_EQ(Entries, 1) << "one entry in the section";

			standin::menu_entry_view Entry;
			ASSERT_TRUE(standin::find_menu_entry(Place.Menu, Place.Section, TEXT("OpenPluginWindow"), Entry));
			EXPECT_EQ(Entry.type, Place.Type);
			EXPECT_EQ(standin::to_utf8(Entry.label), "kelvimo");
			EXPECT_EQ(standin::to_utf8(Entry.tooltip), "Bring up kelvimo window");
			EXPECT_EQ(Entry.icon_style_set, FName(TEXT("kelvimoStyle")));
			EXPECT_EQ(Entry.icon_style, FName(TEXT("kelvimo.OpenPluginWindow")));
			EXPECT_TRUE(Entry.bIconResolves);
			EXPECT_EQ(Entry.command_name, FName(TEXT("OpenPluginWindow")));
			EXPECT_TRUE(Entry.bHasCommandList);
			// The owner must be the loaded module object. Shutdown removes menu entries by owner,
			// so an entry registered under another one would stay behind.
			EXPECT_EQ(Entry.owner, FToolMenuOwner(FModuleManager::Get().GetModule(TEXT("kelvimo"))));
		}
	}

	TEST_F(FCommandsAndMenusTest, ChoosingEitherPlacementOpensTheWindow)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);
		MenusReady();

		for (const FPlacement& Place : Placements)
		{
			SCOPED_TRACE(standin::to_utf8(Place.Menu));
			// Checked in each pass, so that the window found further down was opened by this
			// placement and not left by the one before.
			ASSERT_FALSE(FindOpenWindow().IsValid());
			const standin::entry_activation Result = Place.bToolbar
				? standin::press_toolbar_button(Place.Menu, Place.Section, TEXT("OpenPluginWindow"))
				: standin::choose_menu_entry(Place.Menu, Place.Section, TEXT("OpenPluginWindow"));
			EXPECT_EQ(Result, standin::entry_activation::executed);
			const TSharedPtr<SDockTab> Window = FindOpenWindow();
			ASSERT_TRUE(Window.IsValid());
			EXPECT_EQ(Window->GetTabRole(), ETabRole::NomadTab);
			// Closing the tab sets up the next row, which starts by requiring that no window is
			// open.
			ASSERT_TRUE(standin::close_tab(FTabId(TEXT("kelvimo"))));
		}
	}

	TEST_F(FCommandsAndMenusTest, TabSpawnerIsNamedKelvimoAndHiddenFromTheWindowMenu)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);

		standin::tab_spawner_info Spawner;
		ASSERT_TRUE(standin::find_tab_spawner(TEXT("kelvimo"), Spawner));
		EXPECT_TRUE(Spawner.bNomad);
		EXPECT_FALSE(Spawner.bCanSpawnBound);
		// Hidden keeps the spawner from adding a menu item of its own; the window is reached
		// through the command's entries instead.
		EXPECT_EQ(Spawner.menu_type, ETabSpawnerMenuType::Hidden);
		ExpectLocalized(Spawner.display_name, "FkelvimoModule", "FkelvimoTabTitle", "kelvimo");
	}

	TEST_F(FCommandsAndMenusTest, AfterShutdownNoEntryButtonOrContextRemains)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);
		// The entries have to exist before the unload, or finding none afterwards would prove
		// nothing about shutdown.
		MenusReady();
		UnloadEditorModule();

		for (const FPlacement& Place : Placements)
		{
			SCOPED_TRACE(standin::to_utf8(Place.Menu));
			standin::menu_entry_view Entry;
			EXPECT_FALSE(standin::find_menu_entry(Place.Menu, Place.Section, TEXT("OpenPluginWindow"), Entry));
		}
		EXPECT_FALSE(FInputBindingManager::Get().GetContextByName(TEXT("kelvimo")).IsValid());
		EXPECT_FALSE(FInputBindingManager::Get().FindCommandInContext(TEXT("kelvimo"), TEXT("OpenPluginWindow")).IsValid());
		// Reads the whole list of registered contexts as well, so a context left there is noticed
		// even if the lookup by name no longer returns it.
		for (const FName& Context : standin::registered_command_contexts())
		{
			EXPECT_NE(Context, FName(TEXT("kelvimo")));
		}
	}
}
