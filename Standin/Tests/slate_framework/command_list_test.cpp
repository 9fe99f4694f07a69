/*
 * Checks how a command list ties a command to the delegates that run it, gate it and describe its
 * state. The fixture supplies one list, one command and delegates that work on its own counter and
 * flag, so a test maps the command, flips the flag if needed, and reads the counter to see what
 * ran. Further tests cover commands that are not mapped, mapping twice, the different forms of
 * MapAction, and lists appended to other lists.
 */
#include "framework_fixture.h"

#include "Framework/Commands/UICommandList.h"

#include <functional>
#include <vector>

namespace
{
	// Makes a command with no default chord, using Name both as its name and as its label. Two
	// calls with different names give unrelated commands, which the test of unmapped commands
	// relies on.
	TSharedRef<FUICommandInfo> MakeCommand(const TCHAR* Name)
	{
		TSharedPtr<FUICommandInfo> Command;
		// Commands normally come from UI_COMMAND; a bare context is enough to make one here.
		TSharedRef<FBindingContext> Context = MakeShared<FBindingContext>(TEXT("listctx"), FText::GetEmpty(), NAME_None, FName(TEXT("TestStyle")));
		// Command is filled in by this call; ToSharedRef below needs a valid pointer, so it must
		// come after.
		FUICommandInfo::MakeCommandInfo(Context, Command, Name, FText::FromString(Name), FText::GetEmpty(), FSlateIcon(),
			EUserInterfaceActionType::Button, FInputChord());
		return Command.ToSharedRef();
	}

	// gtest constructs the fixture, and with it these members, before SetUp resets the framework.
	// List and Command live on through the references held here.
	class CommandListTest : public FrameworkTest
	{
	protected:
		TSharedRef<FUICommandList> List = MakeShared<FUICommandList>();
		TSharedRef<FUICommandInfo> Command = MakeCommand(TEXT("Run"));
		int32 Runs = 0;
		bool bCanRun = true;

		// The delegate captures the fixture, so each action made here adds to the same Runs,
		// whichever list it is mapped in.
		FExecuteAction CountRun()
		{
			return FExecuteAction::CreateLambda([this]() {
				++Runs;
			});
		}

		// Reads bCanRun each time it is asked, so a test can change the answer after mapping.
		FCanExecuteAction AskCanRun()
		{
			return FCanExecuteAction::CreateLambda([this]() {
				return bCanRun;
			});
		}
	};
}

TEST_F(CommandListTest, MappedActionRunsThroughTheList)
{
	// An unbound FCanExecuteAction counts as permission, as the CanExecuteAction check below
	// shows.
	List->MapAction(Command, CountRun(), FCanExecuteAction(), EUIActionRepeatMode::RepeatDisabled);

	EXPECT_TRUE(List->IsActionMapped(Command));
	EXPECT_TRUE(List->CanExecuteAction(Command));
	EXPECT_TRUE(List->ExecuteAction(Command));
	EXPECT_EQ(Runs, 1);
	ASSERT_NE(List->GetActionForCommand(Command), nullptr);
	EXPECT_EQ(List->GetActionForCommand(Command)->RepeatMode, EUIActionRepeatMode::RepeatDisabled);
}

TEST_F(CommandListTest, CanExecuteGatesTryExecuteButNotExecute)
{
	List->MapAction(Command, CountRun(), AskCanRun());
	// Set after mapping, to show that the list asks the delegate anew and keeps no earlier answer.
	bCanRun = false;

	EXPECT_FALSE(List->CanExecuteAction(Command));
	EXPECT_FALSE(List->TryExecuteAction(Command));
	EXPECT_EQ(Runs, 0);

	// ExecuteAction leaves the check to its caller, as menus and key bindings do.
	EXPECT_TRUE(List->ExecuteAction(Command));
	EXPECT_EQ(Runs, 1);

	bCanRun = true;
	EXPECT_TRUE(List->TryExecuteAction(Command));
	EXPECT_EQ(Runs, 2);
}

TEST_F(CommandListTest, UnmappedCommandDoesNothing)
{
	const TSharedRef<FUICommandInfo> Other = MakeCommand(TEXT("Other"));
	List->MapAction(Command, CountRun());

	EXPECT_FALSE(List->IsActionMapped(Other));
	EXPECT_FALSE(List->CanExecuteAction(Other));
	EXPECT_FALSE(List->ExecuteAction(Other));
	// A failed lookup gives null, so callers must check the pointer before using it.
	EXPECT_EQ(List->GetActionForCommand(Other), nullptr);
	EXPECT_EQ(Runs, 0);

	List->UnmapAction(Command);
	EXPECT_FALSE(List->ExecuteAction(Command));
	EXPECT_EQ(Runs, 0);
}

TEST_F(CommandListTest, MappingAgainReplacesTheAction)
{
	int32 OtherRuns = 0;
	List->MapAction(Command, CountRun());
	// The second mapping takes the place of the first instead of adding to it: one execution
	// leaves Runs at 0 and OtherRuns at 1.
	List->MapAction(Command, FExecuteAction::CreateLambda([&OtherRuns]() {
		++OtherRuns;
	}));

	List->ExecuteAction(Command);
	EXPECT_EQ(Runs, 0);
	EXPECT_EQ(OtherRuns, 1);
}

// Runs one table through the overloads of MapAction. Each row maps the command in its own way and
// lists what the stored action must then answer, so a delegate dropped or swapped by an overload
// shows up in that row.
TEST_F(CommandListTest, EveryMapActionFormKeepsItsDelegates)
{
	const FIsActionChecked Checked = FIsActionChecked::CreateLambda([]() {
		return true;
	});
	const FGetActionCheckState Undetermined = FGetActionCheckState::CreateLambda([]() {
		return ECheckBoxState::Undetermined;
	});
	const FIsActionButtonVisible Hidden = FIsActionButtonVisible::CreateLambda([]() {
		return false;
	});

	struct FRow
	{
		const char* Form;
		// Makes the one MapAction call under test, on the list it is given.
		std::function<void(FUICommandList&, const TSharedRef<FUICommandInfo>&)> Map;
		ECheckBoxState CheckState;
		bool bVisible;
		EUIActionRepeatMode RepeatMode;
	};
	// Where a form leaves something out, the row expects the default: Unchecked without a check
	// delegate, visible without a visibility delegate, and RepeatDisabled without a repeat mode.
	// The first and last rows pass RepeatEnabled to show that the mode is kept.
	const std::vector<FRow> Rows = {
		{"execute", [&](FUICommandList& L, const TSharedRef<FUICommandInfo>& C) {
			 L.MapAction(C, CountRun(), EUIActionRepeatMode::RepeatEnabled);
		 },
			ECheckBoxState::Unchecked, true, EUIActionRepeatMode::RepeatEnabled},
		{"can execute", [&](FUICommandList& L, const TSharedRef<FUICommandInfo>& C) {
			 L.MapAction(C, CountRun(), AskCanRun());
		 },
			ECheckBoxState::Unchecked, true, EUIActionRepeatMode::RepeatDisabled},
		{"is checked", [&](FUICommandList& L, const TSharedRef<FUICommandInfo>& C) {
			 L.MapAction(C, CountRun(), AskCanRun(), Checked);
		 },
			ECheckBoxState::Checked, true, EUIActionRepeatMode::RepeatDisabled},
		{"check state", [&](FUICommandList& L, const TSharedRef<FUICommandInfo>& C) {
			 L.MapAction(C, CountRun(), AskCanRun(), Undetermined);
		 },
			ECheckBoxState::Undetermined, true, EUIActionRepeatMode::RepeatDisabled},
		{"is checked, visible", [&](FUICommandList& L, const TSharedRef<FUICommandInfo>& C) {
			 L.MapAction(C, CountRun(), AskCanRun(), Checked, Hidden);
		 },
			ECheckBoxState::Checked, false, EUIActionRepeatMode::RepeatDisabled},
		{"check state, visible", [&](FUICommandList& L, const TSharedRef<FUICommandInfo>& C) {
			 L.MapAction(C, CountRun(), AskCanRun(), Undetermined, Hidden, EUIActionRepeatMode::RepeatEnabled);
		 },
			ECheckBoxState::Undetermined, false, EUIActionRepeatMode::RepeatEnabled},
	};

	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Form);
		// A new list for each row, so that an action mapped by an earlier row cannot satisfy this
		// one.
		FUICommandList RowList;
		Row.Map(RowList, Command);
		const FUIAction* Action = RowList.GetActionForCommand(Command);
		ASSERT_NE(Action, nullptr);
		EXPECT_EQ(Action->GetCheckState(), Row.CheckState);
		EXPECT_EQ(Action->IsVisible(), Row.bVisible);
		EXPECT_EQ(Action->RepeatMode, Row.RepeatMode);
		// Runs keeps growing from row to row, so the check is on the difference.
		const int32 Before = Runs;
		EXPECT_TRUE(RowList.ExecuteAction(Command));
		EXPECT_EQ(Runs, Before + 1);
	}
}

TEST_F(CommandListTest, AppendedListsAreSearchedToo)
{
	TSharedRef<FUICommandList> Child = MakeShared<FUICommandList>();
	Child->MapAction(Command, CountRun());
	// The command is mapped only in Child; List has to find it by searching the appended list.
	List->Append(Child);

	EXPECT_TRUE(List->IsActionMapped(Command));
	EXPECT_TRUE(List->ExecuteAction(Command));
	EXPECT_EQ(Runs, 1);
}
