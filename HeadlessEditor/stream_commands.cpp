// stream play: the user's test bench for the live path, a motion clip sent as a VMC performer
// would send it, while the editor keeps ticking Live Link as it does every frame.

#include "clip_play.h"
#include "commands.h"
#include "editor_context.h"
#include "motion_clip.h"
#include "session.h"
#include "session_sender.h"
#include "stream_player.h"
#include "vmc_sender.h"

namespace HeadlessEditor
{
	void RegisterStreamCommands(FSession& Session, FEditorContext& Context)
	{
		FEditorContext* ContextPtr = &Context;

		Session.AddCommand({"stream play", "<motion.bvh> --to <port> [--fps N] [--seconds S] [--loop] [--scale M] [--map F] [--keep-rest]",
			"send a BVH motion clip in real time as a VMC stream to 127.0.0.1:<port>, ticking Live Link between frames", 1, 32,
			[ContextPtr](FSession& Session, const std::vector<std::string>& Arguments) {
			FStreamPlayOptions Options;
			FMotionClip Clip;
			std::string Problem;
			if (!LoadClipToPlay(Session, Arguments, Options, Clip, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FVmcSender& Sender = SessionVmcSender();
			if (!Sender.Open(Options.Port, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FSteadyPlayClock Clock;
			FStreamPlayResult Result;
			const bool bPlayed = PlayStream(
				Clip, Options, Sender, Clock, [ContextPtr](double) {
					ContextPtr->Tick();
				},
				Result, Problem);
			Session.PrintLine(DescribeSentClip(Options, Result));
			if (!bPlayed)
			{
				Session.Error(Problem);
			}
							}});
	}
}
