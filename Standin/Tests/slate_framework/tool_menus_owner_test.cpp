/*
 * Checks how tool menu entries made from UI commands take their texts, run their actions and
 * belong to an owner. The fixture registers a style and a command set, maps one command to an
 * action, starts the menu system and registers two menus. Tests then add entries to both menus
 * under an owner's address and read them back through the standin views. Removal goes by that same
 * address, so entries have to be added while their owner is in scope. Opens and bCanOpen link the
 * mapped action to the test bodies.
 */
#include "framework_fixture.h"

#include "Brushes/SlateImageBrush.h"
#include "Framework/Commands/Commands.h"
#include "Framework/Commands/UICommandList.h"
#include "Styling/SlateStyle.h"
#include "Styling/SlateStyleRegistry.h"
#include "ToolMenus.h"

// UI_COMMAND builds its localized texts with this macro, so it must be defined before
// RegisterCommands and stay defined until after it.
#define LOCTEXT_NAMESPACE "FrameworkMenuTest"

namespace
{
	class FMenuCommands : public TCommands<FMenuCommands>
	{
	public:
		// The context name and the style set name together locate a command's icon: context
		// menuctx and command Open give the style key menuctx.Open, looked up in MenuStyle. SetUp
		// adds a brush under exactly that key.
		FMenuCommands()
			: TCommands<FMenuCommands>(TEXT("menuctx"), FText::FromString(TEXT("Menu context")), NAME_None, FName(TEXT("MenuStyle")))
		{
		}

		// UI_COMMAND names each command after its field, so renaming Open or Close also changes
		// the entry names and the icon key that the tests look up.
		virtual void RegisterCommands() override
		{
			UI_COMMAND(Open, "Open It", "Opens it", EUserInterfaceActionType::Button, FInputChord());
			UI_COMMAND(Close, "Close It", "Closes it", EUserInterfaceActionType::Button, FInputChord());
		}

		TSharedPtr<FUICommandInfo> Open;
		TSharedPtr<FUICommandInfo> Close;
	};

	const FName WindowMenu(TEXT("LevelEditor.MainMenu.Window"));
	const FName Toolbar(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"));

	class ToolMenusOwnerTest : public FrameworkTest
	{
	protected:
		void SetUp() override
		{
			FrameworkTest::SetUp();
			// The style set takes ownership of the brush, so nothing here deletes it. No brush is
			// set for Close, so a test that checks a resolving icon has to use Open.
			Style.Set("menuctx.Open", new FSlateVectorImageBrush(TEXT("/r/Open.svg"), FVector2f(20.0f, 20.0f)));
			FSlateStyleRegistry::RegisterSlateStyle(Style);
			// Must come before FMenuCommands::Get() below, which needs the registered instance.
			FMenuCommands::Register();
			// Only Open gets an action in this list. Close serves as a second, differently named
			// entry and is not chosen by the tests.
			List->MapAction(FMenuCommands::Get().Open, FExecuteAction::CreateLambda([this]() {
				++Opens;
			}),
				FCanExecuteAction::CreateLambda([this]() {
					return bCanOpen;
				}));
			// The menu system has to be up before the menus are registered through
			// UToolMenus::Get().
			standin::tool_menus_startup();
			// As their owner (the level editor) would; extensions of unregistered menus never show.
			UToolMenus::Get()->RegisterMenu(WindowMenu);
			UToolMenus::Get()->RegisterMenu(Toolbar, NAME_None, EMultiBoxType::SlimHorizontalToolBar);
		}

		void TearDown() override
		{
			// The commands go first, while what the base fixture set up is still there, in reverse
			// of the order in SetUp.
			FMenuCommands::Unregister();
			FrameworkTest::TearDown();
		}

		// Adds, under Owner, a Window-menu entry and a toolbar button for Command, as a module does.
		void AddEntriesAs(void* Owner, const TSharedPtr<FUICommandInfo>& Command)
		{
			// Makes Owner the current owner until the function returns, so that both entries, and
			// any section created on the way, are recorded as belonging to it.
			FToolMenuOwnerScoped OwnerScoped(Owner);
			UToolMenus::Get()->ExtendMenu(WindowMenu)->FindOrAddSection("WindowLayout").AddMenuEntryWithCommandList(Command, List);
			FToolMenuEntry& Button =
				UToolMenus::Get()->ExtendMenu(Toolbar)->FindOrAddSection("PluginTools").AddEntry(FToolMenuEntry::InitToolBarButton(Command));
			// InitToolBarButton was given only the command, so the list is added afterwards.
			// Button refers to the entry as stored in the section; setting the list on a copy
			// would leave the real button without an action.
			Button.SetCommandList(List);
		}

		FSlateStyleSet Style{TEXT("MenuStyle")};
		TSharedRef<FUICommandList> List = MakeShared<FUICommandList>();
		int32 Opens = 0;
		bool bCanOpen = true;
		// OwnerA and OwnerB matter only for their addresses, which serve as two distinct owner
		// keys; their values are never read.
		int OwnerA = 0;
		int OwnerB = 0;
	};
}

TEST_F(ToolMenusOwnerTest, EntriesShowTheCommandsOwnLabelTooltipAndIcon)
{
	AddEntriesAs(&OwnerA, FMenuCommands::Get().Open);

	// The menu entry and the toolbar button are built by different calls, so the same expectations
	// run on both, and SCOPED_TRACE names the menu that failed.
	for (const FName Menu : {WindowMenu, Toolbar})
	{
		SCOPED_TRACE(standin::to_utf8(Menu.ToString()));
		const std::vector<standin::menu_section_view> Sections = standin::list_menu(Menu);
		ASSERT_EQ(Sections.size(), 1u);
		ASSERT_EQ(Sections[0].entries.size(), 1u);
		const standin::menu_entry_view& Entry = Sections[0].entries[0];
		EXPECT_EQ(Entry.name, FName(TEXT("Open")));
		EXPECT_EQ(Entry.label.ToString(), TEXT("Open It"));
		EXPECT_EQ(Entry.tooltip.ToString(), TEXT("Opens it"));
		EXPECT_EQ(Entry.icon_style_set, FName(TEXT("MenuStyle")));
		EXPECT_EQ(Entry.icon_style, FName(TEXT("menuctx.Open")));
		EXPECT_TRUE(Entry.bIconResolves);
		EXPECT_TRUE(Entry.bHasCommandList);
		EXPECT_TRUE(Entry.owner == FToolMenuOwner(&OwnerA));
	}
	EXPECT_EQ(standin::list_menu(WindowMenu)[0].name, FName(TEXT("WindowLayout")));
	EXPECT_EQ(standin::list_menu(WindowMenu)[0].entries[0].type, EMultiBlockType::MenuEntry);
	EXPECT_EQ(standin::list_menu(Toolbar)[0].name, FName(TEXT("PluginTools")));
	EXPECT_EQ(standin::list_menu(Toolbar)[0].entries[0].type, EMultiBlockType::ToolBarButton);
}

TEST_F(ToolMenusOwnerTest, OverridesWinOverTheCommandsOwnTexts)
{
	// The last argument renames the entry, so the lookup below asks for Renamed, while
	// command_name still gives the command's own name, Open.
	UToolMenus::Get()->ExtendMenu(WindowMenu)->FindOrAddSection("WindowLayout").AddMenuEntryWithCommandList(FMenuCommands::Get().Open, List, FText::FromString(TEXT("Label override")), FText::FromString(TEXT("Tooltip override")), FSlateIcon(TEXT("OtherStyle"), TEXT("Other.Icon")), NAME_None, FName(TEXT("Renamed")));

	standin::menu_entry_view Entry;
	ASSERT_TRUE(standin::find_menu_entry(WindowMenu, "WindowLayout", "Renamed", Entry));
	EXPECT_EQ(Entry.label.ToString(), TEXT("Label override"));
	EXPECT_EQ(Entry.tooltip.ToString(), TEXT("Tooltip override"));
	EXPECT_EQ(Entry.icon_style_set, FName(TEXT("OtherStyle")));
	// The fixture registers no style set called OtherStyle, so the icon keeps its names but finds
	// no brush.
	EXPECT_FALSE(Entry.bIconResolves);
	EXPECT_EQ(Entry.command_name, FName(TEXT("Open")));
}

TEST_F(ToolMenusOwnerTest, UnregisterOwnerRemovesOnlyThatOwnersEntries)
{
	AddEntriesAs(&OwnerA, FMenuCommands::Get().Open);
	// Uses Close rather than Open because an entry of the same name would replace the one OwnerA
	// added, leaving nothing of OwnerA's to remove.
	AddEntriesAs(&OwnerB, FMenuCommands::Get().Close);
	// Adding entries is traced too, so the trace is emptied here to leave just the unregister call
	// for the comparison below.
	standin::clear_engine_calls();

	UToolMenus::UnregisterOwner(&OwnerA);

	for (const FName Menu : {WindowMenu, Toolbar})
	{
		SCOPED_TRACE(standin::to_utf8(Menu.ToString()));
		const std::vector<standin::menu_section_view> Sections = standin::list_menu(Menu);
		ASSERT_EQ(Sections.size(), 1u) << "the section stays while another owner's entry is in it";
		ASSERT_EQ(Sections[0].entries.size(), 1u);
		EXPECT_EQ(Sections[0].entries[0].name, FName(TEXT("Close")));
	}
	EXPECT_EQ(standin::engine_calls(), std::vector<std::string>{"UToolMenus::UnregisterOwner"});

	UToolMenus::UnregisterOwner(&OwnerB);
	for (const FName Menu : {WindowMenu, Toolbar})
	{
		// Passes both when the section is gone and when it remains without entries; the test that
		// follows settles which of these happens.
		for (const standin::menu_section_view& Section : standin::list_menu(Menu))
		{
			EXPECT_TRUE(Section.entries.empty());
		}
	}
}

TEST_F(ToolMenusOwnerTest, UnregisterOwnerRemovesTheSectionsItMadeOnceEmpty)
{
	// Made outside any owner scope, so this section belongs to no owner and unregistering OwnerA
	// must leave it, even though it is empty.
	UToolMenus::Get()->ExtendMenu(WindowMenu)->FindOrAddSection("Existing");
	AddEntriesAs(&OwnerA, FMenuCommands::Get().Open);

	UToolMenus::UnregisterOwner(&OwnerA);

	// Reads the stored sections directly because the shown view leaves out sections without
	// entries, so Existing would not appear there.
	const TArray<FToolMenuSection>& Sections = UToolMenus::Get()->FindMenu(WindowMenu)->Sections;
	ASSERT_EQ(Sections.Num(), 1) << "a section made by nobody in particular stays";
	EXPECT_EQ(Sections[0].Name, FName(TEXT("Existing")));
	EXPECT_TRUE(UToolMenus::Get()->FindMenu(Toolbar)->Sections.IsEmpty());
}

TEST_F(ToolMenusOwnerTest, EntryAddedUnderAnOwnerIsTraced)
{
	// Drops what SetUp traced, so the two additions are the whole list. A traced path reads
	// menu/section/entry.
	standin::clear_engine_calls();
	AddEntriesAs(&OwnerA, FMenuCommands::Get().Open);
	EXPECT_EQ(standin::engine_calls(), (std::vector<std::string>{
										   "FToolMenuSection::AddEntry(LevelEditor.MainMenu.Window/WindowLayout/Open)",
										   "FToolMenuSection::AddEntry(LevelEditor.LevelEditorToolBar.PlayToolBar/PluginTools/Open)",
									   }));
}

TEST_F(ToolMenusOwnerTest, ChoosingAnEntryRunsItsCommandWhenItCanExecute)
{
	AddEntriesAs(&OwnerA, FMenuCommands::Get().Open);

	EXPECT_EQ(standin::choose_menu_entry(WindowMenu, "WindowLayout", "Open"), standin::entry_activation::executed);
	EXPECT_EQ(standin::press_toolbar_button(Toolbar, "PluginTools", "Open"), standin::entry_activation::executed);
	// One run from the menu and one from the toolbar make 2, so both entries reach the same mapped
	// action.
	EXPECT_EQ(Opens, 2);

	// The entry was added while this was true, so the refusal shows that the command's condition
	// is checked when the entry is chosen. Opens staying at 2 shows that the action did not run.
	bCanOpen = false;
	EXPECT_EQ(standin::choose_menu_entry(WindowMenu, "WindowLayout", "Open"), standin::entry_activation::cannot_execute);
	EXPECT_EQ(Opens, 2);

	EXPECT_EQ(standin::choose_menu_entry(WindowMenu, "WindowLayout", "Missing"), standin::entry_activation::not_found);
}

TEST_F(ToolMenusOwnerTest, EntryOfTheSameNameReplacesTheEarlierOne)
{
	AddEntriesAs(&OwnerA, FMenuCommands::Get().Open);
	// Both entries take the name Open from the command and go into the same section, so the second
	// replaces the first, and its owner with it.
	AddEntriesAs(&OwnerB, FMenuCommands::Get().Open);

	const std::vector<standin::menu_section_view> Sections = standin::list_menu(WindowMenu);
	ASSERT_EQ(Sections[0].entries.size(), 1u);
	EXPECT_TRUE(Sections[0].entries[0].owner == FToolMenuOwner(&OwnerB));
}

using ToolMenusOwnerDeathTest = ToolMenusOwnerTest;

// GoogleTest runs suites whose name ends in DeathTest before the others, which is what the alias
// is for; the fixture itself is unchanged.
TEST_F(ToolMenusOwnerDeathTest, PoppingAnOwnerThatIsNotOnTopIsFatal)
{
	UToolMenus::Get()->PushOwner(&OwnerA);
	// The fatal call runs in a child process, so in this process OwnerA is still on top of the
	// stack and the matching pop below is both valid and needed. The second argument is a pattern
	// that the child's error output must match.
	EXPECT_DEATH(UToolMenus::Get()->PopOwner(&OwnerB), "PopOwner");
	UToolMenus::Get()->PopOwner(&OwnerA);
}

#undef LOCTEXT_NAMESPACE
