/*
 * Records UDP datagrams arriving on a port, and plays such a recording back to this machine.
 * CaptureDatagrams stamps each datagram with its offset from the start of the capture;
 * ReplayCapture adds those offsets, divided by the speed, to a start of its own. Everything runs
 * on the calling thread, so both interleave their waiting with calls of Tick, and a Tick that
 * takes long delays the datagrams around it.
 */
#include "live/stream_capture.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <cstring>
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

		// One socket per sender: a capture of more senders than this is not a performer's stream.
		constexpr std::size_t MaxReplaySenders = 64;

		// Owns one IPv4 UDP descriptor and closes it on destruction, which covers every early
		// return. The constructor cannot report a failure, so callers test Descriptor for a
		// negative value.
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
			// A copy would close the same descriptor twice, and by the second time the number
			// might belong to another file.
			FSocket(const FSocket&) = delete;
			FSocket& operator=(const FSocket&) = delete;

			int Descriptor;
		};

		// Sleeps until When, calling Tick at NextTick (and every TickPeriod after) meanwhile.
		void WaitTicking(FClock::time_point When, FClock::time_point& NextTick, FClock::duration TickPeriod, const std::function<void()>& Tick)
		{
			while (true)
			{
				// The tick is looked at before When, so a tick already due runs before the
				// function returns, even if When has passed as well.
				const FClock::time_point Now = FClock::now();
				if (Now >= NextTick)
				{
					// Normally one period on from the last due time, which keeps the rhythm
					// steady. After a stall the missed ticks are not all made up: with a 10 ms
					// period, a tick due at 100 but reached at 135 sets the next to 135 rather
					// than 110, so one more follows at once and the one after that is due at 145.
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

		// The floor of one millisecond keeps the next tick moving forward: 0 or a negative number
		// of seconds gives 1 ms, while 0.02 gives 20 ms.
		FClock::duration PeriodOf(double Seconds)
		{
			return std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(std::max(Seconds, 0.001)));
		}
	}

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
		// Port 0 lets the system choose a free port, so the number recorded is read back from the
		// bound socket, not taken from the argument.
		socklen_t Length = sizeof(Address);
		::getsockname(Socket.Descriptor, reinterpret_cast<sockaddr*>(&Address), &Length);
		OutCapture.Port = ntohs(Address.sin_port);

		// More than the largest payload a UDP datagram over IPv4 can carry (65507 bytes), so none
		// is cut short.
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
			// The cast drops fractions of a millisecond, and with 0.4 ms left poll would get 0 and
			// the loop would spin. Adding 1 makes it sleep, at the price of waking up to a
			// millisecond late.
			const auto Wait = std::chrono::duration_cast<std::chrono::milliseconds>(std::min(NextTick, End) - Now).count() + 1;
			pollfd Poll = {Socket.Descriptor, POLLIN, 0};
			// Zero is a timeout and a negative result an error such as an interrupting signal;
			// both go back to look at the tick and the end time.
			if (::poll(&Poll, 1, int(Wait)) <= 0)
			{
				continue;
			}
			// Takes everything queued before polling again. MSG_DONTWAIT makes recvfrom return -1
			// once the queue is empty, which ends this loop; an empty datagram gives 0 and is
			// kept.
			while (true)
			{
				sockaddr_in From = {};
				socklen_t FromLength = sizeof(From);
				const ssize_t Count = ::recvfrom(Socket.Descriptor, Buffer.data(), Buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&From), &FromLength);
				if (Count < 0)
				{
					break;
				}
				Now = FClock::now();
				// The wait can overrun End slightly, so a datagram read then is discarded and no
				// stamp reaches the requested length.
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
		// Every socket is opened before the first send, so a failure here leaves nothing sent.
		for (const auto& Sender : Senders)
		{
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
			// Measured from Start, not from the previous datagram, so small delays do not add up.
			// A stamp of 3000000 microseconds at Speed 2 is due 1.5 seconds in.
			const double Offset = double(Datagram.ArrivalMicroseconds) / 1e6 / Speed;
			WaitTicking(Start + std::chrono::duration_cast<FClock::duration>(std::chrono::duration<double>(Offset)), NextTick, TickPeriod, Tick);
			const int Descriptor = Sockets[{Datagram.SenderIp, Datagram.SenderPort}]->Descriptor;
			if (::sendto(Descriptor, Datagram.Bytes.data(), Datagram.Bytes.size(), 0, reinterpret_cast<sockaddr*>(&To), sizeof(To)) < 0)
			{
				OutProblem = "cannot send to 127.0.0.1:" + std::to_string(Port) + ": " + std::strerror(errno);
				return false;
			}
			++OutResult.Datagrams;
		}
		// Set only when every datagram went out; after a failed send only the Datagrams count is
		// filled in.
		OutResult.Senders = Senders.size();
		OutResult.Seconds = std::chrono::duration<double>(FClock::now() - Start).count();
		return true;
	}
}
