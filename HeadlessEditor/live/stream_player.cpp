/*
 * Turns the words of `stream play` into options, and sends a motion clip frame by frame at a
 * steady rate. The same option builders serve other actions that play a clip. PlayStream works out
 * how many frames to send, then for each one waits on the clock, picks the clip frame for that
 * moment, sends it and calls Tick. The rate of sending and the clip's own rate are independent, so
 * clip frames may be repeated or skipped.
 */
#include "live/stream_player.h"

#include "formats/motion_clip.h"
#include "live/vmc_sender.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <thread>

namespace HeadlessEditor
{
	namespace
	{
		// A frame time computed as k/fps lands a hair below the clip frame it means; the slack keeps
		// it on that frame.
		constexpr double FrameSlack = 1e-6;
		constexpr double MaxFramesPerSecond = 1000.0;
		constexpr double MaxSeconds = 24.0 * 60.0 * 60.0;

		FCommandSyntax MakeStreamPlaySyntax()
		{
			FCommandSyntax Syntax;
			Syntax.Command = "stream play";
			Syntax.Subject = "<motion.bvh>";
			Syntax.SubjectNoun = "a motion file (a BVH)";
			Syntax.Options = GetClipPlayOptions();
			// Relies on GetClipPlayOptions putting --to first: the front option becomes the
			// required one, and --fps and --seconds go in right behind it.
			Syntax.Options.front() = Required(Syntax.Options.front(), "the port the Live Link source listens on");
			Syntax.Options.insert(Syntax.Options.begin() + 1, {NumberOption("--fps", "N", 0.0, MaxFramesPerSecond, "a rate from 0 to 1000 frames a second"), NumberOption("--seconds", "S", 0.0, MaxSeconds, "a time from 0 to 86400 seconds (a day)")});
			return Syntax;
		}

		double PlayRate(const FMotionClip& Clip, const FStreamPlayOptions& Options)
		{
			return Options.FramesPerSecond > 0.0 ? Options.FramesPerSecond : Clip.GetFrameRate();
		}

		// The time asked for, or one pass of the clip.
		double PlaySeconds(const FMotionClip& Clip, const FStreamPlayOptions& Options)
		{
			return Options.Seconds > 0.0 ? Options.Seconds : Clip.GetDuration();
		}
	}

	FCommandOption GetClipPlayOption(const std::string& Name)
	{
		if (Name == "--to")
		{
			return WholeNumberOption("--to", "<port>", "a port", 1, 65535, "a port, a whole number from 1 to 65535");
		}
		if (Name == "--scale")
		{
			return NumberOption("--scale", "M", 0.0, std::numeric_limits<double>::infinity(), "metres per BVH unit, a number above 0");
		}
		if (Name == "--map")
		{
			return TextOption("--map", "F", "a joint map file");
		}
		// The options without a value, --loop and --keep-rest, end here; so does any name not
		// matched above.
		return FlagOption(Name);
	}

	std::vector<FCommandOption> GetClipPlayOptions()
	{
		return {GetClipPlayOption("--to"), GetClipPlayOption("--loop"), GetClipPlayOption("--scale"), GetClipPlayOption("--map"), GetClipPlayOption("--keep-rest")};
	}

	const FCommandSyntax& GetStreamPlaySyntax()
	{
		// Built on the first call and shared from then on, so the returned reference stays valid.
		static const FCommandSyntax Syntax = MakeStreamPlaySyntax();
		return Syntax;
	}

	bool ReadStreamPlayOptions(const std::string& MotionFile, const FCommandArguments& Arguments, FStreamPlayOptions& OutOptions, std::string& OutError)
	{
		// Without --seconds a play lasts exactly one pass, so there would be nothing to repeat.
		if (Arguments.Has("--loop") && !Arguments.Has("--seconds"))
		{
			OutError = "--loop needs --seconds to say how long to repeat the clip";
			return false;
		}
		// Filled in a local whose defaults stand in for options not given; OutOptions is left
		// untouched when the check above fails.
		FStreamPlayOptions Options;
		Options.MotionFile = MotionFile;
		Options.Port = Arguments.GetWholeNumber("--to", Options.Port);
		Options.FramesPerSecond = Arguments.GetNumber("--fps", Options.FramesPerSecond);
		Options.Seconds = Arguments.GetNumber("--seconds", Options.Seconds);
		Options.bLoop = Arguments.Has("--loop");
		Options.MetresPerUnit = Arguments.GetNumber("--scale", Options.MetresPerUnit);
		Options.MapFile = Arguments.GetText("--map");
		Options.bKeepRestPose = Arguments.Has("--keep-rest");
		OutOptions = Options;
		return true;
	}

	bool ParseStreamPlayArguments(const std::vector<std::string>& Arguments, FStreamPlayOptions& OutOptions, std::string& OutError)
	{
		FCommandArguments Read;
		return ReadCommandArguments(GetStreamPlaySyntax(), Arguments, Read, OutError) && ReadStreamPlayOptions(Read.GetSubject(), Read, OutOptions, OutError);
	}

	std::int64_t CountStreamFrames(const FMotionClip& Clip, const FStreamPlayOptions& Options)
	{
		// Rounded up so a part frame still counts: 0.41 seconds at 30 a second is 12.3, so 13
		// frames, and PlayStream then cuts the last one short at 0.41. The slack stops a product a
		// hair above 12 from becoming 13.
		const double Count = std::ceil(PlaySeconds(Clip, Options) * PlayRate(Clip, Options) - FrameSlack);
		// A day at the fastest rate a clip may have is far below this; it only keeps the cast defined.
		constexpr double MostFrames = 1e15;
		// Written as a negation so that NaN also gives 1; a play sends at least one frame.
		return !(Count >= 1.0) ? 1 : static_cast<std::int64_t>(std::min(Count, MostFrames));
	}

	std::int64_t ClipFrameAt(const FMotionClip& Clip, double Time, bool bLoop)
	{
		const std::int64_t FrameCount = Clip.GetFrameCount();
		if (FrameCount <= 0)
		{
			return 0;
		}
		// At 30 frames a second, time 0.05 gives 1.5 and so frame 1; a product of 2.9999999 is
		// lifted to frame 3 by the slack.
		const double Index = std::floor(Time * Clip.GetFrameRate() + FrameSlack);
		// Negative times and NaN land on the first frame.
		if (!(Index > 0.0))
		{
			return 0;
		}
		if (bLoop)
		{
			// With 100 frames, index 125 wraps to 25; without the loop it would be held at 99. The
			// remainder is taken before the cast, so a huge index still fits the integer.
			return static_cast<std::int64_t>(std::fmod(Index, static_cast<double>(FrameCount)));
		}
		return Index >= static_cast<double>(FrameCount) ? FrameCount - 1 : static_cast<std::int64_t>(Index);
	}

	double FSteadyPlayClock::Now()
	{
		// The clock's epoch is arbitrary, so only differences mean anything; WaitUntil counts from
		// the same epoch.
		return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}

	void FSteadyPlayClock::WaitUntil(const double Seconds)
	{
		// Rounded up, so the wait never ends before the time asked for.
		std::this_thread::sleep_until(std::chrono::steady_clock::time_point(std::chrono::ceil<std::chrono::steady_clock::duration>(std::chrono::duration<double>(Seconds))));
	}

	bool PlayStream(const FMotionClip& Clip, const FStreamPlayOptions& Options, FVmcSender& Sender, FPlayClock& Clock,
		const std::function<void(double FrameSeconds)>& Tick, FStreamPlayResult& OutResult, std::string& OutError)
	{
		OutResult = FStreamPlayResult{};
		if (Clip.GetFrameCount() <= 0)
		{
			OutError = "the motion clip has no frames";
			return false;
		}
		const double Rate = PlayRate(Clip, Options);
		const std::int64_t Count = CountStreamFrames(Clip, Options);
		const double Start = Clock.Now();
		for (std::int64_t Frame = 0; Frame < Count; ++Frame)
		{
			// Computed from the frame number instead of summed, so rounding and late frames do not
			// build up into drift.
			const double Time = static_cast<double>(Frame) / Rate;
			Clock.WaitUntil(Start + Time);
			// The time sent is that of the play and keeps rising when the clip wraps round; only
			// the choice of clip frame repeats.
			if (!Sender.SendFrame(Clip.GetFrame(ClipFrameAt(Clip, Time, Options.bLoop)), Time, OutError))
			{
				// The failed frame is not counted in FramesSent, but the time spent so far is
				// still reported.
				OutResult.Seconds = Clock.Now() - Start;
				return false;
			}
			++OutResult.FramesSent;
			if (Tick)
			{
				Tick(Time);
			}
		}
		// The last frame is shown for its frame time too, so a play lasts the time asked for; and no
		// longer, even where one frame time of the clip is longer than that.
		Clock.WaitUntil(Start + std::min(static_cast<double>(Count) / Rate, PlaySeconds(Clip, Options)));
		OutResult.Seconds = Clock.Now() - Start;
		return true;
	}
}
