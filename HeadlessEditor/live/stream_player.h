// `stream play`: a motion clip sent in real time as a VMC stream. The engine-free part: reading the
// action's arguments and the timing of the frames.

#pragma once

#include "session/command_options.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace HeadlessEditor
{
	class FMotionClip;
	class FVmcSender;

	struct FStreamPlayOptions
	{
		// As written in the action; the caller resolves it against the session's folder.
		std::string MotionFile;
		int Port = 0;
		// Frames sent per second; 0 sends at the file's own rate.
		double FramesPerSecond = 0.0;
		// How long to send; 0 sends one pass of the clip.
		double Seconds = 0.0;
		bool bLoop = false;
		double MetresPerUnit = 0.01;
		// As written in the action, empty for a built-in naming.
		std::string MapFile;
		// Rotations relative to the clip's own rest pose rather than the T-pose.
		bool bKeepRestPose = false;
	};

	// stream play's words: `<motion.bvh> --to <port> [--fps N] [--seconds S] [--loop] [--scale M] [--map F]
	// [--keep-rest]`.
	const FCommandSyntax& GetStreamPlaySyntax();

	// One of the options that say how a clip is sent (--to, --loop, --scale, --map, --keep-rest), for
	// another action that plays a clip (record --play) to take as stream play does.
	FCommandOption GetClipPlayOption(const std::string& Name);

	// Every option of stream play but --fps and --seconds, which an action that plays a clip bounds
	// by its own measure: what record --play takes from stream play.
	std::vector<FCommandOption> GetClipPlayOptions();

	// The play options from an action's words read with stream play's options, or options of the
	// same names (--fps and --seconds may be bounded otherwise); MotionFile as written. False with
	// OutError when the options do not go together.
	bool ReadStreamPlayOptions(const std::string& MotionFile, const FCommandArguments& Arguments, FStreamPlayOptions& OutOptions, std::string& OutError);

	// Reads stream play's words. Returns false with OutError one sentence saying what is wrong.
	bool ParseStreamPlayArguments(const std::vector<std::string>& Arguments, FStreamPlayOptions& OutOptions, std::string& OutError);

	// How many frames a play sends: one each 1/fps seconds over the time asked for (one pass of the
	// clip when no time is given).
	std::int64_t CountStreamFrames(const FMotionClip& Clip, const FStreamPlayOptions& Options);

	// The clip frame shown at Time seconds into the play: picked by the clip's own frame rate,
	// wrapped round with bLoop, held at the last frame without.
	std::int64_t ClipFrameAt(const FMotionClip& Clip, double Time, bool bLoop);

	struct FStreamPlayResult
	{
		std::int64_t FramesSent = 0;
		// By the play's clock, from the start to the end of the last frame's time.
		double Seconds = 0.0;
	};

	// Where a play's time comes from: the steady clock in the editor, a clock of their own in tests.
	class FPlayClock
	{
	public:
		virtual ~FPlayClock() = default;
		// Seconds from a start of the clock's choosing.
		virtual double Now() = 0;
		// Returns once Now() has reached Seconds (at once if it has).
		virtual void WaitUntil(double Seconds) = 0;
	};

	class FSteadyPlayClock : public FPlayClock
	{
	public:
		virtual double Now() override;
		virtual void WaitUntil(double Seconds) override;
	};

	// Sends the clip in real time: frame k at start + k/fps, Tick called with k/fps after the frame is
	// sent (the editor's frame). A frame the clock reaches late is sent at once, never left out. The
	// play ends at the time asked for (or after one pass), whatever the clip's frame time.
	// Returns false with OutError when a frame could not be sent.
	bool PlayStream(const FMotionClip& Clip, const FStreamPlayOptions& Options, FVmcSender& Sender, FPlayClock& Clock,
		const std::function<void(double FrameSeconds)>& Tick, FStreamPlayResult& OutResult, std::string& OutError);
}
