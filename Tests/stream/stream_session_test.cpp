// `stream play` in a session of the headless editor: the clip found beside the script, the frames
// on the wire, the line at the end, and script errors for what a user gets wrong.

#include "editor_run.h"
#include "osc_receiver.h"
#include "stream_test_files.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

TEST(StreamSession, PlaysAClipBesideTheScriptToThePort)
{
	FOscReceiver Receiver;
	ASSERT_NE(Receiver.GetPort(), 0) << "no loopback socket for the receiver";
	const std::string Port = std::to_string(Receiver.GetPort());
	std::string Motion;
	for (int Frame = 0; Frame < 5; ++Frame)
	{
		// Fifteen numbers a line, as CmuLegBvh's four joints need. The Hips X goes 0, 10, 20, 30,
		// 40 cm, so a received position tells its clip frame.
		Motion += std::to_string(Frame * 10) + " 0 0  0 0 0  0 0 0  0 0 0  0 0 0\n";
	}
	WriteScratchFile("clips/leg.bvh", CmuLegBvh(Motion, 5));

	// 0.2 s at 50 frames a second makes 10 frames, and five clip frames of 0.04 s also last 0.2 s,
	// so the clip runs through once without holding or looping. The expect text stops after "over"
	// because the time that follows varies.
	const FEditorRun Run = RunEditorScript("stream play clips/leg.bvh --to " + Port + " --fps 50 --seconds 0.2\n"
																					  "expect \"Sent 10 frames of leg.bvh to 127.0.0.1:" +
			Port + " over \"\n",
		"stream.session");
	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	// Once, apart from the expect line that quotes it.
	EXPECT_EQ(Run.Count("\nSent "), 1) << Run.Output;
	// By the clock, so a busy machine may take longer, but never less than the time asked for.
	std::smatch Seconds;
	ASSERT_TRUE(std::regex_search(Run.Output, Seconds, std::regex("\nSent 10 frames of leg\\.bvh to 127\\.0\\.0\\.1:" + Port + " over ([0-9]+\\.[0-9]{2}) seconds\n"))) << Run.Output;
	EXPECT_GE(std::stod(Seconds[1]), 0.2) << Run.Output;

	// The datagrams are read after the editor has ended, so they queue at the receiver until now.
	// Reading on until nothing more comes, rather than stopping at ten, lets an eleventh frame
	// fail the count below.
	const std::vector<FOscDatagram> Datagrams = Receiver.ReceiveUntilQuiet(std::chrono::milliseconds(500), std::chrono::milliseconds(10000));
	ASSERT_EQ(Datagrams.size(), 10u);
	// Frame / 2 below is a whole-number division made before the cast: datagrams 6 and 7 both give
	// 3 and expect -0.3 m, which is clip frame 3's 30 cm at 0.01 m a unit with X turned round.
	for (std::size_t Frame = 0; Frame < Datagrams.size(); ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		EXPECT_EQ(Datagrams[Frame].Bundles, 1);
		const auto Bones = Datagrams[Frame].WithAddress("/VMC/Ext/Bone/Pos");
		// The clip has four joints, but LHipJoint is no humanoid bone, so three go out.
		ASSERT_EQ(Bones.size(), 3u);
		EXPECT_EQ(Bones[0]->Arguments[0].String, "Hips");
		// 50 frames a second from a 25-frame clip: each clip frame twice.
		EXPECT_NEAR(Bones[0]->Arguments[1].Float, -0.1 * static_cast<double>(Frame / 2), 1e-5);
	}
}

// One script holds all the bad lines: an error does not stop the session, so each line must report
// its own, and the run ends with status 1.
TEST(StreamSession, MistakesAreScriptErrorsInPlainWords)
{
	WriteScratchFile("clip.bvh", CmuLegBvh("0 0 0  0 0 0  0 0 0  0 0 0  0 0 0\n", 1));
	WriteScratchFile("notes.bvh", "not motion at all\n");
	struct FRow
	{
		std::string Line;
		std::string Problem;
	};
	// Rows are matched to errors by position, so each line here must fail exactly once. Relative
	// names are looked up beside the script, hence the scratch folder in the expected paths.
	const std::vector<FRow> Rows = {
		{"stream play clip.bvh --to 70000", "--to takes a port, a whole number from 1 to 65535, not \"70000\""},
		{"stream play clip.bvh --to port", "not \"port\""},
		{"stream play clip.bvh", "stream play needs --to <port>"},
		{"stream play clip.bvh --to 7690 --fps -3", "--fps takes a rate from 0 to 1000 frames a second, not \"-3\""},
		{"stream play absent.bvh --to 7690", ScratchFolder() + "/absent.bvh: there is no such file"},
		{"stream play notes.bvh --to 7690", ScratchFolder() + "/notes.bvh: it is not a BVH file (it does not start with HIERARCHY)"},
		{"stream play clip.bvh --to 7690 --map absent.json", ScratchFolder() + "/absent.json: there is no such file"},
		{"stream play", "usage: stream play <motion.bvh> --to <port>"},
	};
	std::string Script;
	for (const FRow& Row : Rows)
	{
		// Nothing goes before the rows, so row Index stands on script line Index + 1: row 0 is
		// reported as mistakes.session:1.
		Script += Row.Line + "\n";
	}
	const FEditorRun Run = RunEditorScript(Script, "mistakes.session");
	EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
	const std::vector<std::string> Errors = Run.LinesWith(": error: ");
	ASSERT_EQ(Errors.size(), Rows.size()) << Run.Output;
	for (std::size_t Index = 0; Index < Rows.size(); ++Index)
	{
		SCOPED_TRACE(Rows[Index].Line);
		EXPECT_NE(Errors[Index].find("mistakes.session:" + std::to_string(Index + 1) + ": error: "), std::string::npos) << Errors[Index];
		EXPECT_NE(Errors[Index].find(Rows[Index].Problem), std::string::npos) << Errors[Index];
	}
	EXPECT_EQ(Run.Count("Sent "), 0) << Run.Output;
}

TEST(StreamSession, HelpListsTheAction)
{
	const FEditorRun Run = RunEditorScript("help stream\n", "help.session");
	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("stream play <motion.bvh> --to <port>")) << Run.Output;
}

// The script first captures and replays successfully, then makes six mistakes. Ports 17695 and
// 17696 are fixed, so both must be free when the test starts. The source connected on 17695 still
// holds it near the end, which is what makes the capture on that port fail.
TEST(StreamSession, ACaptureReplaysToASourceAndMistakesArePlainErrors)
{
	const std::string Fixture = std::string(KELVIMO_SOURCE_DIR) + "/Tests/stream/captures/unbundled_30fps.vmccap";
	WriteScratchFile("notes.vmccap", "not a capture at all\n");
	// The quiet capture is written and then replayed by the same script, so a capture of no
	// datagrams has to be a file that replay accepts.
	const FEditorRun Run = RunEditorScript("livelink open \"Kelvimo Source\"\n"
										   "type \"Kelvimo Source\" Port 17695\n"
										   "click \"Kelvimo Source\" Connect\n"
										   "stream replay " +
			Fixture +
			" --to 17695 --speed 20\n"
			"expect \"Replayed 248 datagrams from 1 sender of unbundled_30fps.vmccap to 127.0.0.1:17695 over \"\n"
			"livelink subjects\n"
			"expect \"Kelvimo 17695 | Kelvimo | \"\n"
			"stream capture --port 17696 --seconds 0.2 --out ${TMP}/quiet.vmccap\n"
			"expect \"Captured 0 datagrams from 0 senders on port 17696 over 0.20 seconds into \"\n"
			"stream replay ${TMP}/quiet.vmccap --to 17695\n"
			"expect \"Replayed 0 datagrams from 0 senders of quiet.vmccap\"\n"
			"stream replay notes.vmccap --to 17695\n"
			"stream replay absent.vmccap --to 17695\n"
			"stream replay " +
			Fixture +
			"\n"
			"stream replay " +
			Fixture +
			" --to 17695 --speed 0\n"
			"stream capture --port 17695 --seconds 1 --out ${TMP}/taken.vmccap\n"
			"stream capture --port 17696 --seconds forever --out ${TMP}/x.vmccap\n",
		"capture.session");
	EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
	const std::vector<std::string> Errors = Run.LinesWith(": error: ");
	const std::vector<std::string> Problems = {
		"notes.vmccap: not a stream capture",
		"absent.vmccap: there is no such file",
		"stream replay needs --to <port>: the port the Live Link source listens on",
		"--speed takes a speed from 0 to 1000 times the recorded one, not \"0\"",
		"port 17695 is in use by another program",
		"--seconds takes a time from 0 to 86400 seconds (a day), not \"forever\"",
	};
	ASSERT_EQ(Errors.size(), Problems.size()) << Run.Output;
	for (std::size_t Index = 0; Index < Problems.size(); ++Index)
	{
		EXPECT_NE(Errors[Index].find(Problems[Index]), std::string::npos) << Errors[Index];
	}
}
