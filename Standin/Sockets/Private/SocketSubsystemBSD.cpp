// The BSD socket subsystem: IPv4 datagram sockets over POSIX calls.

#include "SocketSubsystem.h"

#include "IPAddress.h"
#include "Sockets.h"
#include "standin/unsupported.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	// Failed calls record their error here, so GetLastErrorCode on the same thread reads it even
	// after clean-up calls have run.
	thread_local int LastErrno = 0;

	// Has to run straight after the failing call, because a later library call may overwrite
	// errno.
	void RememberError()
	{
		LastErrno = errno;
	}

	// Works on a saved errno value, so it can run long after the failure. A code without a case of
	// its own becomes SE_EUNKNOWN, so a newly supported error needs a case here and another in
	// GetSocketError.
	ESocketErrors TranslateErrno(int Code)
	{
		switch (Code)
		{
		case 0:
			return SE_NO_ERROR;
		case EINTR:
			return SE_EINTR;
		case EBADF:
			return SE_EBADF;
		case EACCES:
			return SE_EACCES;
		case EFAULT:
			return SE_EFAULT;
		case EINVAL:
			return SE_EINVAL;
		case EMFILE:
			return SE_EMFILE;
		// On Linux EAGAIN has the same value, so reading an empty non-blocking socket ends up
		// here.
		case EWOULDBLOCK:
			return SE_EWOULDBLOCK;
		case EINPROGRESS:
			return SE_EINPROGRESS;
		case EALREADY:
			return SE_EALREADY;
		case ENOTSOCK:
			return SE_ENOTSOCK;
		case EMSGSIZE:
			return SE_EMSGSIZE;
		case EPROTONOSUPPORT:
			return SE_EPROTONOSUPPORT;
		case EOPNOTSUPP:
			return SE_EOPNOTSUPP;
		case EAFNOSUPPORT:
			return SE_EAFNOSUPPORT;
		case EADDRINUSE:
			return SE_EADDRINUSE;
		case EADDRNOTAVAIL:
			return SE_EADDRNOTAVAIL;
		case ENETDOWN:
			return SE_ENETDOWN;
		case ENETUNREACH:
			return SE_ENETUNREACH;
		case ENOBUFS:
			return SE_ENOBUFS;
		case ECONNREFUSED:
			return SE_ECONNREFUSED;
		case EPERM:
			return SE_EPERM;
		case ENFILE:
			return SE_ENFILE;
		case ENOMEM:
			return SE_ENOMEM;
		default:
			return SE_EUNKNOWN;
		}
	}

	// Keeps address and port in host byte order. Network order exists only inside sockaddr_in, and
	// the two conversion methods below are the only places that swap.
	class FInternetAddrBSD final : public FInternetAddr
	{
	public:
		virtual void SetIp(uint32 InAddr) override
		{
			Ip = InAddr;
		}

		virtual void GetIp(uint32& OutAddr) const override
		{
			OutAddr = Ip;
		}

		virtual void SetPort(int32 InPort) override
		{
			Port = InPort;
		}

		virtual int32 GetPort() const override
		{
			return Port;
		}

		// SetPort stores whatever it is given, and the wide int32 lets this check see it: 70000 or
		// -1 is invalid. Port 0 passes, since binding to it asks the system to pick a port.
		virtual bool IsValid() const override
		{
			return Port >= 0 && Port <= 65535;
		}

		sockaddr_in ToSockAddr() const
		{
			sockaddr_in Result = {};
			Result.sin_family = AF_INET;
			Result.sin_addr.s_addr = htonl(Ip);
			Result.sin_port = htons(static_cast<uint16_t>(Port));
			return Result;
		}

		void FromSockAddr(const sockaddr_in& Addr)
		{
			Ip = ntohl(Addr.sin_addr.s_addr);
			Port = ntohs(Addr.sin_port);
		}

	private:
		uint32 Ip = 0;
		int32 Port = 0;
	};

	// Owns its descriptor from construction until Close. The calls that go through Check save
	// their error for the subsystem's GetLastErrorCode.
	class FSocketBSD final : public FSocket
	{
	public:
		FSocketBSD(int InDescriptor, const FString& InDescription, const FName& InProtocol)
			: FSocket(ESocketType::SOCKTYPE_Datagram, InDescription, InProtocol)
			, Descriptor(InDescriptor)
		{
		}

		virtual ~FSocketBSD() override
		{
			Close();
		}

		// Can be called repeatedly: only the first call closes anything, later ones return false.
		// The destructor relies on this when the owner has already closed the socket.
		virtual bool Close() override
		{
			if (Descriptor < 0)
			{
				return false;
			}
			const bool bClosed = ::close(Descriptor) == 0;
			// Cleared even when close reports an error. The system may hand the same number to
			// another file, which a second close would then hit.
			Descriptor = -1;
			return bClosed;
		}

		virtual bool Bind(const FInternetAddr& Addr) override
		{
			// The cast is unchecked, so the address must come from this subsystem's
			// CreateInternetAddr. RecvFrom and SendTo rely on the same rule.
			const sockaddr_in Native = static_cast<const FInternetAddrBSD&>(Addr).ToSockAddr();
			return Check(::bind(Descriptor, reinterpret_cast<const sockaddr*>(&Native), sizeof(Native)) == 0);
		}

		// Tell success by the return value, not by BytesRead: an empty datagram is received
		// successfully with 0 bytes. On failure BytesRead is 0 and Source keeps its old content.
		virtual bool RecvFrom(uint8* Data, int32 BufferSize, int32& BytesRead, FInternetAddr& Source, ESocketReceiveFlags::Type Flags) override
		{
			sockaddr_in From = {};
			socklen_t FromLength = sizeof(From);
			const ssize_t Result = ::recvfrom(Descriptor, Data, static_cast<size_t>(BufferSize), TranslateFlags(Flags), reinterpret_cast<sockaddr*>(&From), &FromLength);
			BytesRead = Result < 0 ? 0 : static_cast<int32>(Result);
			if (Result >= 0)
			{
				static_cast<FInternetAddrBSD&>(Source).FromSockAddr(From);
			}
			return Check(Result >= 0);
		}

		virtual bool SendTo(const uint8* Data, int32 Count, int32& BytesSent, const FInternetAddr& Destination) override
		{
			const sockaddr_in Native = static_cast<const FInternetAddrBSD&>(Destination).ToSockAddr();
			const ssize_t Result = ::sendto(Descriptor, Data, static_cast<size_t>(Count), 0, reinterpret_cast<const sockaddr*>(&Native), sizeof(Native));
			BytesSent = Result < 0 ? 0 : static_cast<int32>(Result);
			return Check(Result >= 0);
		}

		// A negative WaitTime is clamped to zero, which makes the call a plain check that returns
		// at once.
		virtual bool Wait(ESocketWaitConditions::Type Condition, FTimespan WaitTime) override
		{
			pollfd Poll = {};
			Poll.fd = Descriptor;
			Poll.events = Condition == ESocketWaitConditions::WaitForRead ? POLLIN
				: Condition == ESocketWaitConditions::WaitForWrite        ? POLLOUT
																		  : (POLLIN | POLLOUT);
			// To the microsecond, as the engine's select-based wait: a caller may ask for less than a
			// millisecond.
			const double Microseconds = std::clamp(WaitTime.GetTotalMilliseconds() * 1000.0, 0.0, 2147483647.0 * 1000.0);
			// Splits whole microseconds into seconds and nanoseconds: 1500 ms is 1500000
			// microseconds, giving 1 s and 500000000 ns; 0.25 ms gives 0 s and 250000 ns.
			const long long Whole = static_cast<long long>(Microseconds);
			timespec Timeout = {};
			Timeout.tv_sec = static_cast<time_t>(Whole / 1000000);
			Timeout.tv_nsec = static_cast<long>((Whole % 1000000) * 1000);
			const int Result = ::ppoll(&Poll, 1, &Timeout, nullptr);
			// A timeout returns false without recording an error, while a failed ppoll returns
			// false and records one. The last test demands a requested event, as ppoll can also
			// report error conditions nobody asked for.
			return Check(Result >= 0) && Result > 0 && (Poll.revents & Poll.events) != 0;
		}

		virtual bool SetNonBlocking(bool bIsNonBlocking) override
		{
			// Reads the current flags first, because F_SETFL replaces the whole set and would
			// otherwise drop the other ones.
			const int Flags = ::fcntl(Descriptor, F_GETFL, 0);
			if (!Check(Flags >= 0))
			{
				return false;
			}
			const int NewFlags = bIsNonBlocking ? (Flags | O_NONBLOCK) : (Flags & ~O_NONBLOCK);
			return Check(::fcntl(Descriptor, F_SETFL, NewFlags) == 0);
		}

		virtual bool SetReuseAddr(bool bAllowReuse) override
		{
			const int Value = bAllowReuse ? 1 : 0;
			return Check(::setsockopt(Descriptor, SOL_SOCKET, SO_REUSEADDR, &Value, sizeof(Value)) == 0);
		}

		virtual bool SetBroadcast(bool bAllowBroadcast) override
		{
			const int Value = bAllowBroadcast ? 1 : 0;
			return Check(::setsockopt(Descriptor, SOL_SOCKET, SO_BROADCAST, &Value, sizeof(Value)) == 0);
		}

		// The system may grant a different size than requested, so NewSize is read back from the
		// socket, even when setting it failed. Linux, for instance, reports double the size it
		// accepted: 65536 comes back as 131072 if the system limit allows it.
		virtual bool SetReceiveBufferSize(int32 Size, int32& NewSize) override
		{
			const int Value = Size;
			const bool bSet = Check(::setsockopt(Descriptor, SOL_SOCKET, SO_RCVBUF, &Value, sizeof(Value)) == 0);
			int Actual = 0;
			socklen_t Length = sizeof(Actual);
			::getsockopt(Descriptor, SOL_SOCKET, SO_RCVBUF, &Actual, &Length);
			NewSize = Actual;
			return bSet;
		}

		// Asks the system rather than remembering the port given to Bind, so a port picked by the
		// system is found too. Returns 0 on failure.
		virtual int32 GetPortNo() override
		{
			sockaddr_in Local = {};
			socklen_t Length = sizeof(Local);
			if (!Check(::getsockname(Descriptor, reinterpret_cast<sockaddr*>(&Local), &Length) == 0))
			{
				return 0;
			}
			return ntohs(Local.sin_port);
		}

	private:
		// Passes the result through and saves errno on failure. Success leaves the saved error
		// alone, so GetLastErrorCode says something useful only right after a failed call.
		static bool Check(bool bSucceeded)
		{
			if (!bSucceeded)
			{
				RememberError();
			}
			return bSucceeded;
		}

		// Translates bit by bit, so flags may be combined and their values need not match the
		// platform's.
		static int TranslateFlags(ESocketReceiveFlags::Type Flags)
		{
			int Result = 0;
			if (Flags & ESocketReceiveFlags::Peek)
			{
				Result |= MSG_PEEK;
			}
			if (Flags & ESocketReceiveFlags::WaitAll)
			{
				Result |= MSG_WAITALL;
			}
			return Result;
		}

		// Negative once closed; Close tests for that.
		int Descriptor;
	};

	class FSocketSubsystemBSD final : public ISocketSubsystem
	{
	public:
		// The caller owns the returned socket and gives it back through DestroySocket.
		// ProtocolName is only stored with the socket; the protocol opened is UDP in each case.
		virtual FSocket* CreateSocket(const FName& SocketType, const FString& SocketDescription, const FName& ProtocolName) override
		{
			if (SocketType != FName(TEXT("DGram")))
			{
				STANDIN_UNSUPPORTED("ISocketSubsystem::CreateSocket of a socket type other than DGram");
			}
			// SOCK_CLOEXEC keeps programs started with exec from inheriting the socket and holding
			// its port open.
			const int Descriptor = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP);
			if (Descriptor < 0)
			{
				RememberError();
				return nullptr;
			}
			return new FSocketBSD(Descriptor, SocketDescription, ProtocolName);
		}

		virtual void DestroySocket(FSocket* Socket) override
		{
			// The destructor closes the descriptor, so a prior Close is optional; deleting nullptr
			// does nothing.
			delete Socket;
		}

		virtual TSharedRef<FInternetAddr> CreateInternetAddr() override
		{
			return MakeShared<FInternetAddrBSD>();
		}

		virtual ESocketErrors GetLastErrorCode() override
		{
			return TranslateErrno(LastErrno);
		}

		virtual const TCHAR* GetSocketError(ESocketErrors Code) override
		{
			// Swaps the placeholder for this thread's saved error before the switch.
			// TranslateErrno never yields the placeholder, so one step is enough.
			if (Code == SE_GET_LAST_ERROR_CODE)
			{
				Code = GetLastErrorCode();
			}
			switch (Code)
			{
			case SE_NO_ERROR:
				return TEXT("SE_NO_ERROR");
			case SE_EINTR:
				return TEXT("SE_EINTR");
			case SE_EBADF:
				return TEXT("SE_EBADF");
			case SE_EACCES:
				return TEXT("SE_EACCES");
			case SE_EFAULT:
				return TEXT("SE_EFAULT");
			case SE_EINVAL:
				return TEXT("SE_EINVAL");
			case SE_EMFILE:
				return TEXT("SE_EMFILE");
			case SE_EWOULDBLOCK:
				return TEXT("SE_EWOULDBLOCK");
			case SE_EINPROGRESS:
				return TEXT("SE_EINPROGRESS");
			case SE_EALREADY:
				return TEXT("SE_EALREADY");
			case SE_ENOTSOCK:
				return TEXT("SE_ENOTSOCK");
			case SE_EMSGSIZE:
				return TEXT("SE_EMSGSIZE");
			case SE_EPROTONOSUPPORT:
				return TEXT("SE_EPROTONOSUPPORT");
			case SE_EOPNOTSUPP:
				return TEXT("SE_EOPNOTSUPP");
			case SE_EAFNOSUPPORT:
				return TEXT("SE_EAFNOSUPPORT");
			case SE_EADDRINUSE:
				return TEXT("SE_EADDRINUSE");
			case SE_EADDRNOTAVAIL:
				return TEXT("SE_EADDRNOTAVAIL");
			case SE_ENETDOWN:
				return TEXT("SE_ENETDOWN");
			case SE_ENETUNREACH:
				return TEXT("SE_ENETUNREACH");
			case SE_ENOBUFS:
				return TEXT("SE_ENOBUFS");
			case SE_ECONNREFUSED:
				return TEXT("SE_ECONNREFUSED");
			case SE_EPERM:
				return TEXT("SE_EPERM");
			case SE_ENFILE:
				return TEXT("SE_ENFILE");
			case SE_ENOMEM:
				return TEXT("SE_ENOMEM");
			default:
				return TEXT("SE_EUNKNOWN");
			}
		}
	};
}

FSocket::FSocket(ESocketType InSocketType, const FString& InSocketDescription, const FName& InSocketProtocol)
	: SocketType(InSocketType)
	, SocketDescription(InSocketDescription)
	, SocketProtocol(InSocketProtocol)
{
}

FSocket::~FSocket() = default;

// The subsystem is created on the first call, and C++ makes that initialisation happen once even
// when threads race. All callers share the one instance.
ISocketSubsystem* ISocketSubsystem::Get(const FName& SubsystemName)
{
	if (!SubsystemName.IsNone())
	{
		STANDIN_UNSUPPORTED("ISocketSubsystem::Get of a subsystem other than the platform's");
	}
	// Never destroyed: sockets may still be released by objects that go away at exit.
	static FSocketSubsystemBSD* Subsystem = new FSocketSubsystemBSD();
	return Subsystem;
}
