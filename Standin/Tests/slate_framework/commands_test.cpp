/*
 * Checks the life of a command context: Register creates it and its commands, the input binding
 * manager keeps it alive, and Unregister takes it out again. A test context counts its
 * RegisterCommands calls in a static, which tells building the commands from finding them already
 * there. Register must come before Get, and nothing else may hold the context when Unregister
 * runs; the death tests check both rules. The remaining tests cover the texts, icon and chords
 * that UI_COMMAND derives, and the calls that are traced.
 */
#include "framework_fixture.h"

#include "Framework/Commands/Commands.h"
#include "Framework/Commands/InputBindingManager.h"
#include "Internationalization/Text.h"

// UI_COMMAND puts its labels and tooltips in this namespace, so it has to be defined before
// RegisterCommands; a test below reads it back from the label.
#define LOCTEXT_NAMESPACE "FrameworkTestCommands"

namespace
{
	class FTestCommands : public TCommands<FTestCommands>
	{
	public:
		FTestCommands()
			: TCommands<FTestCommands>(TEXT("testctx"), NSLOCTEXT("Contexts", "testctx", "Test Context"), NAME_None, FName(TEXT("TestStyle")))
		{
		}

		virtual void RegisterCommands() override
		{
			// Counted on entry, so the number shows how often Register really built the commands.
			++RegisterCommandsCalls;
			// The member's name becomes the command name and the text key, with "_ToolTip" added
			// for the description. Renaming the member therefore changes the keys and the icon
			// name, "testctx.DoThing".
			UI_COMMAND(DoThing, "Do Thing", "Does the thing", EUserInterfaceActionType::Button, FInputChord());
			UI_COMMAND(Toggle, "Toggle", "Toggles", EUserInterfaceActionType::ToggleButton, FInputChord(EKeys::K, EModifierKey::Control));
		}

		TSharedPtr<FUICommandInfo> DoThing;
		TSharedPtr<FUICommandInfo> Toggle;
		// Static so that it outlasts the instance: a test can still read it after Unregister or
		// compare it across two registrations.
		static int RegisterCommandsCalls;
	};
	int FTestCommands::RegisterCommandsCalls = 0;

	// What a reloaded module sees: the template's instance is fresh while the input binding manager
	// still holds the context made before.
	struct FReloadedTestCommands : public FTestCommands
	{
		// Clears only the template's own pointer, which does not keep the context alive. The
		// context and its commands stay in the input binding manager, ready to be adopted.
		static void ForgetInstance()
		{
			Instance.Reset();
		}
	};

	// Creates no commands, so nothing makes the input binding manager take a reference to it.
	class FNoCommands : public TCommands<FNoCommands>
	{
	public:
		FNoCommands()
			: TCommands<FNoCommands>(TEXT("emptyctx"), FText::FromString(TEXT("Empty")), NAME_None, FName(TEXT("TestStyle")))
		{
		}

		virtual void RegisterCommands() override
		{
		}
	};

	class CommandsTest : public FrameworkTest
	{
	protected:
		void SetUp() override
		{
			FrameworkTest::SetUp();
			// The framework reset knows nothing of this static, so it is cleared here; otherwise
			// counts would carry over from test to test.
			FTestCommands::RegisterCommandsCalls = 0;
		}

		void TearDown() override
		{
			// Comes before the base class resets the framework. Tests that have already
			// unregistered, or never registered, can still pass through here, as a repeated
			// Unregister does nothing.
			FTestCommands::Unregister();
			FrameworkTest::TearDown();
		}
	};
}

TEST_F(CommandsTest, RegisterTwiceRegistersOnce)
{
	FTestCommands::Register();
	const FTestCommands* First = &FTestCommands::Get();
	FTestCommands::Register();

	EXPECT_EQ(FTestCommands::RegisterCommandsCalls, 1);
	EXPECT_EQ(&FTestCommands::Get(), First);
	EXPECT_TRUE(FTestCommands::IsRegistered());
	// The manager holds the very object that Get returns, seen through its base class.
	EXPECT_EQ(FInputBindingManager::Get().GetContextByName(TEXT("testctx")).Get(), static_cast<const FBindingContext*>(First));
}

TEST_F(CommandsTest, CommandTakesLabelTooltipIconAndChordsFromUiCommand)
{
	FTestCommands::Register();
	const TSharedPtr<FUICommandInfo> Command = FTestCommands::Get().DoThing;
	ASSERT_TRUE(Command.IsValid());

	EXPECT_EQ(Command->GetCommandName(), FName(TEXT("DoThing")));
	EXPECT_EQ(Command->GetBindingContext(), FName(TEXT("testctx")));
	EXPECT_EQ(Command->GetLabel().ToString(), TEXT("Do Thing"));
	EXPECT_EQ(FTextInspector::GetNamespace(Command->GetLabel()).Get(FString()), TEXT("FrameworkTestCommands"));
	EXPECT_EQ(FTextInspector::GetKey(Command->GetLabel()).Get(FString()), TEXT("DoThing"));
	EXPECT_EQ(Command->GetDescription().ToString(), TEXT("Does the thing"));
	EXPECT_EQ(FTextInspector::GetKey(Command->GetDescription()).Get(FString()), TEXT("DoThing_ToolTip"));
	EXPECT_EQ(Command->GetIcon().GetStyleSetName(), FName(TEXT("TestStyle")));
	// The style name is the context name, a dot and the command name; the style set comes from the
	// last constructor argument of the context.
	EXPECT_EQ(Command->GetIcon().GetStyleName().ToString(), TEXT("testctx.DoThing"));
	EXPECT_EQ(Command->GetUserInterfaceType(), EUserInterfaceActionType::Button);
	// An empty FInputChord leaves both binding slots without a valid chord, while Toggle below has
	// Ctrl+K as its primary one.
	EXPECT_FALSE(Command->GetDefaultChord(EMultipleKeyBindingIndex::Primary).IsValidChord());
	EXPECT_FALSE(Command->GetDefaultChord(EMultipleKeyBindingIndex::Secondary).IsValidChord());

	const TSharedPtr<FUICommandInfo> Toggle = FTestCommands::Get().Toggle;
	EXPECT_TRUE(Toggle->GetDefaultChord(EMultipleKeyBindingIndex::Primary).IsValidChord());
	EXPECT_TRUE(Toggle->GetDefaultChord(EMultipleKeyBindingIndex::Primary).NeedsControl());

	EXPECT_EQ(FInputBindingManager::Get().FindCommandInContext(TEXT("testctx"), TEXT("DoThing")), Command);
}

TEST_F(CommandsTest, UnregisterRemovesTheContextAndIsSafeTwice)
{
	FTestCommands::Register();
	FTestCommands::Unregister();

	EXPECT_FALSE(FTestCommands::IsRegistered());
	EXPECT_FALSE(FInputBindingManager::Get().GetContextByName(TEXT("testctx")).IsValid());
	EXPECT_FALSE(FInputBindingManager::Get().FindCommandInContext(TEXT("testctx"), TEXT("DoThing")).IsValid());

	FTestCommands::Unregister();
	EXPECT_FALSE(FTestCommands::IsRegistered());

	// A fresh Register after Unregister builds the commands again.
	FTestCommands::Register();
	// One call from the first Register and one from this: after Unregister there is no context
	// left to adopt.
	EXPECT_EQ(FTestCommands::RegisterCommandsCalls, 2);
}

TEST_F(CommandsTest, RegisterAdoptsAContextOfTheSameNameWithoutMakingCommands)
{
	FTestCommands::Register();
	const FBindingContext* Original = &FTestCommands::GetContext();
	const TSharedPtr<FUICommandInfo> OriginalCommand = FTestCommands::Get().DoThing;
	// From here the template has no instance while the manager still has the context, so the next
	// Register takes the adopting path.
	FReloadedTestCommands::ForgetInstance();
	ASSERT_FALSE(FTestCommands::IsRegistered());

	FTestCommands::Register();

	EXPECT_EQ(FTestCommands::RegisterCommandsCalls, 1) << "the adopted context keeps its commands";
	EXPECT_TRUE(FTestCommands::IsRegistered());
	EXPECT_EQ(&FTestCommands::GetContext(), Original);
	// The same command object as before, so pointers taken before the reload still match.
	EXPECT_EQ(FTestCommands::Get().DoThing, OriginalCommand);

	FTestCommands::Unregister();
	EXPECT_FALSE(FInputBindingManager::Get().GetContextByName(TEXT("testctx")).IsValid());
}

TEST_F(CommandsTest, AContextWithoutCommandsDoesNotStayRegistered)
{
	// The input binding manager holds the only strong reference, taken with the first command.
	FNoCommands::Register();
	// With no command to make the manager hold it, the context is gone once Register returns.
	EXPECT_FALSE(FNoCommands::IsRegistered());
	EXPECT_FALSE(FInputBindingManager::Get().GetContextByName(TEXT("emptyctx")).IsValid());
}

TEST_F(CommandsTest, RegisterAndUnregisterAreTraced)
{
	FTestCommands::Register();
	FTestCommands::Register();
	FTestCommands::Unregister();
	FTestCommands::Unregister();

	// Four calls leave two entries: the second Register and the second Unregister had nothing to
	// do and are not traced.
	EXPECT_EQ(standin::engine_calls(), (std::vector<std::string>{
										   "TCommands::Register(testctx)",
										   "TCommands::Unregister(testctx)",
									   }));
}

using CommandsDeathTest = CommandsTest;

TEST_F(CommandsDeathTest, GetBeforeRegisterIsFatal)
{
	EXPECT_DEATH(FTestCommands::Get(), "not registered");
}

TEST_F(CommandsDeathTest, UnregisterWhileSomethingElseHoldsTheContextIsFatal)
{
	FTestCommands::Register();
	// The statement runs in a child process, so the context stays registered in this one and
	// TearDown removes it. Extra is a second strong reference, which trips the check that
	// Unregister holds the last one.
	EXPECT_DEATH(
		{
			TSharedRef<const FBindingContext> Extra = FTestCommands::Get().AsShared();
			FTestCommands::Unregister();
		},
		"IsUnique");
}

TEST_F(CommandsDeathTest, ContextWithoutStyleSetNameIsFatal)
{
	// The style set name is the last argument; the parent context before it may be NAME_None, as
	// the contexts above show.
	EXPECT_DEATH(FBindingContext(TEXT("nostyle"), FText::GetEmpty(), NAME_None, NAME_None), "IsNone");
}

#undef LOCTEXT_NAMESPACE
