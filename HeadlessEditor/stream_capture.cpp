/*
 * Records the UDP datagrams arriving on a port, stores them in a compact byte format and sends
 * them again on their recorded schedule. CaptureDatagrams fills an FCapture, WriteCapture and
 * ReadCapture turn it into bytes and back, with file versions around them, and ReplayCapture plays
 * it to the loopback address. Recording and replaying run on the calling thread and fit the
 * caller's Tick in between their waits, so a slow Tick delays them. Failures come back as false
 * with the reason in OutProblem.
 */
#include "stream_capture.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace HeadlessEditor
{
	namespace
	{
		using FClock = std::chrono::steady_clock;

		constexpr uint8_t Signature[8] = {0x89, 'K', 'V', 'C', 0x0D, 0x0A, 0x1A, 0x0A};
		constexpr uint16_t Version = 1;
		// Both the size written and the smallest size accepted; a file may state a larger one.
		constexpr uint16_t HeaderSize = 16;
		constexpr std::size_t RecordHeaderSize = 16;

		// One socket per sender: a capture of more senders than this is not a performer's stream.
		constexpr std::size_t MaxReplaySenders = 64;

		// Appends the lowest byte first: 0x1234 with Bytes 2 becomes 34 12. Bits above the
		// requested bytes are not written.
		void PutLittle(std::vector<uint8_t>& Out, uint64_t Value, int Bytes)
		{
			for (int Index = 0; Index < Bytes; ++Index)
			{
				Out.push_back(uint8_t(Value >> (8 * Index)));
			}
		}

		// Starts at the last byte so that the highest one is shifted up furthest: 34 12 gives
		// 0x12, then 0x1234. It does no bounds check; callers make sure Count bytes are there.
		uint64_t GetLittle(const uint8_t* Bytes, int Count)
		{
			uint64_t Value = 0;
			for (int Index = Count - 1; Index >= 0; --Index)
			{
				Value = (Value << 8) | Bytes[Index];
			}
			return Value;
		}

		// Owns one IPv4 UDP descriptor. Opening can fail without an exception, leaving Descriptor
		// negative, so users test it after construction.
		class FSocket
		{
		public:
			FSocket()
				: Descriptor(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0))
			{
			}
			~FSocket()
			{
				if (Descriptor >= 0)
				{
					::close(Descriptor);
				}
			}
			// A copy would close the same descriptor a second time.
			FSocket(const FSocket&) = delete;
			FSocket& operator=(const FSocket&) = delete;

			int Descriptor;
		};

		// Sleeps until When, calling Tick at NextTick (and every TickPeriod after) meanwhile.
		void WaitTicking(FClock::time_point When, FClock::time_point& NextTick, FClock::duration TickPeriod, const std::function<void()>& Tick)
		{
			while (true)
			{
				const FClock::time_point Now = FClock::now();
				// A due tick goes before the check of When, so a datagram due at the same moment
				// is sent after it.
				if (Now >= NextTick)
				{
					// Being late does not cause a burst of catch-up ticks. With a 10 ms period, a
					// tick due at 20 ms but noticed at 55 moves NextTick to max(30, 55) = 55: one
					// more follows at once, and the one after is due about 10 ms later.
					NextTick = std::max(NextTick + TickPeriod, Now);
					if (Tick)
					{
						Tick();
					}
					continue;
				}
				if (Now >= When)
				{
					return;
				}
				std::this_thread::sleep_until(std::min(When, NextTick));
			}
		}

		// Holds the period to at least 1 ms. With zero, NextTick would be due again on each pass
		// and the waiting loops would never get beyond ticking.
		FClock::duration PeriodOf(double Seconds)
		{
			return std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(std::max(Seconds, 0.001)));
		}
	}

	std::vector<std::pair<uint32_t, uint16_t>> FCapture::Senders() const
	{
		std::vector<std::pair<uint32_t, uint16_t>> Found;
		for (const FCapturedDatagram& Datagram : Datagrams)
		{
			const std::pair<uint32_t, uint16_t> Sender(Datagram.SenderIp, Datagram.SenderPort);
			// A linear search keeps the order of first appearance, which a sorted set would lose.
			if (std::find(Found.begin(), Found.end(), Sender) == Found.end())
			{
				Found.push_back(Sender);
			}
		}
		return Found;
	}

	// The order and widths of the fields here must match what ReadRecords takes apart; a change to
	// either needs the other changed and a new Version.
	std::vector<uint8_t> WriteCapture(const FCapture& Capture)
	{
		std::vector<uint8_t> Out(Signature, Signature + sizeof(Signature));
		PutLittle(Out, Version, 2);
		PutLittle(Out, HeaderSize, 2);
		PutLittle(Out, Capture.Port, 2);
		// Fills the header up to HeaderSize: 8 + 2 + 2 + 2 + 2 = 16.
		PutLittle(Out, 0, 2);
		for (const FCapturedDatagram& Datagram : Capture.Datagrams)
		{
			PutLittle(Out, Datagram.ArrivalMicroseconds, 8);
			// The address goes highest byte first, unlike the numbers around it: 0x7F000001 is
			// written 7F 00 00 01.
			Out.push_back(uint8_t(Datagram.SenderIp >> 24));
			Out.push_back(uint8_t(Datagram.SenderIp >> 16));
			Out.push_back(uint8_t(Datagram.SenderIp >> 8));
			Out.push_back(uint8_t(Datagram.SenderIp));
			PutLittle(Out, Datagram.SenderPort, 2);
			PutLittle(Out, Datagram.Bytes.size(), 2);
			Out.insert(Out.end(), Datagram.Bytes.begin(), Datagram.Bytes.end());
		}
		return Out;
	}

	namespace
	{
		bool ReadRecords(const std::vector<uint8_t>& Bytes, FCapture& OutCapture, std::string& OutProblem);
	}

	bool ReadCapture(const std::vector<uint8_t>& Bytes, FCapture& OutCapture, std::string& OutProblem)
	{
		// Nothing of a broken capture is kept.
		if (!ReadRecords(Bytes, OutCapture, OutProblem))
		{
			OutCapture = FCapture();
			return false;
		}
		return true;
	}

	namespace
	{
		// Appends records while checking them, so a failure at the fifth datagram leaves four in
		// OutCapture; ReadCapture is what clears them.
		bool ReadRecords(const std::vector<uint8_t>& Bytes, FCapture& OutCapture, std::string& OutProblem)
		{
			OutCapture = FCapture();
			// The size test comes first, as it makes the signature and the fixed header offsets
			// below readable.
			if (Bytes.size() < HeaderSize || std::memcmp(Bytes.data(), Signature, sizeof(Signature)) != 0)
			{
				OutProblem = "not a stream capture (it does not begin with the capture signature)";
				return false;
			}
			const uint16_t FileVersion = uint16_t(GetLittle(&Bytes[8], 2));
			const uint16_t FileHeaderSize = uint16_t(GetLittle(&Bytes[10], 2));
			if (FileVersion != Version)
			{
				OutProblem = "a stream capture of version " + std::to_string(FileVersion) + "; this editor reads version " + std::to_string(Version);
				return false;
			}
			if (FileHeaderSize < HeaderSize || FileHeaderSize > Bytes.size())
			{
				OutProblem = "the capture's header says it is " + std::to_string(FileHeaderSize) + " bytes long, which it cannot be";
				return false;
			}
			OutCapture.Port = uint16_t(GetLittle(&Bytes[12], 2));
			// Records begin where the file says its header ends, so a 20-byte header has its four
			// extra bytes skipped.
			std::size_t At = FileHeaderSize;
			uint64_t Previous = 0;
			while (At < Bytes.size())
			{
				const std::string Where = "datagram " + std::to_string(OutCapture.Datagrams.size() + 1) + " (at byte " + std::to_string(At) + ")";
				// At is below the size here, so the subtraction cannot wrap round.
				if (Bytes.size() - At < RecordHeaderSize)
				{
					OutProblem = "the capture ends inside " + Where;
					return false;
				}
				FCapturedDatagram Datagram;
				Datagram.ArrivalMicroseconds = GetLittle(&Bytes[At], 8);
				Datagram.SenderIp = (uint32_t(Bytes[At + 8]) << 24) | (uint32_t(Bytes[At + 9]) << 16) | (uint32_t(Bytes[At + 10]) << 8) | uint32_t(Bytes[At + 11]);
				Datagram.SenderPort = uint16_t(GetLittle(&Bytes[At + 12], 2));
				const uint32_t Length = uint32_t(GetLittle(&Bytes[At + 14], 2));
				// Equal times pass, since two datagrams can arrive within one microsecond; only a
				// step back is refused.
				if (Datagram.ArrivalMicroseconds < Previous)
				{
					OutProblem = "the times of the capture go backwards at " + Where;
					return false;
				}
				// The two-byte field can hold up to 65535, so lengths from 65508 upwards have to
				// be refused here.
				if (Length > LargestUdpDatagram)
				{
					OutProblem = Where + " is " + std::to_string(Length) + " bytes long, more than a UDP datagram holds (" + std::to_string(LargestUdpDatagram) + ")";
					return false;
				}
				// The check of the record header above keeps this from going below zero. In a
				// 40-byte file with At at 16, 40 - 16 - 16 leaves 8 bytes: a Length of 8 passes
				// and 9 fails.
				if (Bytes.size() - At - RecordHeaderSize < Length)
				{
					OutProblem = "the capture ends inside " + Where;
					return false;
				}
				Datagram.Bytes.assign(Bytes.begin() + std::ptrdiff_t(At + RecordHeaderSize), Bytes.begin() + std::ptrdiff_t(At + RecordHeaderSize + Length));
				Previous = Datagram.ArrivalMicroseconds;
				OutCapture.Datagrams.push_back(std::move(Datagram));
				At += RecordHeaderSize + Length;
			}
			return true;
		}
	}

	bool ReadCaptureFile(const std::string& Path, FCapture& OutCapture, std::string& OutProblem)
	{
		// Opened at the end so that tellg gives the size; the read below therefore has to seek
		// back to the start.
		std::ifstream File(Path, std::ios::binary | std::ios::ate);
		if (!File)
		{
			OutProblem = Path + ": there is no such file";
			return false;
		}
		const std::streamoff Size = File.tellg();
		// Checked before the buffer is allocated, so an oversized file costs no memory.
		if (Size < 0 || uint64_t(Size) > MaxCaptureFileBytes)
		{
			OutProblem = Path + " is larger than a capture this editor replays (" + std::to_string(MaxCaptureFileBytes >> 20) + " MB)";
			return false;
		}
		std::vector<uint8_t> Bytes(static_cast<std::size_t>(Size));
		File.seekg(0);
		if (!File.read(reinterpret_cast<char*>(Bytes.data()), Size))
		{
			OutProblem = Path + " could not be read";
			return false;
		}
		if (!ReadCapture(Bytes, OutCapture, OutProblem))
		{
			OutProblem = Path + ": " + OutProblem;
			return false;
		}
		return true;
	}

	bool WriteCaptureFile(const std::string& Path, const FCapture& Capture, std::string& OutProblem)
	{
		const std::vector<uint8_t> Bytes = WriteCapture(Capture);
		std::ofstream File(Path, std::ios::binary | std::ios::trunc);
		// The flush pushes buffered bytes out while the result can still be reported; left to the
		// destructor, a full disk would go unnoticed.
		if (!File || !File.write(reinterpret_cast<const char*>(Bytes.data()), std::streamsize(Bytes.size())) || !File.flush())
		{
			OutProblem = "cannot write " + Path + ": " + std::strerror(errno);
			return false;
		}
		return true;
	}

	// Receives and ticks in turn on one thread. Datagrams that come in during a Tick wait in the
	// socket's buffer and are stamped when they are read, so their times can be late by as much as
	// that Tick took.
	bool CaptureDatagrams(uint16_t Port, double Seconds, double TickSeconds, const std::function<void()>& Tick, FCapture& OutCapture, std::string& OutProblem)
	{
		OutCapture = FCapture();
		FSocket Socket;
		sockaddr_in Address = {};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_ANY);
		Address.sin_port = htons(Port);
		// A large buffer: the capture must not be what drops datagrams.
		const int BufferSize = 4 << 20;
		::setsockopt(Socket.Descriptor, SOL_SOCKET, SO_RCVBUF, &BufferSize, sizeof(BufferSize));
		if (Socket.Descriptor < 0 || ::bind(Socket.Descriptor, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0)
		{
			OutProblem = errno == EADDRINUSE ? "port " + std::to_string(Port) + " is in use by another program (a source listening on it?)"
											 : "cannot listen on port " + std::to_string(Port) + ": " + std::strerror(errno);
			return false;
		}
		// Reads the bound port back: with Port 0 the system picks one, and the capture should hold
		// the real number.
		socklen_t Length = sizeof(Address);
		::getsockname(Socket.Descriptor, reinterpret_cast<sockaddr*>(&Address), &Length);
		OutCapture.Port = ntohs(Address.sin_port);

		// Larger than LargestUdpDatagram, so recvfrom does not cut a datagram short.
		std::vector<uint8_t> Buffer(65536);
		const FClock::duration TickPeriod = PeriodOf(TickSeconds);
		const FClock::time_point Start = FClock::now();
		const FClock::time_point End = Start + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Seconds));
		FClock::time_point NextTick = Start + TickPeriod;
		while (true)
		{
			FClock::time_point Now = FClock::now();
			if (Now >= NextTick)
			{
				NextTick = std::max(NextTick + TickPeriod, Now);
				if (Tick)
				{
					Tick();
				}
				continue;
			}
			if (Now >= End)
			{
				break;
			}
			// The cast drops fractions of a millisecond. With 0.4 ms left it gives 0, and poll
			// would return at once over and over; adding 1 makes it sleep.
			const auto Wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(NextTick, End) - Now).count() + 1;
			pollfd Poll = {Socket.Descriptor, POLLIN, 0};
			// After a timeout the outer loop looks at the clock again, to tick or to finish.
			if (::poll(&Poll, 1, int(Wait)) <= 0)
			{
				continue;
			}
			// One wake-up can stand for several queued datagrams, so the queue is emptied before
			// polling again.
			while (true)
			{
				sockaddr_in From = {};
				socklen_t FromLength = sizeof(From);
				const ssize_t Count = ::recvfrom(Socket.Descriptor, Buffer.data(), Buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&From), &FromLength);
				// Zero is not an end mark here: an empty datagram is valid UDP and is kept with no
				// bytes.
				if (Count < 0)
				{
					break;
				}
				Now = FClock::now();
				// A datagram read after the end is dropped. This leaves the inner loop only; the
				// outer one then sees that the time is up.
				if (Now >= End)
				{
					break;
				}
				FCapturedDatagram Datagram;
				Datagram.ArrivalMicroseconds = uint64_t(std::chrono::duration_cast<std::chrono::microseconds>(Now - Start).count());
				Datagram.SenderIp = ntohl(From.sin_addr.s_addr);
				Datagram.SenderPort = ntohs(From.sin_port);
				Datagram.Bytes.assign(Buffer.begin(), Buffer.begin() + Count);
				OutCapture.Datagrams.push_back(std::move(Datagram));
			}
		}
		return true;
	}

	bool ReplayCapture(const FCapture& Capture, uint16_t Port, double Speed, double TickSeconds, const std::function<void()>& Tick, FReplayResult& OutResult,
		std::string& OutProblem)
	{
		OutResult = FReplayResult();
		const std::vector<std::pair<uint32_t, uint16_t>> Senders = Capture.Senders();
		if (Senders.size() > MaxReplaySenders)
		{
			OutProblem = "the capture holds datagrams of " + std::to_string(Senders.size()) + " senders; a replay sends from at most " + std::to_string(MaxReplaySenders);
			return false;
		}
		std::map<std::pair<uint32_t, uint16_t>, std::unique_ptr<FSocket>> Sockets;
		for (const auto& Sender : Senders)
		{
			// Sockets are opened for the whole capture before the clock starts, so a failure to
			// open one means nothing has been sent. They are not bound, so the system assigns
			// their ports: receivers see distinct senders, but not the recorded addresses.
			std::unique_ptr<FSocket>& Socket = Sockets[Sender];
			Socket = std::make_unique<FSocket>();
			if (Socket->Descriptor < 0)
			{
				OutProblem = std::string("cannot open a socket to send from: ") + std::strerror(errno);
				return false;
			}
		}
		sockaddr_in To = {};
		To.sin_family = AF_INET;
		To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		To.sin_port = htons(Port);

		const FClock::duration TickPeriod = PeriodOf(TickSeconds);
		const FClock::time_point Start = FClock::now();
		FClock::time_point NextTick = Start + TickPeriod;
		for (const FCapturedDatagram& Datagram : Capture.Datagrams)
		{
			// Speed divides, so it has to be above zero: a datagram recorded at 3,000,000
			// microseconds goes out 1.5 s after Start at Speed 2.
			const double Offset = double(Datagram.ArrivalMicroseconds) / 1e6 / Speed;
			// Measured from Start and not from the previous send, so small delays do not add up
			// over a long capture.
			WaitTicking(Start + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Offset)), NextTick, TickPeriod, Tick);
			// The lookup finds an open socket, because Senders was gathered from these same
			// datagrams.
			const int Descriptor = Sockets[{Datagram.SenderIp, Datagram.SenderPort}]->Descriptor;
			if (::sendto(Descriptor, Datagram.Bytes.data(), Datagram.Bytes.size(), 0, reinterpret_cast<sockaddr*>(&To), sizeof(To)) < 0)
			{
				OutProblem = "cannot send to 127.0.0.1:" + std::to_string(Port) + ": " + std::strerror(errno);
				return false;
			}
			++OutResult.Datagrams;
		}
		// Set only after a complete replay; when a send fails, OutResult holds just the count of
		// datagrams sent before it.
		OutResult.Senders = Senders.size();
		OutResult.Seconds = std::chrono::duration<double>(FClock::now() - Start).count();
		return true;
	}
}
