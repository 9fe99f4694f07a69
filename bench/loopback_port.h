// Copyright kelvimo. All Rights Reserved.

// A UDP port on loopback that nothing listens on right now, for a benchmark's source or receiver.

#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>

namespace kelvimo_bench
{
	inline uint16_t free_port()
	{
		const int Descriptor = ::socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in Addr = {};
		Addr.sin_family = AF_INET;
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		::bind(Descriptor, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
		socklen_t Length = sizeof(Addr);
		::getsockname(Descriptor, reinterpret_cast<sockaddr*>(&Addr), &Length);
		::close(Descriptor);
		return ntohs(Addr.sin_port);
	}
} // namespace kelvimo_bench
