// `stream play`'s arguments and timing: which clip frame goes out when, for how long, paced
// by the play's clock with the editor's tick between frames.

#include "formats/motion_clip.h"
#include "live/stream_player.h"
#include "live/vmc_sender.h"
#include "osc_receiver.h"
#include "stream_test_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

	// A clock the test moves: a wait jumps to the time asked for, later by the pause given for that
	// wait (a busy machine), and is written down.
	class FScriptedClock : public FPlayClock
	{
	public:
		FScriptedClock(double Start, std::map<int, double> InPauses)
			: Time(Start)
			, Pauses(std::move(InPauses))
		{
		}

		virtual double Now() override
		{
			return Time;
		}

		virtual void WaitUntil(double Seconds) override
		{
			const auto Pause = Pauses.find(static_cast<int>(Waits.size()));
			Waits.push_back(Seconds);
			Time = std::max(Time, Seconds) + (Pause == Pauses.end() ? 0.0 : Pause->second);
		}

		std::vector<double> Waits;

	private:
		double Time;
		std::map<int, double> Pauses;
	};

	// The two-frame CMU leg with its frame time set, written to Name and loaded.
	bool LoadTwoFrameLeg(const std::string& FrameTime, const std::string& Name, FMotionClip& OutClip, std::string& OutError)
	{
		std::string Text = CmuLegBvh(NumberedFrames(2), 2);
		Text.replace(Text.find("Frame Time: 0.04"), 16, "Frame Time: " + FrameTime);
		return OutClip.Load(WriteStreamScratchFile(Name, Text), FMotionClipOptions{}, OutError);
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
		{"clip.bvh --to 7690 --fps fast", "--fps takes a rate from 0 to 1000 frames a second, not \"fast\""},
		{"clip.bvh --to 7690 --fps 0", "--fps takes a rate"},
		{"clip.bvh --to 7690 --fps 1e9", "to 1000 frames a second"},
		{"clip.bvh --to 7690 --seconds -1", "--seconds takes a time"},
		{"clip.bvh --to 7690 --seconds nan", "--seconds takes a time"},
		{"clip.bvh --to 7690 --seconds 1e300", "86400 seconds (a day)"},
		{"clip.bvh --to 7690 --scale 0", "--scale takes metres per BVH unit"},
		{"clip.bvh --to 7690 --scale", "--scale needs a number"},
		{"clip.bvh --to 7690 --map", "--map needs a joint map file"},
		{"clip.bvh --to 7690 --loop", "--loop needs --seconds"},
		{"clip.bvh --to 7690 --speed 2", "unknown option \"--speed\" (stream play takes --to <port>, --fps N"},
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

TEST(StreamPlay, SendsEachFrameOnTimeWithATickAfterItAndCatchesUpAfterAPause)
{
	const FMotionClip Clip = LoadNumberedClip(4);
	FStreamPlayOptions Options;
	Options.FramesPerSecond = 50;
	Options.Seconds = 0.24;
	Options.bLoop = true;
	const std::vector<int> ClipFrames = {0, 0, 1, 1, 2, 2, 3, 3, 0, 0, 1, 1};

	struct FRow
	{
		const char* What;
		// Seconds the clock jumps past the time asked for, by the wait's number (the last one is the
		// wait for the end of the last frame).
		std::map<int, double> Pauses;
		// The clock at each tick, from the start.
		std::vector<double> TickClock;
		double Seconds;
	};
	const std::vector<FRow> Rows = {
		{"on time", {}, {0.0, 0.02, 0.04, 0.06, 0.08, 0.10, 0.12, 0.14, 0.16, 0.18, 0.20, 0.22}, 0.24},
		{"paused for 0.1 s before the fourth frame: the frames it missed go at once, none is left out", {{3, 0.1}},
			{0.0, 0.02, 0.04, 0.16, 0.16, 0.16, 0.16, 0.16, 0.16, 0.18, 0.20, 0.22}, 0.24},
		{"paused for 0.1 s at the end: the play took longer", {{12, 0.1}}, {0.0, 0.02, 0.04, 0.06, 0.08, 0.10, 0.12, 0.14, 0.16, 0.18, 0.20, 0.22}, 0.34},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.What);
		FOscReceiver Receiver;
		ASSERT_NE(Receiver.GetPort(), 0) << "no loopback socket for the receiver";
		FVmcSender Sender;
		std::string Error;
		ASSERT_TRUE(Sender.Open(Receiver.GetPort(), Error)) << Error;

		constexpr double Start = 1000.0;
		FScriptedClock Clock(Start, Row.Pauses);
		std::vector<double> TickClock;
		std::vector<double> TickFrameTimes;
		FStreamPlayResult Result;
		ASSERT_TRUE(PlayStream(
			Clip, Options, Sender, Clock, [&](double FrameSeconds) {
				const int Frame = static_cast<int>(TickClock.size());
				TickClock.push_back(Clock.Now() - Start);
				TickFrameTimes.push_back(FrameSeconds);
				// The frame is on the wire before its tick.
				FOscDatagram Datagram;
				std::string Problem;
				ASSERT_TRUE(Receiver.Receive(Datagram, std::chrono::milliseconds(5000), Problem)) << "frame " << Frame << ": " << Problem;
				const auto Hips = Datagram.WithAddress("/VMC/Ext/Bone/Pos");
				ASSERT_FALSE(Hips.empty()) << "frame " << Frame;
				ASSERT_EQ(Hips[0]->Arguments[0].String, "Hips");
				// The clip moves the hips along the file's +X, the performer's left: Unity's -X.
				EXPECT_NEAR(Hips[0]->Arguments[1].Float, -0.1 * ClipFrames[Frame], 1e-5) << "frame " << Frame;
				ASSERT_EQ(Datagram.WithAddress("/VMC/Ext/T").size(), 1u);
				EXPECT_NEAR(Datagram.WithAddress("/VMC/Ext/T")[0]->Arguments[0].Float, Frame / 50.0, 1e-5) << "frame " << Frame;
			},
			Result, Error))
			<< Error;

		EXPECT_EQ(Result.FramesSent, 12);
		EXPECT_NEAR(Result.Seconds, Row.Seconds, 1e-9);
		ASSERT_EQ(TickClock.size(), Row.TickClock.size());
		for (std::size_t Frame = 0; Frame < TickClock.size(); ++Frame)
		{
			EXPECT_NEAR(TickClock[Frame], Row.TickClock[Frame], 1e-9) << "frame " << Frame;
			// The tick is given the frame's own time, however late it came.
			EXPECT_NEAR(TickFrameTimes[Frame], Frame / 50.0, 1e-9) << "frame " << Frame;
		}
		// Each wait asked for a frame's time, then for the end of the last frame.
		std::vector<double> Expected;
		for (int Wait = 0; Wait <= 12; ++Wait)
		{
			Expected.push_back(Start + Wait / 50.0);
		}
		ASSERT_EQ(Clock.Waits.size(), Expected.size());
		for (std::size_t Wait = 0; Wait < Expected.size(); ++Wait)
		{
			EXPECT_NEAR(Clock.Waits[Wait], Expected[Wait], 1e-9) << "wait " << Wait;
		}
		FOscDatagram Extra;
		std::string Problem;
		EXPECT_FALSE(Receiver.Receive(Extra, std::chrono::milliseconds(100), Problem)) << "a frame more than asked for";
	}
}

TEST(StreamPlay, TheSteadyClockNeverWakesEarly)
{
	FSteadyPlayClock Clock;
	const double Start = Clock.Now();
	for (const double Ahead : {0.0, 0.001, 0.02})
	{
		Clock.WaitUntil(Start + Ahead);
		EXPECT_GE(Clock.Now(), Start + Ahead);
	}
	// A time already past returns at once: the clock reads no earlier than before.
	const double Before = Clock.Now();
	Clock.WaitUntil(Start);
	EXPECT_GE(Clock.Now(), Before);
}

// However long a frame the clip claims, --seconds is the length of the play: a clip of ten-second
// frames played for 0.2 s sends one frame and ends at 0.2 s, not ten seconds later.
TEST(StreamPlay, TheTimeAskedForBoundsThePlayWhateverTheClipsFrameTime)
{
	FMotionClip Clip;
	std::string Error;
	ASSERT_TRUE(LoadTwoFrameLeg("10", "slow.bvh", Clip, Error)) << Error;
	FOscReceiver Receiver;
	ASSERT_NE(Receiver.GetPort(), 0) << "no loopback socket for the receiver";
	FVmcSender Sender;
	ASSERT_TRUE(Sender.Open(Receiver.GetPort(), Error)) << Error;
	FStreamPlayOptions Options;
	Options.Seconds = 0.2;
	constexpr double Start = 50.0;
	FScriptedClock Clock(Start, {});
	FStreamPlayResult Result;
	ASSERT_TRUE(PlayStream(Clip, Options, Sender, Clock, nullptr, Result, Error)) << Error;
	EXPECT_EQ(Result.FramesSent, 1);
	EXPECT_NEAR(Result.Seconds, 0.2, 1e-9);
	ASSERT_FALSE(Clock.Waits.empty());
	EXPECT_NEAR(Clock.Waits.back(), Start + 0.2, 1e-9);
}

// The longest plays there can be are counted right: a day of the fastest clip a file may hold
// (10,000 frames a second) is 864 million frames, a day at --fps 1000 86.4 million.
TEST(StreamPlaySchedule, TheLongestPlaysAreCountedRight)
{
	FMotionClip Clip;
	std::string Error;
	ASSERT_TRUE(LoadTwoFrameLeg("0.0001", "fast.bvh", Clip, Error)) << Error;
	FStreamPlayOptions Options;
	Options.Seconds = 86400;
	EXPECT_EQ(CountStreamFrames(Clip, Options), 864000000);
	Options.FramesPerSecond = 1000;
	EXPECT_EQ(CountStreamFrames(Clip, Options), 86400000);
	Options.Seconds = 0;
	EXPECT_EQ(CountStreamFrames(Clip, Options), 1);
}
