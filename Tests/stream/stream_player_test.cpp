// `stream play`'s arguments and timing: which clip frame goes out when, for how long, paced in
// real time with the editor's tick between frames.

#include "motion_clip.h"
#include "osc_receiver.h"
#include "stream_player.h"
#include "stream_test_files.h"
#include "vmc_sender.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace HeadlessEditor;

namespace
{
	// Frame k of the clip stands with its Hips k * 10 cm along X, so a received Hips tells the frame.
	std::string NumberedFrames(int Count)
	{
		std::string Motion;
		for (int Frame = 0; Frame < Count; ++Frame)
		{
			Motion += std::to_string(Frame * 10) + " 0 0  0 0 0  0 0 0  0 0 0  0 0 0\n";
		}
		return Motion;
	}

	FMotionClip LoadNumberedClip(int FrameCount)
	{
		FMotionClip Clip;
		std::string Error;
		const std::string Path = WriteStreamScratchFile("numbered_" + std::to_string(FrameCount) + ".bvh", CmuLegBvh(NumberedFrames(FrameCount), FrameCount));
		EXPECT_TRUE(Clip.Load(Path, FMotionClipOptions{}, Error)) << Error;
		return Clip;
	}

	std::vector<std::string> Words(const std::string& Line)
	{
		std::vector<std::string> Result;
		std::string Word;
		for (const char Char : Line + " ")
		{
			if (Char == ' ')
			{
				if (!Word.empty())
				{
					Result.push_back(Word);
				}
				Word.clear();
			}
			else
			{
				Word += Char;
			}
		}
		return Result;
	}
}

TEST(StreamPlayArguments, OptionsAreReadInAnyOrder)
{
	FStreamPlayOptions Options;
	std::string Error;
	ASSERT_TRUE(ParseStreamPlayArguments(Words("clip.bvh --to 7690"), Options, Error)) << Error;
	EXPECT_EQ(Options.MotionFile, "clip.bvh");
	EXPECT_EQ(Options.Port, 7690);
	EXPECT_EQ(Options.FramesPerSecond, 0.0);
	EXPECT_EQ(Options.Seconds, 0.0);
	EXPECT_FALSE(Options.bLoop);
	EXPECT_DOUBLE_EQ(Options.MetresPerUnit, 0.01);
	EXPECT_TRUE(Options.MapFile.empty());

	ASSERT_TRUE(ParseStreamPlayArguments(Words("--loop --to 65535 --seconds 2.5 clips/a.bvh --fps 30 --scale 1 --map m.json"), Options, Error)) << Error;
	EXPECT_EQ(Options.MotionFile, "clips/a.bvh");
	EXPECT_EQ(Options.Port, 65535);
	EXPECT_DOUBLE_EQ(Options.FramesPerSecond, 30.0);
	EXPECT_DOUBLE_EQ(Options.Seconds, 2.5);
	EXPECT_TRUE(Options.bLoop);
	EXPECT_DOUBLE_EQ(Options.MetresPerUnit, 1.0);
	EXPECT_EQ(Options.MapFile, "m.json");
}

TEST(StreamPlayArguments, BadArgumentsGiveASentenceSayingWhatIsWrong)
{
	struct FRow
	{
		const char* Line;
		const char* Says;
	};
	const std::vector<FRow> Rows = {
		{"clip.bvh", "needs --to <port>"},
		{"--to 7690", "needs a motion file"},
		{"clip.bvh --to", "--to needs a port"},
		{"clip.bvh --to 0", "from 1 to 65535, not \"0\""},
		{"clip.bvh --to 65536", "from 1 to 65535, not \"65536\""},
		{"clip.bvh --to 99999999999", "from 1 to 65535"},
		{"clip.bvh --to -5", "from 1 to 65535"},
		{"clip.bvh --to seven", "not \"seven\""},
		{"clip.bvh --to 7690x", "not \"7690x\""},
		{"clip.bvh --to 7690 --fps fast", "--fps must be a number"},
		{"clip.bvh --to 7690 --fps 0", "--fps must be a number"},
		{"clip.bvh --to 7690 --fps 1e9", "up to 1000"},
		{"clip.bvh --to 7690 --seconds -1", "--seconds must be a number"},
		{"clip.bvh --to 7690 --seconds nan", "--seconds must be a number"},
		{"clip.bvh --to 7690 --seconds 1e300", "up to a day"},
		{"clip.bvh --to 7690 --scale 0", "--scale must be a number"},
		{"clip.bvh --to 7690 --scale", "--scale needs a number"},
		{"clip.bvh --to 7690 --map", "--map needs a joint map file"},
		{"clip.bvh --to 7690 --loop", "--loop needs --seconds"},
		{"clip.bvh --to 7690 --speed 2", "no option --speed"},
		{"a.bvh b.bvh --to 7690", "both a.bvh and b.bvh"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Line);
		FStreamPlayOptions Options;
		std::string Error;
		EXPECT_FALSE(ParseStreamPlayArguments(Words(Row.Line), Options, Error));
		EXPECT_NE(Error.find(Row.Says), std::string::npos) << Error;
		EXPECT_EQ(Error.find("sto"), std::string::npos) << Error;
	}
}

TEST(StreamPlaySchedule, FramesFollowTheClockResampledLoopedOrHeld)
{
	// Ten frames at 25 a second: one pass lasts 0.4 s.
	const FMotionClip Clip = LoadNumberedClip(10);
	ASSERT_EQ(Clip.GetFrameCount(), 10);
	struct FRow
	{
		const char* Name;
		double Fps;
		double Seconds;
		bool bLoop;
		std::vector<int> Frames;
	};
	const std::vector<FRow> Rows = {
		{"one pass at the file's rate", 0, 0, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
		{"twice the rate shows each frame twice", 50, 0, false, {0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 9}},
		{"half the rate skips every other frame", 12.5, 0, false, {0, 2, 4, 6, 8}},
		{"--seconds cuts the pass short", 0, 0.2, false, {0, 1, 2, 3, 4}},
		{"past the end without --loop the last frame holds", 0, 0.56, false, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 9, 9, 9, 9}},
		{"--loop starts the clip again", 0, 0.56, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3}},
		{"--loop at another rate", 10, 1.0, true, {0, 2, 5, 7, 0, 2, 5, 7, 0, 2}},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FStreamPlayOptions Options;
		Options.FramesPerSecond = Row.Fps;
		Options.Seconds = Row.Seconds;
		Options.bLoop = Row.bLoop;
		const int Count = CountStreamFrames(Clip, Options);
		ASSERT_EQ(Count, static_cast<int>(Row.Frames.size()));
		const double Rate = Row.Fps > 0 ? Row.Fps : 25.0;
		std::vector<int> Frames;
		for (int Frame = 0; Frame < Count; ++Frame)
		{
			Frames.push_back(ClipFrameAt(Clip, Frame / Rate, Row.bLoop));
		}
		EXPECT_EQ(Frames, Row.Frames);
	}
}

TEST(StreamPlay, SendsEachFrameOnTimeWithATickAfterIt)
{
	const FMotionClip Clip = LoadNumberedClip(4);
	FOscReceiver Receiver;
	ASSERT_NE(Receiver.GetPort(), 0) << "no loopback socket for the receiver";
	FVmcSender Sender;
	std::string Error;
	ASSERT_TRUE(Sender.Open(Receiver.GetPort(), Error)) << Error;

	FStreamPlayOptions Options;
	Options.FramesPerSecond = 50;
	Options.Seconds = 0.24;
	Options.bLoop = true;
	std::vector<std::chrono::steady_clock::time_point> Ticks;
	const auto Start = std::chrono::steady_clock::now();
	FStreamPlayResult Result;
	ASSERT_TRUE(PlayStream(
		Clip, Options, Sender, [&Ticks]() {
			Ticks.push_back(std::chrono::steady_clock::now());
		},
		Result, Error))
		<< Error;

	EXPECT_EQ(Result.FramesSent, 12);
	EXPECT_GE(Result.Seconds, 0.24);
	ASSERT_EQ(Ticks.size(), 12u);
	// Never early: frame k goes out no sooner than k/50 s after the start.
	for (std::size_t Frame = 0; Frame < Ticks.size(); ++Frame)
	{
		EXPECT_GE(std::chrono::duration<double>(Ticks[Frame] - Start).count(), Frame / 50.0 - 1e-4) << "frame " << Frame;
	}

	const std::vector<int> ClipFrames = {0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1};
	for (std::size_t Frame = 0; Frame < ClipFrames.size(); ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		FOscDatagram Datagram;
		std::string Problem;
		ASSERT_TRUE(Receiver.Receive(Datagram, std::chrono::milliseconds(5000), Problem)) << Problem;
		const auto Hips = Datagram.WithAddress("/VMC/Ext/Bone/Pos");
		ASSERT_FALSE(Hips.empty());
		ASSERT_EQ(Hips[0]->Arguments[0].String, "Hips");
		// The clip moves the hips along the file's +X, the performer's left: Unity's -X.
		EXPECT_NEAR(Hips[0]->Arguments[1].Float, -0.1 * ClipFrames[Frame], 1e-5);
		ASSERT_EQ(Datagram.WithAddress("/VMC/Ext/T").size(), 1u);
		EXPECT_NEAR(Datagram.WithAddress("/VMC/Ext/T")[0]->Arguments[0].Float, Frame / 50.0, 1e-5);
	}
	FOscDatagram Extra;
	std::string Problem;
	EXPECT_FALSE(Receiver.Receive(Extra, std::chrono::milliseconds(100), Problem)) << "a frame more than asked for";
}
