// stream play, capture and replay: the user's test bench for the live path. A motion clip sent as a
// VMC performer would send it, and a user's own sender recorded as it arrives and sent again with the
// same timing, while the editor keeps ticking Live Link as it does every frame.

#include "commands/commands.h"
#include "editor/editor_context.h"
#include "editor/editor_rate.h"
#include "formats/capture_file.h"
#include "formats/motion_clip.h"
#include "live/clip_play.h"
#include "live/session_sender.h"
#include "live/stream_capture.h"
#include "live/stream_player.h"
#include "live/vmc_sender.h"
#include "session/command_options.h"
#include "session/output_text.h"
#include "session/session.h"

#include <string>
#include <vector>

namespace HeadlessEditor
{
	namespace
	{
		// Everything that can fail without the network comes first: the port is opened only once
		// the options are parsed and the clip is loaded.
		void RunStreamPlay(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			FStreamPlayOptions Options;
			FMotionClip Clip;
			std::string Problem;
			// The order matters, as loading uses the Options that parsing fills in. The second
			// call is skipped when the first fails, so Problem holds the reason of the step that
			// stopped.
			if (!ParseStreamPlayArguments(Arguments, Options, Problem) || !LoadClipToPlay(Session, Options, Clip, Problem))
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
			// The player passes a number to its callback; the editor tick has no use for it.
			const auto Tick = [&Context](double) {
				Context.Tick();
			};
			const bool bPlayed = PlayStream(Clip, Options, Sender, Clock, Tick, Result, Problem);
			// Printed before the outcome is checked, so a play that stops part way still reports
			// what Result holds, followed by the error.
			Session.PrintLine(DescribeSentClip(Options, Result));
			if (!bPlayed)
			{
				Session.Error(Problem);
			}
		}

		// A day: a capture longer than that is a mistake, not a take.
		constexpr double LongestCaptureSeconds = 86400.0;
		// The upper limit of --speed. The option's message spells out 1000 as text, as the
		// capture's message does with 86400, so a changed limit must be changed there too.
		constexpr double FastestReplay = 1000.0;

		// Only a count of exactly 1 takes the singular, so nothing received reads "0 datagrams".
		std::string Plural(std::size_t Count, const char* One, const char* Many)
		{
			return std::to_string(Count) + " " + (Count == 1 ? One : Many);
		}

		// The static is filled once by the lambda and lives until the program ends, so returning a
		// reference is fine. The Syntax inside the lambda is a separate local that hides the outer
		// one.
		const FCommandSyntax& CaptureSyntax()
		{
			static const FCommandSyntax Syntax = [] {
				FCommandSyntax Syntax;
				Syntax.Command = "stream capture";
				// This range is what lets RunStreamCapture narrow the port to 16 bits without
				// losing anything.
				Syntax.Options = {Required(WholeNumberOption("--port", "<port>", "a port", 1, 65535, "a port, a whole number from 1 to 65535"), "the port the sender sends to"),
					Required(NumberOption("--seconds", "S", 0.0, LongestCaptureSeconds, "a time from 0 to 86400 seconds (a day)")),
					Required(TextOption("--out", "<file.vmccap>"), "where to write what arrives")};
				return Syntax;
			}();
			return Syntax;
		}

		const FCommandSyntax& ReplaySyntax()
		{
			static const FCommandSyntax Syntax = [] {
				FCommandSyntax Syntax;
				Syntax.Command = "stream replay";
				Syntax.Subject = "<file.vmccap>";
				Syntax.SubjectNoun = "a capture file (.vmccap)";
				Syntax.Options = {Required(GetClipPlayOption("--to"), "the port the Live Link source listens on"),
					NumberOption("--speed", "X", 0.0, FastestReplay, "a speed from 0 to 1000 times the recorded one")};
				return Syntax;
			}();
			return Syntax;
		}

		void RunStreamCapture(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Words)
		{
			FCommandArguments Arguments;
			std::string Problem;
			if (!ReadCommandArguments(CaptureSyntax(), Words, Arguments, Problem))
			{
				Session.Error(Problem);
				return;
			}
			// The options read here are marked Required in the syntax, so the zero fallbacks are
			// not expected to be used.
			const int Port = Arguments.GetWholeNumber("--port", 0);
			const double Seconds = Arguments.GetNumber("--seconds", 0.0);
			const std::string Path = Session.ResolvePath(Arguments.GetText("--out"));
			FCapture Capture;
			const auto Tick = [&Context]() {
				Context.Tick();
			};
			// The file is written only after the capture has succeeded, so a failed capture does
			// not touch the output path. Tick is handed in so that the editor can keep running
			// while datagrams are awaited.
			if (!CaptureDatagrams(uint16_t(Port), Seconds, EditorFrameSeconds, Tick, Capture, Problem) || !WriteCaptureFile(Path, Capture, Problem))
			{
				Session.Error(Problem);
				return;
			}
			// The seconds shown are the length asked for, not a measured time.
			Session.PrintLine("Captured " + Plural(Capture.Datagrams.size(), "datagram", "datagrams") + " from " + Plural(Capture.Senders().size(), "sender", "senders") +
				" on port " + std::to_string(Port) + " over " + Fixed(Seconds, 2) + " seconds into " + Path);
		}

		void RunStreamReplay(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Words)
		{
			FCommandArguments Arguments;
			std::string Problem;
			if (!ReadCommandArguments(ReplaySyntax(), Words, Arguments, Problem))
			{
				Session.Error(Problem);
				return;
			}
			const int Port = Arguments.GetWholeNumber("--to", 0);
			const std::string Path = Session.ResolvePath(Arguments.GetSubject());
			FCapture Capture;
			// The whole capture is read before the first datagram goes out, so an unreadable file
			// sends nothing.
			if (!ReadCaptureFile(Path, Capture, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FReplayResult Result;
			const auto Tick = [&Context]() {
				Context.Tick();
			};
			const bool bReplayed = ReplayCapture(Capture, uint16_t(Port), Arguments.GetNumber("--speed", 1.0), EditorFrameSeconds, Tick, Result, Problem);
			// Datagrams and seconds come from Result, but senders from the capture itself. A
			// replay that stops after 40 of 100 datagrams reports 40, yet still counts all
			// recorded senders. The error, if there is one, follows this line.
			Session.PrintLine("Replayed " + Plural(Result.Datagrams, "datagram", "datagrams") + " from " + Plural(Capture.Senders().size(), "sender", "senders") + " of " +
				FileName(Path) + " to 127.0.0.1:" + std::to_string(Port) + " over " + Fixed(Result.Seconds, 2) + " seconds");
			if (!bReplayed)
			{
				Session.Error(Problem);
			}
		}
	}

	// These handlers take the editor context as an extra parameter, which they need for ticking;
	// WithContext supplies it, so they fit the same session-and-words form as handlers registered
	// directly.
	void RegisterStreamCommands(FSession& Session, FEditorContext& Context)
	{
		Session.AddCommand({"stream play", "<motion.bvh> --to <port> [--fps N] [--seconds S] [--loop] [--scale M] [--map F] [--keep-rest]",
			"send a BVH motion clip in real time as a VMC stream to 127.0.0.1:<port>, ticking Live Link between frames", 1, 32,
			WithContext(Context, RunStreamPlay)});
		// The minimum is 0 because the command has no subject, so a call without words gets as far
		// as ReadCommandArguments. The limits count words: the three options with their values
		// make six.
		Session.AddCommand({"stream capture", "--port <port> --seconds S --out <file.vmccap>",
			"record the datagrams that arrive on a port, with their arrival times, into a capture file", 0, 12, WithContext(Context, RunStreamCapture)});
		Session.AddCommand({"stream replay", "<file.vmccap> --to <port> [--speed X]",
			"send a capture's datagrams to 127.0.0.1:<port> with their recorded timing (X times as fast), each sender from its own socket", 1, 9,
			WithContext(Context, RunStreamReplay)});
	}
}
