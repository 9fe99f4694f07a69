// Script errors: each names the script line and the problem, the session goes on, and the exit
// status says that something went wrong.

#include "editor_run.h"

#include <gtest/gtest.h>

TEST(ScriptErrors, EachErrorNamesItsLineAndTheSessionGoesOn)
{
	const std::string Script =
		"# a comment line, then a blank one\n"
		"\n"
		"frobnicate now\n"                             // line 3
		"show nosuchtab\n"                             // line 4
		"choose LevelEditor.MainMenu.Window Nothing\n" // line 5
		"tabs extra\n"                                 // line 6
		"show \"unclosed\n"                            // line 7
		"livelink open \"No Such Source\"\n"           // line 8
		"echo the end\n";                              // line 9

	const FEditorRun Run = RunEditorScript(Script, "errors.session");

	EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
	struct FExpected
	{
		int Line;
		std::string Problem;
	};
	// Entries stand in script order because the loop below pairs them with the error lines by
	// index.
	const std::vector<FExpected> Expected = {
		{3, "unknown command \"frobnicate\""},
		{4, "no open tab or panel \"nosuchtab\""},
		{5, "no entry \"Nothing\""},
		{6, "usage: tabs"},
		{7, "a quote is not closed"},
		{8, "Live Link has no source type \"No Such Source\""},
	};
	const std::vector<std::string> Errors = Run.LinesWith(": error: ");
	// Equal sizes are asserted first, since the loop indexes Errors up to the size of Expected.
	ASSERT_EQ(Errors.size(), Expected.size()) << Run.Output;
	for (std::size_t Index = 0; Index < Expected.size(); ++Index)
	{
		SCOPED_TRACE(Expected[Index].Problem);
		// rfind with position 0 can match at the start alone, so a result of 0 means the line
		// begins with this path, line number and error mark.
		EXPECT_EQ(Errors[Index].rfind(ScratchFolder() + "/errors.session:" + std::to_string(Expected[Index].Line) + ": error: ", 0), 0u) << Errors[Index];
		EXPECT_NE(Errors[Index].find(Expected[Index].Problem), std::string::npos) << Errors[Index];
	}
	EXPECT_TRUE(Run.Contains("the end\n")) << Run.Output;
	EXPECT_TRUE(Run.Contains("Session finished with 6 errors.")) << Run.Output;
}

TEST(ScriptErrors, AnExpectationThatFailsIsAnError)
{
	const FEditorRun Run = RunEditorScript("echo hello world\nexpect \"hello world\"\nexpect \"goodbye\"\n", "expect.session");

	EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
	const std::vector<std::string> Errors = Run.LinesWith(": error: ");
	ASSERT_EQ(Errors.size(), 1u) << Run.Output;
	EXPECT_EQ(Errors[0], ScratchFolder() + "/expect.session:3: error: expected \"goodbye\" in the output of the previous action");
}

TEST(ScriptErrors, ProgramLevelProblemsStopWithStatusTwo)
{
	struct FCase
	{
		std::string Name;
		std::string Arguments;
		std::string Expected;
	};
	// These fail before any script line runs, so they go through RunEditor with raw arguments and
	// give status 2, apart from the 1 of a script error. The scratch folder serves as a plug-in
	// folder that holds no kelvimo.
	const std::vector<FCase> Cases = {
		{"missing script", "--script " + ScratchFolder() + "/absent.session", "cannot read the script"},
		{"unknown option", "--frobnicate", "unknown option --frobnicate"},
		{"no plug-in in the folder", "--plugins " + ScratchFolder() + " --script -", "no plug-in \"kelvimo\""},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const FEditorRun Run = RunEditor(Case.Arguments);
		EXPECT_EQ(Run.ExitStatus, 2) << Run.Output;
		EXPECT_TRUE(Run.Contains(Case.Expected)) << Run.Output;
	}
}

TEST(ScriptErrors, HelpListsTheCommands)
{
	const FEditorRun Run = RunEditorScript("help\nhelp livelink\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	// The loop variable is a std::string built from each literal, which lets the search text be
	// joined with + below.
	for (const std::string Command : {"menu", "choose", "tabs", "show", "type", "click", "close", "livelink menu", "livelink open", "livelink list",
			 "livelink save", "livelink load", "livelink remove-all", "compile", "log verbosity", "log show", "echo", "expect"})
	{
		SCOPED_TRACE(Command);
		// The spaces on both sides keep a command from matching inside a longer word. At least one
		// line is asked for, as the script prints help twice, the second time for livelink.
		EXPECT_GE(Run.LinesWith("  " + Command + " ").size(), 1u) << Run.Output;
	}
}
