// A UDP port nothing listens on right now, for a test's own source: tests that pick their port this
// way can run beside each other and beside the demo.

#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace kelvimo_tests
{
	// 0 when the system gives no port.
	inline int FreeUdpPort()
	{
		const int Socket = ::socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in Address{};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		const bool bBound = ::bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) == 0 && ::getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) == 0;
		::close(Socket);
		return bBound ? ntohs(Address.sin_port) : 0;
	}
}
