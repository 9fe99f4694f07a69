// The headless editor left at its prompt while a performer app streams to a source: its frames go on
// (Live Link ticks) and its memory stays where it was, through an hour of a 60 fps sender sent as
// fast as the source takes it.

#include "editor_process.h"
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
	// A port nobody listens on right now.
	uint16_t FreePort()
	{
		const int Probe = ::socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in Address = {};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_ANY);
		::bind(Probe, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		socklen_t Length = sizeof(Address);
		::getsockname(Probe, reinterpret_cast<sockaddr*>(&Address), &Length);
		::close(Probe);
		return ntohs(Address.sin_port);
	}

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
}

TEST(IdlePrompt, AnHourOfFramesAtTheIdlePromptKeepsMemoryFlat)
{
	// AddressSanitizer keeps freed memory aside for a while, which would read as growth here.
	std::string Sanitizer = std::getenv("ASAN_OPTIONS") != nullptr ? std::getenv("ASAN_OPTIONS") : "";
	Sanitizer = "ASAN_OPTIONS=" + Sanitizer + (Sanitizer.empty() ? "" : ":") + "quarantine_size_mb=4";
	FEditorProcess Editor("--interactive", Sanitizer);
	ASSERT_TRUE(Editor.IsRunning());
	Editor.WaitFor("kelvimo> ");

	const uint16_t Port = FreePort();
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
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	const long Before = Editor.ResidentKilobytes();
	ASSERT_GT(Before, 0);
	Send(60 * 3600);
	std::this_thread::sleep_for(std::chrono::milliseconds(300));
	const long After = Editor.ResidentKilobytes();
	::close(Sender);
	EXPECT_LT(After - Before, 32 * 1024) << "resident memory went from " << Before << " kB to " << After << " kB";

	// Live Link took the frames in while the prompt waited: between two actions its tick takes no
	// more than 2048 of what was pushed.
	Editor.Type("livelink subjects");
	const std::string Subjects = Editor.WaitFor("kelvimo> ");
	EXPECT_GT(FramesReceived(Subjects), 20000) << Subjects;
	EXPECT_EQ(Editor.Finish(), 0) << Editor.GetOutput();
}
