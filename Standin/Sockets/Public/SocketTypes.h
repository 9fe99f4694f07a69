// Socket kinds, wait conditions, receive flags and error codes.

#pragma once

#include "CoreTypes.h"

// Gives the socket interface its shared values. A wait condition is a single choice, receive flags
// are separate bits that can be combined, and error codes are numbered independently of errno.
enum class ESocketType
{
	SOCKTYPE_Unknown,
	SOCKTYPE_Datagram,
	SOCKTYPE_Streaming,
};

namespace ESocketWaitConditions
{
	enum Type
	{
		WaitForRead,
		WaitForWrite,
		WaitForReadOrWrite,
	};
}

namespace ESocketReceiveFlags
{
	enum Type
	{
		None = 0,
		Peek = 2,
		WaitAll = 0x100,
	};
}

enum ESocketErrors
{
	SE_NO_ERROR,
	SE_EINTR,
	SE_EBADF,
	SE_EACCES,
	SE_EFAULT,
	SE_EINVAL,
	SE_EMFILE,
	SE_EWOULDBLOCK,
	SE_EINPROGRESS,
	SE_EALREADY,
	SE_ENOTSOCK,
	SE_EMSGSIZE,
	SE_EPROTONOSUPPORT,
	SE_EOPNOTSUPP,
	SE_EAFNOSUPPORT,
	SE_EADDRINUSE,
	SE_EADDRNOTAVAIL,
	SE_ENETDOWN,
	SE_ENETUNREACH,
	SE_ENOBUFS,
	SE_ECONNREFUSED,
	SE_EPERM,
	SE_ENFILE,
	SE_ENOMEM,
	SE_EUNKNOWN,
	// A request rather than an error: GetSocketError replaces it with the last one.
	SE_GET_LAST_ERROR_CODE,
};
