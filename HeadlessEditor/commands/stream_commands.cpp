// stream play: the user's test bench for the live path, a motion clip sent as a VMC performer
// would send it, while the editor keeps ticking Live Link as it does every frame.

#include "commands/commands.h"
#include "editor/editor_context.h"
#include "formats/motion_clip.h"
#include "live/clip_play.h"
#include "live/stream_player.h"
#include "live/vmc_sender.h"
#include "session/session.h"

namespace HeadlessEditor
{
	namespace
	{
		void RunStreamPlay(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			FStreamPlayOptions Options;
			FMotionClip Clip;
			std::string Problem;
			if (!ParseStreamPlayArguments(Arguments, Options, Problem) || !LoadClipToPlay(Session, Options, Clip, Problem))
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
			FSteadyPlayClock Clock;
			FStreamPlayResult Result;
			const auto Tick = [&Context](double) {
				Context.Tick();
			};
			const bool bPlayed = PlayStream(Clip, Options, Sender, Clock, Tick, Result, Problem);
			Session.PrintLine(DescribeSentClip(Options, Result));
			if (!bPlayed)
			{
				Session.Error(Problem);
			}
		}
	}

	void RegisterStreamCommands(FSession& Session, FEditorContext& Context)
	{
		Session.AddCommand({"stream play", "<motion.bvh> --to <port> [--fps N] [--seconds S] [--loop] [--scale M] [--map F] [--keep-rest]",
			"send a BVH motion clip in real time as a VMC stream to 127.0.0.1:<port>, ticking Live Link between frames", 1, 32,
			WithContext(Context, RunStreamPlay)});
	}
}
