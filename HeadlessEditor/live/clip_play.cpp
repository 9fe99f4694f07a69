/*
 * Loads the motion clip a stream will play and words the report once it is sent; both work from
 * the same options, whose paths LoadClipToPlay replaces with resolved ones.
 */
#include "live/clip_play.h"

#include "formats/motion_clip.h"
#include "live/stream_player.h"
#include "session/output_text.h"
#include "session/session.h"

namespace HeadlessEditor
{
	bool LoadClipToPlay(FSession& Session, FStreamPlayOptions& InOutOptions, FMotionClip& OutClip, std::string& OutProblem)
	{
		// Written back to the caller's options, and it stays so even when the load fails.
		InOutOptions.MotionFile = Session.ResolvePath(InOutOptions.MotionFile);
		FMotionClipOptions ClipOptions;
		ClipOptions.MetresPerUnit = InOutOptions.MetresPerUnit;
		ClipOptions.bKeepRestPose = InOutOptions.bKeepRestPose;
		// Without a map file, ClipOptions.MapFile keeps its default and no path is resolved.
		if (!InOutOptions.MapFile.empty())
		{
			InOutOptions.MapFile = Session.ResolvePath(InOutOptions.MapFile);
			ClipOptions.MapFile = InOutOptions.MapFile;
		}
		return OutClip.Load(InOutOptions.MotionFile, ClipOptions, OutProblem);
	}

	std::string DescribeSentClip(const FStreamPlayOptions& Options, const FStreamPlayResult& Result)
	{
		return "Sent " + std::to_string(Result.FramesSent) + (Result.FramesSent == 1 ? " frame" : " frames") + " of " + FileName(Options.MotionFile) + " to 127.0.0.1:" + std::to_string(Options.Port) + " over " + Fixed(Result.Seconds, 2) + " seconds";
	}
}
