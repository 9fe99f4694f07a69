/*
 * Reads the arguments of stream play and sends a motion clip as timed frames. PlayStream gets the
 * number of frames from CountStreamFrames, then for each one waits on the clock, picks a clip
 * frame with ClipFrameAt, sends it and calls Tick. The sending rate and the clip's own rate are
 * separate, so clip frames may be repeated or skipped. PlayStream takes its time only from the
 * clock passed in; FSteadyPlayClock is the real-time one.
 */
#include "stream_player.h"

#include "motion_clip.h"
#include "vmc_sender.h"

#include <charconv>
#include <chrono>
#include <cmath>
#include <thread>

namespace HeadlessEditor
{
	namespace
	{
		// A frame time computed as k/fps lands a hair below the clip frame it means; the slack keeps
		// it on that frame.
		constexpr double FrameSlack = 1e-6;
		// With --fps and --seconds both at their limits a play has 86,400,000 frames, which still
		// fits the int of CountStreamFrames.
		constexpr double MaxFramesPerSecond = 1000.0;
		constexpr double MaxSeconds = 24.0 * 60.0 * 60.0;

		// The whole text must be a number: "30x" stops short of End and fails. from_chars also
		// reads "inf" and "nan", hence the isfinite test. OutValue may have been changed even when
		// this returns false.
		bool ParseNumber(const std::string& Text, double& OutValue)
		{
			const char* const End = Text.data() + Text.size();
			const std::from_chars_result Result = std::from_chars(Text.data(), End, OutValue);
			return !Text.empty() && Result.ec == std::errc() && Result.ptr == End && std::isfinite(OutValue);
		}

		bool ParsePort(const std::string& Text, int& OutPort)
		{
			// Five digits at most keeps stoi from throwing on overflow; 99999 gets through here
			// and fails the range check below.
			if (Text.empty() || Text.size() > 5 || Text.find_first_not_of("0123456789") != std::string::npos)
			{
				return false;
			}
			const int Port = std::stoi(Text);
			if (Port < 1 || Port > 65535)
			{
				return false;
			}
			OutPort = Port;
			return true;
		}

		// The count of frames and their send times must use the same rate, so both get it here.
		double PlayRate(const FMotionClip& Clip, const FStreamPlayOptions& Options)
		{
			return Options.FramesPerSecond > 0.0 ? Options.FramesPerSecond : Clip.GetFrameRate();
		}
	}

	bool ParseStreamPlayArguments(const std::vector<std::string>& Arguments, FStreamPlayOptions& OutOptions, std::string& OutError)
	{
		// Filled locally and copied out only on success, so OutOptions stays untouched when an
		// argument is refused.
		FStreamPlayOptions Options;
		bool bHasPort = false;
		bool bHasSeconds = false;
		for (std::size_t Index = 0; Index < Arguments.size(); ++Index)
		{
			const std::string& Word = Arguments[Index];
			if (Word == "--loop")
			{
				Options.bLoop = true;
				continue;
			}
			if (Word == "--keep-rest")
			{
				Options.bKeepRestPose = true;
				continue;
			}
			if (Word == "--to" || Word == "--fps" || Word == "--seconds" || Word == "--scale" || Word == "--map")
			{
				if (Index + 1 >= Arguments.size())
				{
					OutError = Word + (Word == "--map" ? " needs a joint map file after it" : Word == "--to" ? " needs a port after it"
																											 : " needs a number after it");
					return false;
				}
				// Moves Index on to the value, so the loop does not take it for a motion file on
				// its next pass.
				const std::string& Value = Arguments[++Index];
				if (Word == "--to")
				{
					if (!ParsePort(Value, Options.Port))
					{
						OutError = "the port after --to must be a whole number from 1 to 65535, not \"" + Value + "\"";
						return false;
					}
					bHasPort = true;
				}
				else if (Word == "--fps")
				{
					if (!ParseNumber(Value, Options.FramesPerSecond) || !(Options.FramesPerSecond > 0.0) || Options.FramesPerSecond > MaxFramesPerSecond)
					{
						OutError = "the frame rate after --fps must be a number of frames per second above 0 and up to 1000, not \"" + Value + "\"";
						return false;
					}
				}
				else if (Word == "--seconds")
				{
					if (!ParseNumber(Value, Options.Seconds) || !(Options.Seconds > 0.0) || Options.Seconds > MaxSeconds)
					{
						OutError = "the time after --seconds must be a number of seconds above 0 and up to a day, not \"" + Value + "\"";
						return false;
					}
					bHasSeconds = true;
				}
				else if (Word == "--scale")
				{
					if (!ParseNumber(Value, Options.MetresPerUnit) || !(Options.MetresPerUnit > 0.0))
					{
						OutError = "the scale after --scale must be a number of metres per BVH unit above 0, not \"" + Value + "\"";
						return false;
					}
				}
				else
				{
					Options.MapFile = Value;
				}
				continue;
			}
			// Tests the start of the word only, so a file name with "--" further in still counts
			// as a file.
			if (Word.rfind("--", 0) == 0)
			{
				OutError = "stream play has no option " + Word + " (it takes --to, --fps, --seconds, --loop, --scale, --map and --keep-rest)";
				return false;
			}
			if (!Options.MotionFile.empty())
			{
				OutError = "stream play sends one motion file, but both " + Options.MotionFile + " and " + Word + " were given";
				return false;
			}
			Options.MotionFile = Word;
		}
		if (Options.MotionFile.empty())
		{
			OutError = "stream play needs a motion file (a BVH)";
			return false;
		}
		if (!bHasPort)
		{
			OutError = "stream play needs --to <port>: the port the Live Link source listens on";
			return false;
		}
		// Without a time CountStreamFrames stops after one pass, so --loop would have no effect.
		if (Options.bLoop && !bHasSeconds)
		{
			OutError = "--loop needs --seconds to say how long to repeat the clip";
			return false;
		}
		OutOptions = Options;
		return true;
	}

	int CountStreamFrames(const FMotionClip& Clip, const FStreamPlayOptions& Options)
	{
		const double Seconds = Options.Seconds > 0.0 ? Options.Seconds : Clip.GetDuration();
		// A part of a frame counts as a whole one: 0.05 s at 30 frames per second is 1.5, so 2.
		// Taking the slack off first keeps a rounding error such as 3.0000000001 from becoming 4.
		const double Count = std::ceil(Seconds * PlayRate(Clip, Options) - FrameSlack);
		return Count < 1.0 ? 1 : static_cast<int>(Count);
	}

	// In a 10-frame clip at 30 frames per second, Time 0.5 gives index 15: frame 5 with bLoop,
	// frame 9 without.
	int ClipFrameAt(const FMotionClip& Clip, double Time, bool bLoop)
	{
		const int FrameCount = Clip.GetFrameCount();
		if (FrameCount <= 0)
		{
			return 0;
		}
		const double Index = std::floor(Time * Clip.GetFrameRate() + FrameSlack);
		// Written as a negation so that a NaN also ends up at frame 0.
		if (!(Index > 0.0))
		{
			return 0;
		}
		if (bLoop)
		{
			// Wrapped while still a double, because the index of a long play may not fit an int
			// before it is reduced.
			return static_cast<int>(std::fmod(Index, static_cast<double>(FrameCount)));
		}
		return Index >= FrameCount ? FrameCount - 1 : static_cast<int>(Index);
	}

	// Seconds since the steady clock's own epoch: only differences mean anything, and WaitUntil
	// expects the same scale.
	double FSteadyPlayClock::Now()
	{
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
		const int Count = CountStreamFrames(Clip, Options);
		const double Start = Clock.Now();
		for (int Frame = 0; Frame < Count; ++Frame)
		{
			// Worked out from the frame number, not summed up, so rounding does not build up.
			// Sending a 30 fps clip at 60 gives clip frames 0, 0, 1, 1 for the first four.
			const double Time = Frame / Rate;
			Clock.WaitUntil(Start + Time);
			// Sent before Tick, so that the frame is already on its way when the editor updates.
			// After a failure FramesSent counts only the earlier frames.
			if (!Sender.SendFrame(Clip.GetFrame(ClipFrameAt(Clip, Time, Options.bLoop)), Time, OutError))
			{
				OutResult.Seconds = Clock.Now() - Start;
				return false;
			}
			++OutResult.FramesSent;
			if (Tick)
			{
				Tick(Time);
			}
		}
		// The last frame is shown for its frame time too, so a play lasts the time asked for.
		Clock.WaitUntil(Start + Count / Rate);
		OutResult.Seconds = Clock.Now() - Start;
		return true;
	}
}
