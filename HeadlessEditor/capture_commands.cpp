// stream capture / stream replay: a user's sender recorded as it arrives, and sent again with the same
// timing, while the editor keeps ticking Live Link as its frames do.

#include "commands.h"
#include "editor_context.h"
#include "editor_rate.h"
#include "session.h"
#include "stream_capture.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace HeadlessEditor
{
	namespace
	{
		// A day in seconds, 86400, and the largest speed factor; both limits are inclusive. The
		// command messages spell them out in words, so change those texts along with the numbers.
		constexpr double MaxCaptureSeconds = 24.0 * 3600.0;
		constexpr double MaxReplaySpeed = 1000.0;

		// Accepts digits alone, so signs, spaces and fractions fail before strtol runs. Five
		// digits give at most 99999, which fits a long; the range test then refuses 0 and 65536.
		// OutPort is written only on success.
		bool ParseWholePort(const std::string& Text, uint16_t& OutPort)
		{
			if (Text.empty() || Text.size() > 5 || Text.find_first_not_of("0123456789") != std::string::npos)
			{
				return false;
			}
			const long Value = std::strtol(Text.c_str(), nullptr, 10);
			if (Value < 1 || Value > 65535)
			{
				return false;
			}
			OutPort = uint16_t(Value);
			return true;
		}

		// The whole text must be a number: "2.5s" stops strtod early and is refused. Not-a-number
		// fails both comparisons and infinity exceeds Highest. OutValue is overwritten even when
		// the result is false.
		bool ParsePositive(const std::string& Text, double Highest, double& OutValue)
		{
			char* End = nullptr;
			OutValue = std::strtod(Text.c_str(), &End);
			return !Text.empty() && End == Text.c_str() + Text.size() && OutValue > 0.0 && OutValue <= Highest;
		}

		// Formats with a fixed number of decimals, so 2.5 with two decimals gives "2.50".
		std::string Fixed(double Value, int Decimals)
		{
			char Text[64];
			std::snprintf(Text, sizeof(Text), "%.*f", Decimals, Value);
			return Text;
		}

		// Only a count of exactly 1 takes the singular; 0 gives "0 datagrams".
		std::string Plural(std::size_t Count, const char* One, const char* Many)
		{
			return std::to_string(Count) + " " + (Count == 1 ? One : Many);
		}

		// Reads "--name value" pairs and one plain word (a file) into Options and File.
		bool ParseOptions(const std::string& Action, const std::vector<std::string>& Arguments, const std::vector<std::string>& Names, bool bTakesFile,
			std::map<std::string, std::string>& OutOptions, std::string& OutFile, std::string& OutProblem)
		{
			std::string Known;
			for (const std::string& Name : Names)
			{
				Known += (Known.empty() ? "" : ", ") + Name;
			}
			for (std::size_t Index = 0; Index < Arguments.size(); ++Index)
			{
				const std::string& Word = Arguments[Index];
				// Searching backwards from position 0 can match only at the start, which makes
				// this a prefix test.
				if (Word.rfind("--", 0) == 0)
				{
					if (std::find(Names.begin(), Names.end(), Word) == Names.end())
					{
						OutProblem = Action + " has no option " + Word + " (it takes " + Known + ")";
						return false;
					}
					if (Index + 1 >= Arguments.size())
					{
						OutProblem = Word + " needs a value after it";
						return false;
					}
					// The next word is the value whatever it looks like, even if it starts with
					// "--"; advancing Index keeps it from being read again. A repeated option
					// keeps its last value.
					OutOptions[Word] = Arguments[++Index];
					continue;
				}
				// An empty OutFile means no file has been seen yet, so a second plain word is
				// refused, as is the first when the command takes no file.
				if (!bTakesFile || !OutFile.empty())
				{
					OutProblem = Action + " does not take \"" + Word + "\"";
					return false;
				}
				OutFile = Word;
			}
			return true;
		}
	}

	void RegisterCaptureCommands(FSession& Session, FEditorContext& Context)
	{
		// The command bodies run long after this method returns, so they copy this pointer. The
		// context must outlive the session's use of the commands.
		FEditorContext* ContextPtr = &Context;

		Session.AddCommand({"stream capture", "--port <port> --seconds S --out <file.vmccap>",
			"record the datagrams that arrive on a port, with their arrival times, into a capture file", 6, 6,
			[ContextPtr](FSession& Session, const std::vector<std::string>& Arguments) {
			std::map<std::string, std::string> Options;
			std::string Unused;
			std::string Problem;
			if (!ParseOptions("stream capture", Arguments, {"--port", "--seconds", "--out"}, false, Options, Unused, Problem))
			{
				Session.Error(Problem);
				return;
			}
			uint16_t Port = 0;
			double Seconds = 0.0;
			// Looking up an absent option yields an empty text, which the parser refuses. That
			// matters because six words can still lack an option, as when --port is given twice.
			if (!ParseWholePort(Options["--port"], Port))
			{
				Session.Error("the port after --port must be a whole number from 1 to 65535, not \"" + Options["--port"] + "\"");
				return;
			}
			if (!ParsePositive(Options["--seconds"], MaxCaptureSeconds, Seconds))
			{
				Session.Error("the time after --seconds must be a number of seconds above 0 and up to a day, not \"" + Options["--seconds"] + "\"");
				return;
			}
			if (Options["--out"].empty())
			{
				Session.Error("stream capture needs --out <file.vmccap>: where to write what arrives");
				return;
			}
			const std::string Path = Session.ResolvePath(Options["--out"]);
			FCapture Capture;
			// The callback keeps the editor ticking during the capture, which would otherwise hold
			// up Live Link until the time is over.
			if (!CaptureDatagrams(
					Port, Seconds, EditorFrameSeconds, [ContextPtr]() {
						ContextPtr->Tick();
					},
					Capture, Problem))
			{
				Session.Error(Problem);
				return;
			}
			// The file is written once the capture has finished, so a failed capture returns
			// without touching the output path.
			if (!WriteCaptureFile(Path, Capture, Problem))
			{
				Session.Error(Problem);
				return;
			}
			// The time shown is the length asked for, not a measured one.
			Session.PrintLine("Captured " + Plural(Capture.Datagrams.size(), "datagram", "datagrams") + " from " + Plural(Capture.Senders().size(), "sender", "senders") +
				" on port " + std::to_string(Port) + " over " + Fixed(Seconds, 2) + " seconds into " + Path);
							}});

		Session.AddCommand({"stream replay", "<file.vmccap> --to <port> [--speed X]",
			"send a capture's datagrams to 127.0.0.1:<port> with their recorded timing (X times as fast), each sender from its own socket", 3, 5,
			[ContextPtr](FSession& Session, const std::vector<std::string>& Arguments) {
			std::map<std::string, std::string> Options;
			std::string File;
			std::string Problem;
			if (!ParseOptions("stream replay", Arguments, {"--to", "--speed"}, true, Options, File, Problem))
			{
				Session.Error(Problem);
				return;
			}
			if (File.empty())
			{
				Session.Error("stream replay needs a capture file (.vmccap)");
				return;
			}
			uint16_t Port = 0;
			if (!ParseWholePort(Options["--to"], Port))
			{
				Session.Error(Options.count("--to") == 0 ? "stream replay needs --to <port>: the port the Live Link source listens on"
														 : "the port after --to must be a whole number from 1 to 65535, not \"" + Options["--to"] + "\"");
				return;
			}
			double Speed = 1.0;
			// Presence is tested before the lookup, so a replay without --speed keeps 1.0, the
			// recorded timing, while a bad value is an error.
			if (Options.count("--speed") != 0 && !ParsePositive(Options["--speed"], MaxReplaySpeed, Speed))
			{
				Session.Error("the speed after --speed must be a number above 0 and up to 1000, not \"" + Options["--speed"] + "\"");
				return;
			}
			const std::string Path = Session.ResolvePath(File);
			FCapture Capture;
			if (!ReadCaptureFile(Path, Capture, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FReplayResult Result;
			const bool bReplayed = ReplayCapture(
				Capture, Port, Speed, EditorFrameSeconds, [ContextPtr]() {
					ContextPtr->Tick();
				},
				Result, Problem);
			// Printed whether or not the replay succeeded, so after a failure the user still sees
			// what Result counted; the error follows it.
			Session.PrintLine("Replayed " + Plural(Result.Datagrams, "datagram", "datagrams") + " from " + Plural(Capture.Senders().size(), "sender", "senders") + " of " +
				std::filesystem::path(Path).filename().string() + " to 127.0.0.1:" + std::to_string(Port) + " over " + Fixed(Result.Seconds, 2) + " seconds");
			if (!bReplayed)
			{
				Session.Error(Problem);
			}
							}});
	}
}
