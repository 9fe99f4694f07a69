// The road of one source through Live Link: the add-source menu, the creation panel, Connect, the
// source list, and a preset saved and loaded again (which brings the source back on 7690).

#include "editor_run.h"

#include <gtest/gtest.h>

TEST(LiveLinkSession, AddSourceMenuListsTheKelvimoSourceType)
{
	const FEditorRun Run = RunEditorScript("livelink menu\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	// The whole row is matched as one string, so a change to the label, the sub-panel mark, the
	// tooltip or the class path, or to the spacing between them, fails here.
	EXPECT_TRUE(Run.Contains("  \"Kelvimo Source\"  [sub-panel]  tooltip: \"Creates a connection to a Kelvimo Source\"  class: /Script/kelvimo.KelvimoSourceFactory"))
		<< Run.Output;
}

TEST(LiveLinkSession, PanelConnectAddsASourceWithTheFixedConnectionString)
{
	const FEditorRun Run = RunEditorScript("livelink open \"Kelvimo Source\"\n"
										   "type \"Kelvimo Source\" Port 17691\n"
										   "click \"Kelvimo Source\" Connect\n"
										   "livelink list\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	// The search covers the output of the whole session, so it finds the value the panel showed on
	// opening even though the script types 17691 right afterwards.
	EXPECT_TRUE(Run.Contains("SNumericEntryBox<uint16> Value=7690")) << "a new panel shows 7690\n"
																	 << Run.Output;
	EXPECT_TRUE(Run.Contains("Live Link: added source Kelvimo with connection string Name=\"kelvimo\"")) << Run.Output;
	// The list prints one row per source, so the number of matching lines is the number of
	// sources. The size is asserted because a failed ASSERT leaves the test before Listed[0] could
	// index an empty vector.
	const std::vector<std::string> Listed = Run.LinesWith("| connection string: ");
	ASSERT_EQ(Listed.size(), 1u) << Run.Output;
	// The typed port shows up in the machine column, while the connection string carries the name
	// alone. A preset stores that string, which is why the round trip below cannot bring the port
	// back.
	EXPECT_NE(Listed[0].find("machine 0.0.0.0:17691"), std::string::npos) << Listed[0];
	EXPECT_NE(Listed[0].find("connection string: Name=\"kelvimo\""), std::string::npos) << Listed[0];
}

TEST(LiveLinkSession, PresetRoundTripBringsTheSourceBackOnTheDefaultPort)
{
	// The three lists are snapshots: one source on 17692, none after remove-all, and one again
	// after the load. The field is addressed here by its number, 1, where the test above uses its
	// label, Port.
	const FEditorRun Run = RunEditorScript("livelink open \"Kelvimo Source\"\n"
										   "type \"Kelvimo Source\" 1 17692\n"
										   "click \"Kelvimo Source\" Connect\n"
										   "livelink list\n"
										   "livelink save ${TMP}/preset.json\n"
										   "livelink remove-all\n"
										   "livelink list\n"
										   "livelink load ${TMP}/preset.json\n"
										   "livelink list\n");

	// The load logs warnings about the address, yet the status stays 0: a warning in the log is
	// not a script error.
	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("Saved a preset of 1 source:\n  factory /Script/kelvimo.KelvimoSourceFactory, connection string Name=\"kelvimo\"")) << Run.Output;
	EXPECT_TRUE(Run.Contains("Live Link: removed 1 source\n")) << Run.Output;
	EXPECT_TRUE(Run.Contains("Live Link sources: 0\n")) << Run.Output;
	// Re-created from a string that holds no endpoint: the two warnings, then port 7690.
	EXPECT_TRUE(Run.Contains("LogTemp: Warning: connect string:Name=\"kelvimo\"\n"
							 "LogTemp: Warning: use default address, failed to parse connection address\n"))
		<< Run.Output;
	const std::vector<std::string> Listed = Run.LinesWith("| connection string: ");
	// The rows of all three lists are collected in script order, 1 + 0 + 1 = 2, so Listed[0] is
	// the source before saving and Listed[1] the one the preset made.
	ASSERT_EQ(Listed.size(), 2u) << Run.Output;
	EXPECT_NE(Listed[0].find("machine 0.0.0.0:17692"), std::string::npos) << Listed[0];
	EXPECT_NE(Listed[1].find("machine 0.0.0.0:7690"), std::string::npos) << Listed[1];
	EXPECT_NE(Listed[1].find("connection string: Name=\"kelvimo\""), std::string::npos) << Listed[1];
}

TEST(LiveLinkSession, BadPresetFilesAreErrorsThatLeaveTheSourcesAlone)
{
	struct FCase
	{
		std::string Name;
		std::string Content;
		std::string Expected;
	};
	const std::vector<FCase> Cases = {
		{"bad JSON", "{ \"sources\": [", "bad JSON"},
		{"no sources list", "{}", "a preset is an object with a \"sources\" list"},
		{"unknown factory", "{ \"sources\": [ { \"factory\": \"/Script/nowhere.NoFactory\", \"connection_string\": \"x\" } ] }",
			"no source factory class \"/Script/nowhere.NoFactory\""},
		// The engine's strings end at a NUL: the source would be made, and saved back, from what
		// comes before it ("Name=...", the default port) instead of the whole string.
		{"NUL inside a connection string",
			"{ \"sources\": [ { \"factory\": \"/Script/kelvimo.KelvimoSourceFactory\", \"connection_string\": \"Name=\\\"kelvimo\\\"\\u0000127.0.0.1:17694\" } ] }",
			"source 1's connection string holds a NUL character"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Each case overwrites the same scratch file, so it has to be written before the run of
		// its own iteration.
		const std::string Preset = WriteScratchFile("bad_preset.json", Case.Content);
		const FEditorRun Run = RunEditorScript("livelink open \"Kelvimo Source\"\n"
											   "type \"Kelvimo Source\" 1 17693\n"
											   "click \"Kelvimo Source\" Connect\n"
											   "livelink load " +
				Preset + "\nlivelink list\n",
			"preset.session");

		EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
		const std::vector<std::string> Errors = Run.LinesWith("preset.session:4: error: ");
		ASSERT_EQ(Errors.size(), 1u) << Run.Output;
		EXPECT_NE(Errors[0].find(Case.Expected), std::string::npos) << Errors[0];
		EXPECT_TRUE(Run.Contains("machine 0.0.0.0:17693")) << "the source is still there\n"
														   << Run.Output;
	}
}

TEST(LiveLinkSession, SubjectsAndLatestFrameShowWhatTheSourceReceived)
{
	const std::string Clip = std::string(KELVIMO_SOURCE_DIR) + "/Examples/clips/cmu_01_01_jump.bvh";
	// Order matters: the source must be connected to 17712 before the clip is streamed to that
	// port, and each expect looks at the output of the action just before it. The subject takes
	// its name from the port, "Kelvimo 17712".
	const FEditorRun Run = RunEditorScript("livelink subjects\n"
										   "expect \"Live Link subjects: 0\"\n"
										   "livelink open \"Kelvimo Source\"\n"
										   "type \"Kelvimo Source\" Port 17712\n"
										   "click \"Kelvimo Source\" Connect\n"
										   "stream play \"" +
		Clip + "\" --to 17712 --seconds 0.5\n"
			   "livelink subjects\n"
			   "expect \"Live Link subjects: 1\"\n"
			   "livelink frame \"Kelvimo 17712\"\n"
			   "livelink frame Nobody\n");
	EXPECT_EQ(Run.ExitStatus, 1) << "only the frame of an unknown subject fails\n"
								 << Run.Output;
	// A failed expect would also be an error and also give status 1. Counting a single "error:"
	// shows that both expects held and that the unknown subject is the one failure.
	EXPECT_EQ(Run.Count("error:"), 1) << Run.Output;
	EXPECT_TRUE(Run.Contains("Live Link has no subject \"Nobody\"")) << Run.Output;

	// The leading spaces and the bar pick the row of the subjects table and pass over the "Kelvimo
	// 17712: frame" heading, which holds the same name.
	const std::vector<std::string> Rows = Run.LinesWith("  Kelvimo 17712 | ");
	ASSERT_EQ(Rows.size(), 1u) << Run.Output;
	EXPECT_EQ(Rows[0].find(" | 0 | "), std::string::npos) << "frames were received: " << Rows[0];
	EXPECT_NE(Rows[0].find(" fps | "), std::string::npos) << Rows[0];
	EXPECT_NE(Rows[0].find(" s ago"), std::string::npos) << Rows[0];

	// The 24 joints, each with its parent; exactly one (the pelvis) has none.
	EXPECT_TRUE(Run.Contains("Kelvimo 17712: frame ")) << Run.Output;
	EXPECT_EQ(Run.Count(" | parent "), 24) << Run.Output;
	// This text also matches the broader search above, so the 24 parents are 23 named ones and one
	// "-".
	EXPECT_EQ(Run.Count(" | parent - | "), 1) << Run.Output;
	EXPECT_EQ(Run.Count(" | pyr "), 24) << Run.Output;
}

TEST(LiveLinkSession, CreateKelvimoOpensASourceThroughTheBlueprintFunction)
{
	// The second create asks for the port that the first source still holds, so the function
	// returns false. That is a result the script can expect, not an error; the last line, whose
	// port is a word, is what sets the status to 1.
	const FEditorRun Run = RunEditorScript("livelink create-kelvimo 17697\n"
										   "expect \"KelvimoSourceLibrary.create_kelvimo_source(17697) returned true\"\n"
										   "livelink list\n"
										   "expect \"Kelvimo | machine 0.0.0.0:17697 | status: Waiting for data on port 17697\"\n"
										   "livelink create-kelvimo 17697\n"
										   "expect \"returned false\"\n"
										   "livelink create-kelvimo port\n");
	EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
	EXPECT_TRUE(Run.Contains("LogTemp: Warning: No Kelvimo source opened on port 17697: Port 17697 is in use by another program")) << Run.Output;
	// One error line means that the refused port was reported as a warning and that all three
	// expects passed.
	EXPECT_EQ(Run.LinesWith(": error: ").size(), 1u) << Run.Output;
	EXPECT_TRUE(Run.Contains("error: the port must be a whole number, not \"port\"")) << Run.Output;
}

TEST(LiveLinkSession, APresetLeavesOutASourceTheBlueprintFunctionOpenedAndSaysSo)
{
	// One source from the panel, one from the function: the preset keeps the first, names the second
	// as left out, and loads again (the function's source is the program's to open again).
	const FEditorRun Run = RunEditorScript("livelink open \"Kelvimo Source\"\n"
										   "type \"Kelvimo Source\" Port 17698\n"
										   "click \"Kelvimo Source\" Connect\n"
										   "livelink create-kelvimo 17699\n"
										   "livelink save ${TMP}/preset.json\n"
										   "livelink load ${TMP}/preset.json\n"
										   "livelink list\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("Saved a preset of 1 source:\n  factory /Script/kelvimo.KelvimoSourceFactory, connection string Name=\"kelvimo\"\n"
							 "  left out Kelvimo on 0.0.0.0:17699: no factory made it"))
		<< Run.Output;
	// There is no remove-all before the load, and yet one row is left, on 7690. A preset that
	// loads replaces the sources on 17698 and 17699 instead of adding to them, unlike the bad
	// presets above, which leave the sources as they were.
	const std::vector<std::string> Listed = Run.LinesWith("| connection string: ");
	ASSERT_EQ(Listed.size(), 1u) << Run.Output;
	EXPECT_NE(Listed[0].find("machine 0.0.0.0:7690"), std::string::npos) << Listed[0];
}

TEST(LiveLinkSession, APresetEntryWithoutAFactoryIsRefusedWithItsReason)
{
	// An empty factory name gets its own message, different from the one for an unknown class. The
	// source_type appears in it in brackets, and entries are counted from 1.
	const std::string Preset = WriteScratchFile("no_factory.json",
		"{ \"sources\": [ { \"factory\": \"\", \"connection_string\": \"\", \"source_type\": \"Kelvimo\" } ] }");
	const FEditorRun Run = RunEditorScript("livelink load " + Preset + "\n", "preset.session");

	EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
	EXPECT_TRUE(Run.Contains("preset.session:1: error: " + Preset + ": source 1 (Kelvimo) names no factory: no factory made it, so nothing can make it again from a preset"))
		<< Run.Output;
}
