// Recording what arrives on a port, and sending it again with the same timing: the datagrams of a
// user's sender as a file, so a problem with that sender becomes something anyone can replay.
//
// The capture file (".vmccap"); every number little-endian:
//
//   header, 16 bytes
//     0   8  signature  89 4B 56 43 0D 0A 1A 0A  (a byte above 127, "KVC", CR LF, Ctrl-Z, LF: a
//                       file mangled as text, or cut at Ctrl-Z, does not read as a capture)
//     8   2  version    1
//    10   2  header size in bytes (16; a reader skips what it does not know)
//    12   2  the port the datagrams were captured on
//    14   2  0
//   then one record per datagram, in the order they arrived
//     0   8  arrival time: microseconds since the capture began, never less than the record before
//     8   4  the sender's IPv4 address, its bytes a b c d in that order
//    12   2  the sender's port
//    14   2  the datagram's length n, at most 65507 (the most a UDP datagram over IPv4 holds)
//    16   n  the datagram as received

#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace HeadlessEditor
{
	constexpr uint32_t LargestUdpDatagram = 65507;

	struct FCapturedDatagram
	{
		// Since the capture began.
		uint64_t ArrivalMicroseconds = 0;
		// Host order: 127.0.0.1 is 0x7F000001.
		uint32_t SenderIp = 0;
		uint16_t SenderPort = 0;
		std::vector<uint8_t> Bytes;
	};

	struct FCapture
	{
		uint16_t Port = 0;
		std::vector<FCapturedDatagram> Datagrams;

		// The distinct senders, in the order they first sent.
		std::vector<std::pair<uint32_t, uint16_t>> Senders() const;
	};

	// The file's bytes, as described above.
	std::vector<uint8_t> WriteCapture(const FCapture& Capture);

	// Reads a capture from a file's bytes. False, with the reason, for anything that is not a whole,
	// well-formed capture: nothing of a broken file is used.
	bool ReadCapture(const std::vector<uint8_t>& Bytes, FCapture& OutCapture, std::string& OutProblem);

	// The same from a file (at most MaxFileBytes long).
	bool ReadCaptureFile(const std::string& Path, FCapture& OutCapture, std::string& OutProblem);

	// Writes the file; false with the reason.
	bool WriteCaptureFile(const std::string& Path, const FCapture& Capture, std::string& OutProblem);

	constexpr uint64_t MaxCaptureFileBytes = 1ull << 30;

	// Receives on 0.0.0.0:Port for Seconds, keeping every datagram with its arrival time. Between
	// datagrams, Tick is called once every TickSeconds (the editor's frames go on). False, with the
	// reason, when the port cannot be opened.
	bool CaptureDatagrams(uint16_t Port, double Seconds, double TickSeconds, const std::function<void()>& Tick, FCapture& OutCapture, std::string& OutProblem);

	struct FReplayResult
	{
		std::size_t Datagrams = 0;
		std::size_t Senders = 0;
		double Seconds = 0.0;
	};

	// Sends the capture's datagrams to 127.0.0.1:Port with their recorded timing divided by Speed,
	// each sender's from a socket of its own (so the receiver tells them apart as it did), calling
	// Tick once every TickSeconds meanwhile. False, with the reason, when a socket cannot be opened
	// or a datagram not sent.
	bool ReplayCapture(const FCapture& Capture, uint16_t Port, double Speed, double TickSeconds, const std::function<void()>& Tick, FReplayResult& OutResult,
		std::string& OutProblem);
}
