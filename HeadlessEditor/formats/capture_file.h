// The capture file (".vmccap"): the datagrams that arrived on a port with their arrival times, so
// that a problem with a user's sender becomes something anyone can replay. Every number is
// little-endian:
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
#include <string>
#include <utility>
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
}
