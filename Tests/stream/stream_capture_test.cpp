// The capture file and the two loops around it: what arrives on a port kept with its arrival times,
// a broken file refused whole, and a replay that each receiver sees as the senders it came from.

#include "stream_capture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace HeadlessEditor;

namespace
{
	FCapture TwoSenders()
	{
		FCapture Capture;
		Capture.Port = 39539;
		Capture.Datagrams.push_back({0, 0x7F000001u, 40001, {'/', 'a', 0, 0, ',', 0, 0, 0}});
		Capture.Datagrams.push_back({150000, 0x0A000002u, 40002, std::vector<uint8_t>(1000, 0x5a)});
		Capture.Datagrams.push_back({150000, 0x7F000001u, 40001, {}});
		Capture.Datagrams.push_back({250000, 0x7F000001u, 40001, std::vector<uint8_t>(LargestUdpDatagram, 0x01)});
		return Capture;
	}

	void ExpectSame(const FCapture& Actual, const FCapture& Expected)
	{
		EXPECT_EQ(Actual.Port, Expected.Port);
		ASSERT_EQ(Actual.Datagrams.size(), Expected.Datagrams.size());
		for (std::size_t Index = 0; Index < Expected.Datagrams.size(); ++Index)
		{
			SCOPED_TRACE("datagram " + std::to_string(Index));
			EXPECT_EQ(Actual.Datagrams[Index].ArrivalMicroseconds, Expected.Datagrams[Index].ArrivalMicroseconds);
			EXPECT_EQ(Actual.Datagrams[Index].SenderIp, Expected.Datagrams[Index].SenderIp);
			EXPECT_EQ(Actual.Datagrams[Index].SenderPort, Expected.Datagrams[Index].SenderPort);
			EXPECT_EQ(Actual.Datagrams[Index].Bytes, Expected.Datagrams[Index].Bytes);
		}
	}
}

TEST(StreamCapture, TheFileKeepsEveryDatagramAsItCame)
{
	const FCapture Capture = TwoSenders();
	const std::vector<uint8_t> Bytes = WriteCapture(Capture);
	// The header, as documented: signature, version 1, header size 16, the port.
	const uint8_t Header[16] = {0x89, 'K', 'V', 'C', 0x0D, 0x0A, 0x1A, 0x0A, 1, 0, 16, 0, 0x73, 0x9A, 0, 0};
	ASSERT_GE(Bytes.size(), 16u + 16u);
	EXPECT_EQ(std::memcmp(Bytes.data(), Header, sizeof(Header)), 0);
	// The first record: time 0, 127.0.0.1 in its own byte order, port 40001, 8 bytes.
	const uint8_t Record[16] = {0, 0, 0, 0, 0, 0, 0, 0, 127, 0, 0, 1, 0x41, 0x9C, 8, 0};
	EXPECT_EQ(std::memcmp(Bytes.data() + 16, Record, sizeof(Record)), 0);

	FCapture Read;
	std::string Problem;
	ASSERT_TRUE(ReadCapture(Bytes, Read, Problem)) << Problem;
	ExpectSame(Read, Capture);
	EXPECT_EQ(Read.Senders().size(), 2u);

	// A later version may add to the header; a reader skips what it does not know.
	std::vector<uint8_t> Longer = Bytes;
	Longer[10] = 20;
	Longer.insert(Longer.begin() + 16, {9, 9, 9, 9});
	ASSERT_TRUE(ReadCapture(Longer, Read, Problem)) << Problem;
	ExpectSame(Read, Capture);
}

TEST(StreamCapture, ABrokenFileIsRefusedWhole)
{
	const std::vector<uint8_t> Good = WriteCapture(TwoSenders());
	struct FRow
	{
		const char* what;
		std::vector<uint8_t> bytes;
		// A pointer, not a string: GCC 12 at -O2 sees a false array-bounds overflow in a row's
		// string copied into the vector.
		const char* problem;
	};
	std::vector<FRow> Rows;
	Rows.push_back({"not a capture", {'h', 'e', 'l', 'l', 'o'}, "not a stream capture"});
	std::vector<uint8_t> Text = Good;
	Text[4] = 0x0A;
	Rows.push_back({"line endings changed", Text, "not a stream capture"});
	std::vector<uint8_t> Newer = Good;
	Newer[8] = 2;
	Rows.push_back({"a newer version", Newer, "a stream capture of version 2; this editor reads version 1"});
	std::vector<uint8_t> ShortHeader = Good;
	ShortHeader[10] = 8;
	Rows.push_back({"a header too short", ShortHeader, "header says it is 8 bytes long"});
	Rows.push_back({"cut inside a record's head", std::vector<uint8_t>(Good.begin(), Good.begin() + 16 + 10), "the capture ends inside datagram 1 (at byte 16)"});
	Rows.push_back({"cut inside a datagram", std::vector<uint8_t>(Good.begin(), Good.end() - 1), "the capture ends inside datagram 4"});
	std::vector<uint8_t> TooLong = Good;
	TooLong[16 + 14] = 0xFF;
	TooLong[16 + 15] = 0xFF;
	Rows.push_back({"longer than a datagram", TooLong, "datagram 1 (at byte 16) is 65535 bytes long, more than a UDP datagram holds (65507)"});
	std::vector<uint8_t> Backwards = Good;
	Backwards[16 + 2] = 0xFF;
	Rows.push_back({"time going backwards", Backwards, "the times of the capture go backwards at datagram 2"});
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.what);
		FCapture Read;
		std::string Problem;
		EXPECT_FALSE(ReadCapture(Row.bytes, Read, Problem));
		EXPECT_NE(Problem.find(Row.problem), std::string::npos) << Problem;
		EXPECT_TRUE(Read.Datagrams.empty());
	}
}

TEST(StreamCapture, AReplayIsCapturedAsItWasWithEachSenderApart)
{
	FCapture Recorded = TwoSenders();
	Recorded.Datagrams.pop_back();
	FCapture Captured;
	std::string CaptureProblem;
	// The port is picked by the system: the capture runs on a thread while the replay sends to it.
	uint16_t Port = 0;
	{
		// Find a free port first.
		FCapture Probe;
		std::string Ignored;
		ASSERT_TRUE(CaptureDatagrams(0, 0.001, 1.0, nullptr, Probe, Ignored)) << Ignored;
		Port = Probe.Port;
	}
	std::atomic<int> Ticks{0};
	std::thread Capturing([&] {
		CaptureDatagrams(
			Port, 2.0, 1.0 / 60.0, [&Ticks] {
				++Ticks;
			},
			Captured, CaptureProblem);
	});
	// Its first frame comes once it listens.
	const auto Bound = std::chrono::steady_clock::now() + std::chrono::seconds(5);
	while (Ticks.load() == 0 && std::chrono::steady_clock::now() < Bound)
	{
		std::this_thread::sleep_for(std::chrono::milliseconds(2));
	}
	FReplayResult Result;
	std::string Problem;
	const auto Start = std::chrono::steady_clock::now();
	const bool bReplayed = Ticks.load() > 0 && ReplayCapture(Recorded, Port, 1.0, 1.0 / 60.0, nullptr, Result, Problem);
	const double Took = std::chrono::duration<double>(std::chrono::steady_clock::now() - Start).count();
	Capturing.join();
	ASSERT_GT(Ticks.load(), 0) << "the capture did not start listening";
	ASSERT_TRUE(bReplayed) << Problem;
	ASSERT_EQ(CaptureProblem, "");

	EXPECT_EQ(Result.Datagrams, 3u);
	EXPECT_EQ(Result.Senders, 2u);
	// Never sooner than recorded (a busy machine may only make it later).
	EXPECT_GE(Took, 0.150);
	EXPECT_GT(Ticks.load(), 10) << "the editor's frames went on while it captured";
	ASSERT_EQ(Captured.Datagrams.size(), 3u);
	EXPECT_EQ(Captured.Port, Port);
	for (std::size_t Index = 0; Index < 3; ++Index)
	{
		EXPECT_EQ(Captured.Datagrams[Index].Bytes, Recorded.Datagrams[Index].Bytes);
		EXPECT_EQ(Captured.Datagrams[Index].SenderIp, 0x7F000001u);
	}
	// Arrival is stamped once the capture's thread reads the datagram, so a first one read late
	// shortens the gap a little; a replay that sent without its timing would leave next to none.
	EXPECT_GE(Captured.Datagrams[1].ArrivalMicroseconds - Captured.Datagrams[0].ArrivalMicroseconds, 100000u);
	// Two senders in the capture, two senders on the wire; the first and third from one socket.
	EXPECT_NE(Captured.Datagrams[0].SenderPort, Captured.Datagrams[1].SenderPort);
	EXPECT_EQ(Captured.Datagrams[0].SenderPort, Captured.Datagrams[2].SenderPort);
	EXPECT_EQ(Captured.Senders().size(), 2u);
}
