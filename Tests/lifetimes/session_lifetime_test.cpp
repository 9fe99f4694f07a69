// Headless editor sessions that end with the plug-in's module files unloaded with their code: a
// window held open, sources created and removed or left running, a creation panel left open. Any
// widget, delegate or source of the plug-in left behind would run in unmapped code and crash the
// exit (AddressSanitizer names it in the asan preset).

#include "editor_run.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	TEST(SessionLifetime, SessionsEndCleanlyWithTheModuleFilesUnloaded)
	{
		const struct
		{
			const char* Name;
			std::string Script;
		} Cases[] = {
			{"a window held open", "choose LevelEditor.MainMenu.Window kelvimo\n"
								   "type kelvimo \"Connect Port\" 9000\n"
								   "click kelvimo Connect\n"},
			{"a source created and removed", "livelink open \"Kelvimo Source\"\n"
											 "type \"Kelvimo Source\" Port 17695\n"
											 "click \"Kelvimo Source\" Connect\n"
											 "livelink remove-all\n"
											 "livelink list\n"},
			{"a creation panel left open", "livelink open \"Kelvimo Source\"\n"},
			{"all at once, a source still running", "choose LevelEditor.MainMenu.Window kelvimo\n"
													"livelink open \"Kelvimo Source\"\n"
													"type \"Kelvimo Source\" Port 17696\n"
													"click \"Kelvimo Source\" Connect\n"
													"livelink remove-all\n"
													"livelink open \"Kelvimo Source\"\n"
													"type \"Kelvimo Source\" Port 17697\n"
													"click \"Kelvimo Source\" Connect\n"
													"livelink open \"Kelvimo Source\"\n"
													"tabs\n"},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			const FEditorRun Run = RunEditorScript(Case.Script);
			EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
			EXPECT_FALSE(Run.Contains("stayed loaded")) << Run.Output;
			EXPECT_FALSE(Run.Contains("AddressSanitizer")) << Run.Output;
			EXPECT_FALSE(Run.Contains("runtime error")) << Run.Output;
		}
	}
}
