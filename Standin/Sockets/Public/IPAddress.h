// FInternetAddr: an address a socket binds to or talks with (IPv4 only in the stand-in).

#pragma once

#include "CoreTypes.h"

class SOCKETS_API FInternetAddr
{
public:
	virtual ~FInternetAddr()
	{
	}

	// Host byte order: 127.0.0.1 is 0x7f000001.
	virtual void SetIp(uint32 InAddr) = 0;
	virtual void GetIp(uint32& OutAddr) const = 0;
	virtual void SetPort(int32 InPort) = 0;
	virtual int32 GetPort() const = 0;
	virtual bool IsValid() const = 0;
};
