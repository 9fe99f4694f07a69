// Damaged clips through the headless editor, as a user's session meets them: `stream play` and
// `skeleton` (the model-file reader) each refuse the file in one sentence naming it and the reason,
// the script exits 1, nothing is reported as sent, and the editor's memory grows in proportion to
// the file, not to what the file claims.

#include "bvh_test_files.h"
#include "editor_run.h"
#include "free_udp_port.h"
#include "measured_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
	// Inside goes between the root's OFFSET and its closing brace, so it has to bring the CHANNELS
	// line and the end site itself.
	std::string Root(const std::string& Inside)
	{
		return "HIERARCHY\nROOT Hips\n{\n\tOFFSET 0 0 0\n" + Inside + "}\n";
	}

	const std::string Channels6 = "\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n";
	const std::string EndSite = "\tEnd Site\n\t{\n\t\tOFFSET 0 10 0\n\t}\n";

	// The count and the frame time are passed as text so that a row can write what no number type
	// would print, such as "1e7".
	std::string Motion(const std::string& Frames, const std::string& FrameTime, const std::string& Lines)
	{
		return "MOTION\nFrames: " + Frames + "\nFrame Time: " + FrameTime + "\n" + Lines;
	}

	std::string Repeated(const std::string& Text, int Count)
	{
		std::string Out;
		Out.reserve(Text.size() * static_cast<std::size_t>(Count));
		for (int Index = 0; Index < Count; ++Index)
		{
			Out += Text;
		}
		return Out;
	}

	// The child joints have no CHANNELS line, so a frame stays at the hips' six numbers however
	// many joints there are, and the joint count is the only thing out of bounds.
	std::string SideBySide(int Joints)
	{
		std::string Text = "HIERARCHY\nROOT Hips\n{\n\tOFFSET 0 0 0\n" + Channels6;
		for (int Joint = 0; Joint < Joints; ++Joint)
		{
			Text += "\tJOINT j" + std::to_string(Joint) + "\n\t{\n\t\tOFFSET 0 1 0\n\t}\n";
		}
		return Text + "}\n" + Motion("1", "0.04", "0 0 0 0 0 0\n");
	}

	// The root adds one to Levels for both the closing braces and the numbers: 30,000 levels need
	// 30,001 braces and 90,003 numbers. The text is well formed, so depth alone is the reason to
	// refuse it.
	std::string Deep(int Levels)
	{
		std::string Text = "HIERARCHY\nROOT Hips\n{\nOFFSET 0 0 0\nCHANNELS 3 Zrotation Xrotation Yrotation\n";
		Text += Repeated("JOINT j\n{\nOFFSET 0 1 0\nCHANNELS 3 Zrotation Xrotation Yrotation\n", Levels);
		Text += EndSite + Repeated("}\n", Levels + 1);
		return Text + Motion("1", "0.04", Repeated("0 0 0 ", Levels + 1) + "\n");
	}
}

TEST(DamagedClipSession, EachIsRefusedInOneSentenceWithMemoryInProportionToTheFile)
{
	const int Port = kelvimo_tests::FreeUdpPort();
	ASSERT_NE(Port, 0) << "no loopback UDP port";
	const std::string Leg = bvh_tests::LegBvh("0 0 0 0 0 0 0 0 0 0 0 0\n", 1);
	const std::string FiveFrames = bvh_tests::LegBvh(Repeated("0 0 0 0 0 0 0 0 0 0 0 0\n", 5), 5);
	struct FRow
	{
		const char* Name;
		std::string Text;
		// The reason both actions give; empty for a file that must be read.
		std::string Says;
	};
	std::string NanFrames = FiveFrames;
	NanFrames.replace(NanFrames.rfind("0 0 0 0 0 0 0 0 0 0 0 0"), 5, "0 nan");
	std::string Boastful = Leg;
	// Nine is the length of "Frames: 1". The count is more than a signed 32-bit number holds,
	// while the motion behind it is still a single frame.
	Boastful.replace(Boastful.find("Frames: 1"), 9, "Frames: 4000000000");
	const std::vector<FRow> Rows = {
		{"124 bytes: no channels, ten million frames", Root("\tCHANNELS 0\n" + EndSite) + Motion("10000000", "0.0333333", ""),
			"none of its joints has a channel, so its 10000000 frames hold no motion"},
		{"a frame count written as 1e7", Root(Channels6 + EndSite) + Motion("1e7", "0.04", "0 0 0 0 0 0\n"), "its frame count is \"1e7\", not a whole number of frames"},
		{"a frame count of -1", Root(Channels6 + EndSite) + Motion("-1", "0.04", "0 0 0 0 0 0\n"), "its frame count is \"-1\", not a whole number of frames"},
		{"four billion frames claimed", Boastful, "it claims 4000000000 frames of 12 numbers, but the rest of the file has room for at most 1"},
		{"a million joints side by side", SideBySide(1000000), "it has more than 65535 joints, more than a skeleton can hold"},
		{"30,000 levels deep", Deep(30000), "its joints nest more than 1000 levels deep, deeper than any skeleton"},
		{"an hour a frame", Root(Channels6 + EndSite) + Motion("2", "3600", "0 0 0 0 0 0\n0 0 0 0 0 0\n"),
			"its frame time, 3600 s, is not within 0.0001 to 10 seconds (10,000 to 0.1 frames a second)"},
		{"a nanosecond a frame", Root(Channels6 + EndSite) + Motion("2", "0.000000001", "0 0 0 0 0 0\n0 0 0 0 0 0\n"), "its frame time, 0.000000001 s, is not within 0.0001 to 10 seconds"},
		{"nan among the numbers", NanFrames, "line 28: frame 5 holds \"nan\", which is not a finite number"},
		{"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + FiveFrames, ""},
	};

	// What the same two actions take on a small clip that reads.
	const std::string Good = WriteScratchFile("good.bvh", FiveFrames);
	// The text follows the clip's path, and its line end closes the `stream play` line so that
	// `skeleton` starts a line of its own.
	const std::string Actions = " --to " + std::to_string(Port) + " --seconds 0.2\n";
	// The peak of this run is what the editor needs anyway; the rows below are measured against
	// it, so the limit does not depend on the machine's libraries.
	const FMeasuredRun Baseline = RunEditorMeasured(WriteScratchFile("good.session", "stream play " + Good + Actions + "skeleton " + Good + "\n"));
	ASSERT_EQ(Baseline.ExitStatus, 0) << Baseline.Output;
	ASSERT_GT(Baseline.PeakKilobytes, 0);

	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		// The row's index in the file name keeps the clips apart, and the space in it is why the
		// session puts the path in quotes.
		const std::string Clip = WriteScratchFile("clip " + std::to_string(&Row - Rows.data()) + ".bvh", Row.Text);
		const FMeasuredRun Run = RunEditorMeasured(WriteScratchFile("row.session", "stream play \"" + Clip + "\"" + Actions + "skeleton \"" + Clip + "\"\n"));
		if (Row.Says.empty())
		{
			// The clip that must be read has to pass through both actions: the sent count comes
			// from `stream play`, the joint's name from `skeleton`.
			EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
			EXPECT_NE(Run.Output.find("Sent 5 frames of "), std::string::npos) << Run.Output;
			EXPECT_NE(Run.Output.find("Hips"), std::string::npos) << Run.Output;
		}
		else
		{
			EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
			// Wrapped in an FEditorRun only to use its LinesWith on the measured output.
			FEditorRun Lines;
			Lines.Output = Run.Output;
			const std::vector<std::string> Errors = Lines.LinesWith(": error: ");
			// One error for each action, which also shows that the script goes on to `skeleton`
			// after `stream play` has failed. It is asserted because both entries are indexed
			// below.
			ASSERT_EQ(Errors.size(), 2u) << Run.Output;
			EXPECT_NE(Errors[0].find("cannot read the motion file " + Clip + ": "), std::string::npos) << Errors[0];
			EXPECT_NE(Errors[1].find("cannot read the model file " + Clip + ": "), std::string::npos) << Errors[1];
			for (const std::string& Error : Errors)
			{
				// Both actions must give the same reason, whichever of them met the file.
				EXPECT_NE(Error.find(Row.Says), std::string::npos) << Error;
			}
			EXPECT_EQ(Run.Output.find("Sent "), std::string::npos) << "reported as sent:\n"
																   << Run.Output;
		}
		// A few times the file's size above what a small clip takes, and some room for the machine.
		const long FileKilobytes = static_cast<long>(Row.Text.size() / 1024);
		// For the clip of 124 bytes the division gives 0 kB, so the limit is the baseline plus
		// 32768 kB; room set aside for its ten million claimed frames would soon pass that.
		EXPECT_LE(Run.PeakKilobytes, Baseline.PeakKilobytes + 4 * FileKilobytes + 32 * 1024)
			<< "the editor took " << Run.PeakKilobytes << " kB for a file of " << FileKilobytes << " kB; a small clip takes " << Baseline.PeakKilobytes << " kB";
	}
}
