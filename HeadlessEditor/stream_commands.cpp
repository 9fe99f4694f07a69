// stream play: the user's test bench for the live path, a motion clip sent as a VMC performer
// would send it, while the editor keeps ticking Live Link as it does every frame.

#include "commands.h"
#include "editor_context.h"
#include "motion_clip.h"
#include "session.h"
#include "stream_player.h"
#include "vmc_sender.h"

#include <cstdio>
#include <filesystem>

namespace HeadlessEditor
{
	namespace
	{
		std::string FormatSeconds(double Seconds)
		{
			char Text[32];
			std::snprintf(Text, sizeof(Text), "%.2f", Seconds);
			return Text;
		}
	}

	void RegisterStreamCommands(FSession& Session, FEditorContext& Context)
	{
		FEditorContext* ContextPtr = &Context;

		Session.AddCommand({"stream play", "<motion.bvh> --to <port> [--fps N] [--seconds S] [--loop] [--scale M] [--map F] [--keep-rest]",
			"send a BVH motion clip in real time as a VMC stream to 127.0.0.1:<port>, ticking Live Link between frames", 1, 32,
			[ContextPtr](FSession& Session, const std::vector<std::string>& Arguments) {
			FStreamPlayOptions Options;
			std::string Problem;
			if (!ParseStreamPlayArguments(Arguments, Options, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FMotionClipOptions ClipOptions;
			ClipOptions.MetresPerUnit = Options.MetresPerUnit;
			ClipOptions.bKeepRestPose = Options.bKeepRestPose;
			if (!Options.MapFile.empty())
			{
				ClipOptions.MapFile = Session.ResolvePath(Options.MapFile);
			}
			const std::string Path = Session.ResolvePath(Options.MotionFile);
			FMotionClip Clip;
			if (!Clip.Load(Path, ClipOptions, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FVmcSender Sender;
			if (!Sender.Open(Options.Port, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FStreamPlayResult Result;
			const bool bPlayed = PlayStream(
				Clip, Options, Sender, [ContextPtr]() {
					ContextPtr->Tick();
				},
				Result, Problem);
			const std::string Name = std::filesystem::path(Path).filename().string();
			Session.PrintLine("Sent " + std::to_string(Result.FramesSent) + (Result.FramesSent == 1 ? " frame" : " frames") + " of " + Name + " to 127.0.0.1:" + std::to_string(Options.Port) + " over " + FormatSeconds(Result.Seconds) + " seconds");
			if (!bPlayed)
			{
				Session.Error(Problem);
			}
							}});
	}
}
