#include "live/clip_play.h"

#include "formats/motion_clip.h"
#include "session/session.h"
#include "live/stream_player.h"

#include <cstdio>
#include <filesystem>

namespace HeadlessEditor
{
	bool LoadClipToPlay(FSession& Session, const std::vector<std::string>& Arguments, FStreamPlayOptions& OutOptions, FMotionClip& OutClip, std::string& OutProblem)
	{
		if (!ParseStreamPlayArguments(Arguments, OutOptions, OutProblem))
		{
			return false;
		}
		OutOptions.MotionFile = Session.ResolvePath(OutOptions.MotionFile);
		FMotionClipOptions ClipOptions;
		ClipOptions.MetresPerUnit = OutOptions.MetresPerUnit;
		ClipOptions.bKeepRestPose = OutOptions.bKeepRestPose;
		if (!OutOptions.MapFile.empty())
		{
			OutOptions.MapFile = Session.ResolvePath(OutOptions.MapFile);
			ClipOptions.MapFile = OutOptions.MapFile;
		}
		return OutClip.Load(OutOptions.MotionFile, ClipOptions, OutProblem);
	}

	std::string DescribeSentClip(const FStreamPlayOptions& Options, const FStreamPlayResult& Result)
	{
		char Seconds[32];
		std::snprintf(Seconds, sizeof(Seconds), "%.2f", Result.Seconds);
		return "Sent " + std::to_string(Result.FramesSent) + (Result.FramesSent == 1 ? " frame" : " frames") + " of " + std::filesystem::path(Options.MotionFile).filename().string() + " to 127.0.0.1:" + std::to_string(Options.Port) + " over " + Seconds + " seconds";
	}
}
