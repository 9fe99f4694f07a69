// The headless editor left at its prompt while a performer app streams to a source: its frames go on
// (Live Link ticks) and its memory stays where it was, through an hour of a 60 fps sender sent as
// fast as the source takes it.

#include "bounded_wait.h"
#include "editor_process.h"
#include "free_udp_port.h"
#include "osc_test_writer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
	// The frames received column of the Kelvimo subject's row of `livelink subjects`:
	// "  Kelvimo <port> | Kelvimo | <frames> | <rate> fps | <age>"; -1 without such a row.
	long FramesReceived(const std::string& Subjects)
	{
		const std::size_t Row = Subjects.find("  Kelvimo ");
		if (Row == std::string::npos)
		{
			return -1;
		}
		std::size_t Bar = Subjects.find(" | ", Row);
		Bar = Subjects.find(" | ", Bar + 3);
		return std::atol(Subjects.c_str() + Bar + 3);
	}

	long AskFramesReceived(FEditorProcess& Editor)
	{
		Editor.Type("livelink subjects");
		return FramesReceived(Editor.WaitFor("kelvimo> "));
	}

	// Waits (bounded) until Live Link has taken in what was sent: its count of the subject's frames
	// no longer grows across a few of the prompt's ticks. The frames received, or -1 on time-out.
	long WaitUntilTakenIn(FEditorProcess& Editor)
	{
		long Previous = -1;
		long Current = -1;
		const bool bSettled = kelvimo_tests::WaitUntil([&] {
			Previous = Current;
			// The prompt ticks 60 times a second; a tenth of a second spans several ticks.
			std::this_thread::sleep_for(std::chrono::milliseconds(100));
			Current = AskFramesReceived(Editor);
			return Current > 0 && Current == Previous;
		});
		return bSettled ? Current : -1;
	}
}

TEST(IdlePrompt, AnHourOfFramesAtTheIdlePromptKeepsMemoryFlat)
{
	// AddressSanitizer keeps freed memory aside for a while, which would read as growth here.
	std::string Sanitizer = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
	Sanitizer = "ASAN_OPTIONS=" + Sanitizer + (Sanitizer.empty() ? "" : ":") + "quarantine_size_mb=4";
	FEditorProcess Editor("--interactive", Sanitizer);
	ASSERT_TRUE(Editor.IsRunning());
	Editor.WaitFor("kelvimo> ");

	const int Port = kelvimo_tests::FreeUdpPort();
	ASSERT_NE(Port, 0);
	Editor.Type("livelink open \"Kelvimo Source\"");
	Editor.WaitFor("kelvimo> ");
	Editor.Type("type \"Kelvimo Source\" Port " + std::to_string(Port));
	Editor.WaitFor("kelvimo> ");
	Editor.Type("click \"Kelvimo Source\" Connect");
	ASSERT_NE(Editor.WaitFor("Live Link: added source Kelvimo"), "");
	Editor.WaitFor("kelvimo> ");

	const int Sender = ::socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in To = {};
	To.sin_family = AF_INET;
	To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	To.sin_port = htons(Port);
	// A whole frame a datagram: the model state and time come after the pose.
	const kelvimo_tests::FBytes Frame = kelvimo_tests::bundle({kelvimo_tests::vmc_root(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f),
		kelvimo_tests::vmc_bone("Hips", 0.0f, 0.95f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), kelvimo_tests::vmc_time(1.0f), kelvimo_tests::vmc_ok(1)});
	const auto Send = [&](const int Count) {
		for (int Index = 0; Index < Count; ++Index)
		{
			::sendto(Sender, Frame.data(), Frame.size(), 0, reinterpret_cast<sockaddr*>(&To), sizeof(To));
			// Now and then a pause, so the source takes in most of them rather than the system
			// dropping them.
			if (Index % 200 == 199)
			{
				std::this_thread::sleep_for(std::chrono::milliseconds(2));
			}
		}
	};

	// Once the editor has settled with the stream going, nothing at the prompt may make it grow.
	Send(10000);
	ASSERT_GT(WaitUntilTakenIn(Editor), 0) << "Live Link never settled after the first frames";
	const long Before = Editor.ResidentKilobytes();
	ASSERT_GT(Before, 0);
	Send(60 * 3600);
	// Live Link took the frames in while the prompt waited: between two actions its tick takes no
	// more than 2048 of what was pushed.
	const long Taken = WaitUntilTakenIn(Editor);
	const long After = Editor.ResidentKilobytes();
	::close(Sender);
	EXPECT_GT(Taken, 20000);
	EXPECT_LT(After - Before, 32 * 1024) << "resident memory went from " << Before << " kB to " << After << " kB";
	EXPECT_EQ(Editor.Finish(), 0) << Editor.GetOutput();
}
