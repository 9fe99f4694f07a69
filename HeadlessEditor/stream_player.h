// `stream play`: a motion clip sent in real time as a VMC stream. The engine-free part: reading the
// action's arguments and the timing of the frames.

#pragma once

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

	// Reads `<motion file> --to <port> [--fps N] [--seconds S] [--loop] [--scale M] [--map F] [--keep-rest]`.
	// Returns false with OutError one sentence saying what is wrong.
	bool ParseStreamPlayArguments(const std::vector<std::string>& Arguments, FStreamPlayOptions& OutOptions, std::string& OutError);

	// How many frames a play sends: one each 1/fps seconds over the time asked for (one pass of the
	// clip when no time is given).
	int CountStreamFrames(const FMotionClip& Clip, const FStreamPlayOptions& Options);

	// The clip frame shown at Time seconds into the play: picked by the clip's own frame rate,
	// wrapped round with bLoop, held at the last frame without.
	int ClipFrameAt(const FMotionClip& Clip, double Time, bool bLoop);

	struct FStreamPlayResult
	{
		int FramesSent = 0;
		double Seconds = 0.0;
	};

	// Sends the clip in real time: frame k at start + k/fps, Tick called after each frame is sent
	// (the editor's frame). Returns false with OutError when a frame could not be sent.
	bool PlayStream(const FMotionClip& Clip, const FStreamPlayOptions& Options, FVmcSender& Sender, const std::function<void()>& Tick,
		FStreamPlayResult& OutResult, std::string& OutError);
}
