// The small things a person at the prompt meets: quit everywhere, an exit status that follows how
// the session ended, names in any case and without quotes, suggestions on every "not found",
// paths as they were tried, and no exception's text.

#include "editor_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// The start and the end of a long line, so a failure does not print a megabyte.
	std::string Ends(const std::string& Line)
	{
		// Lines up to 200 characters stay whole. A line of over a million becomes 100 + 5 + 100 =
		// 205 characters, with the script name and the suggestion still readable at its two ends.
		return Line.size() <= 200 ? Line : Line.substr(0, 100) + " ... " + Line.substr(Line.size() - 100);
	}
}

// The same three lines are run as a script file, as a script from standard input and at the
// prompt. In each, quit must stop the session before the last line is reached and leave status 0.
TEST(Friction, QuitIsListedAndEndsEverySession)
{
	const FEditorRun Help = RunEditorScript("help\n");
	EXPECT_GE(Help.LinesWith("  quit ").size(), 1u) << Help.Output;

	const std::string Lines = "echo before\nquit\necho after\n";
	const std::string Input = WriteScratchFile("quit.txt", Lines);
	for (const std::string& Mode : {"--script " + WriteScratchFile("quit.session", Lines), std::string("--script -"), std::string("--interactive")})
	{
		SCOPED_TRACE(Mode);
		const FEditorRun Run = RunEditorWithInput(Mode, Input);
		EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
		EXPECT_TRUE(Run.Contains("before")) << Run.Output;
		EXPECT_FALSE(Run.Contains("after")) << Run.Output;
	}
}

// Both runs read the same input with one mistyped command. At the prompt the person has seen the
// error and quit ends the session normally, status 0; a script reports the failure to its caller
// with status 1.
TEST(Friction, AtThePromptAnErrorDoesNotDecideTheExitStatus)
{
	const std::string Input = WriteScratchFile("typo.txt", "tabz\ntabs\nquit\n");

	const FEditorRun Prompt = RunEditorWithInput("--interactive", Input);
	const FEditorRun Script = RunEditorWithInput("--script -", Input);

	EXPECT_EQ(Prompt.ExitStatus, 0) << Prompt.Output;
	EXPECT_TRUE(Prompt.Contains("unknown command \"tabz\" (did you mean \"tabs\"?)")) << Prompt.Output;
	EXPECT_EQ(Script.ExitStatus, 1) << Script.Output;
}

// The order of the lines matters: the panel must be open before a port is typed into it and
// Connect clicked, and the tab before it is shown. In the first line the two-word name ends the
// command and goes without quotes; where a field or a button follows it, the script quotes it.
TEST(Friction, NamesMatchWithoutCaseAndNeedNoQuotes)
{
	const FEditorRun Run = RunEditorScript("livelink open kelvimo source\n"
										   "type \"KELVIMO SOURCE\" port 9000\n"
										   "click \"kelvimo source\" CONNECT\n"
										   "livelink list\n"
										   "choose LevelEditor.MainMenu.Window KELVIMO\n"
										   "show KELVIMO\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("the creation panel is open as \"Kelvimo Source\"")) << Run.Output;
	EXPECT_TRUE(Run.Contains("Typed 9000 into")) << Run.Output;
	EXPECT_TRUE(Run.Contains("Live Link: added source")) << Run.Output;
	EXPECT_TRUE(Run.Contains("A tab opened: ")) << Run.Output;
}

TEST(Friction, EveryNotFoundSuggestsTheNearestNames)
{
	// The joint l_hipp is one letter away from l_hip, so the compile has a near name to suggest.
	const std::string Blueprint = WriteScratchFile("joint.json", "{ \"skeleton\": \"" + std::string(KELVIMO_SOURCE_DIR) + "/Examples/mannequin.gltf\", \"nodes\": [ { \"class\": \"KelvimoPose\", \"properties\": { \"bone_map\": { \"l_hipp\": \"thigh_l\" } } } ] }");
	struct FCase
	{
		std::string Line;
		std::string Expected;
	};
	// Some expected texts stop inside the brackets, as further names may follow the first
	// suggestion. The rows for "show kelvimoo" and "Kelvimo 769" check the not-found message
	// alone.
	const std::vector<FCase> Cases = {
		{"choose Window kelvimo", "no menu \"Window\" (did you mean \"LevelEditor.MainMenu.Window\""},
		{"choose LevelEditor.MainMenu.Window kelvimoo", "no entry \"kelvimoo\" in LevelEditor.MainMenu.Window (did you mean \"kelvimo\"?)"},
		{"livelink open \"Kelvimo Sauce\"", "Live Link has no source type \"Kelvimo Sauce\" (did you mean \"Kelvimo Source\"?)"},
		{"show kelvimoo", "no open tab or panel \"kelvimoo\""},
		{"tabz", "unknown command \"tabz\" (did you mean \"tabs\"?)"},
		{"help livelnik list", "no command \"livelnik list\" (did you mean \"livelink list\"?)"},
		{"livelink frame \"Kelvimo 769\"", "Live Link has no subject \"Kelvimo 769\""},
		{"compile " + Blueprint, "unknown joint \"l_hipp\" (did you mean \"l_hip\""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Line);
		// A new session for each row, so no tab, panel or source of an earlier row is there to be
		// found or suggested.
		const FEditorRun Run = RunEditorScript(Case.Line + "\n");
		const std::vector<std::string> Errors = Run.LinesWith(": error: ");
		ASSERT_EQ(Errors.size(), 1u) << Run.Output;
		EXPECT_NE(Errors[0].find(Case.Expected), std::string::npos) << Errors[0];
	}
}

TEST(Friction, AMegabyteOfUnknownCommandIsAnsweredAndTheSessionGoesOn)
{
	// What the search for nearest names costs on such a line is counted in the session's own tests.
	const std::string Megabyte(1 << 20, 'x');
	// The two lines differ in their last four letters alone: 1048576 times x has no near name and
	// gets the hint to try help, while the same with "tabs" at its end gets that command
	// suggested.
	const FEditorRun Run = RunEditorScript(Megabyte + "\n" + Megabyte + "tabs\necho still here\n", "long.session");

	EXPECT_EQ(Run.ExitStatus, 1);
	const std::vector<std::string> Errors = Run.LinesWith(": error: ");
	// Prints the size of the output and not the output, which holds the megabyte lines.
	ASSERT_EQ(Errors.size(), 2u) << Run.Output.size() << " bytes of output";
	// A plain comparison inside EXPECT_TRUE, since EXPECT_EQ would print both long strings on a
	// failure; Ends prints a short form.
	EXPECT_TRUE(Errors[0] == ScratchFolder() + "/long.session:1: error: unknown command \"" + Megabyte + "\" (try: help)") << Ends(Errors[0]);
	EXPECT_TRUE(Errors[1] == ScratchFolder() + "/long.session:2: error: unknown command \"" + Megabyte + "tabs\" (did you mean \"tabs\"?)") << Ends(Errors[1]);
	// The line breaks on both sides make this match a line of output by itself, and not the echo
	// command with the same words in it.
	EXPECT_TRUE(Run.Contains("\nstill here\n"));
}

TEST(Friction, ErrorsNameThePathsTriedAndNeverAnExceptionsText)
{
	struct FCase
	{
		std::string Line;
		std::string Expected;
	};
	// Relative names are expected under the scratch folder, where the script lies. On Linux
	// /dev/full can be opened but its writes fail with a full disk, so that row reaches the
	// failure of the write itself. The field number has 23 digits, more than a 64-bit integer
	// holds.
	const std::vector<FCase> Cases = {
		{"compile absent.json", ScratchFolder() + "/absent.json: no such file"},
		{"livelink load absent.json", "cannot load the preset " + ScratchFolder() + "/absent.json: there is no such file"},
		{"skeleton absent.bvh", "cannot read the model file " + ScratchFolder() + "/absent.bvh: there is no such file"},
		{"livelink save /dev/full", "the preset /dev/full was not saved: writing it failed: the disk is full"},
		{"type kelvimo 99999999999999999999999 5", "kelvimo: there is no entry field 99999999999999999999999"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Line);
		// The window is opened first so that the type row has a tab to look in and fails on the
		// field number; the other rows do not need it.
		const FEditorRun Run = RunEditorScript("choose LevelEditor.MainMenu.Window kelvimo\n" + Case.Line + "\n", "paths.session");
		const std::vector<std::string> Errors = Run.LinesWith(": error: ");
		ASSERT_EQ(Errors.size(), 1u) << Run.Output;
		EXPECT_NE(Errors[0].find(Case.Expected), std::string::npos) << Errors[0];
		// The standard library's number parser names itself, stoul, in its exception's text; a
		// number out of range must not let that through.
		EXPECT_EQ(Errors[0].find("stoul"), std::string::npos) << Errors[0];
		// Guards the /dev/full row: a save that failed while writing must not also report success.
		EXPECT_FALSE(Run.Contains("Saved a preset")) << Run.Output;
	}
}
