// A plain POSIX UDP socket for the tests, so they do not lean on the stand-in's sockets they check.

#pragma once

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

namespace kelvimo_tests
{
	class FUdpProbe
	{
	public:
		FUdpProbe()
			: Descriptor(::socket(AF_INET, SOCK_DGRAM, 0))
		{
		}

		~FUdpProbe()
		{
			if (Descriptor >= 0)
			{
				::close(Descriptor);
			}
		}

		FUdpProbe(const FUdpProbe&) = delete;
		FUdpProbe& operator=(const FUdpProbe&) = delete;

		bool Bind(uint16_t Port)
		{
			sockaddr_in Addr = {};
			Addr.sin_family = AF_INET;
			Addr.sin_addr.s_addr = htonl(INADDR_ANY);
			Addr.sin_port = htons(Port);
			return ::bind(Descriptor, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) == 0;
		}

		uint16_t LocalPort() const
		{
			sockaddr_in Addr = {};
			socklen_t Length = sizeof(Addr);
			::getsockname(Descriptor, reinterpret_cast<sockaddr*>(&Addr), &Length);
			return ntohs(Addr.sin_port);
		}

		/** "127.0.0.1:<port>", as a source names this socket when it sends to one on loopback. */
		std::string LoopbackName()
		{
			if (LocalPort() == 0)
			{
				Bind(0);
			}
			return "127.0.0.1:" + std::to_string(LocalPort());
		}

		bool SendTo(uint16_t Port, const std::vector<uint8_t>& Payload)
		{
			sockaddr_in Addr = {};
			Addr.sin_family = AF_INET;
			Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			Addr.sin_port = htons(Port);
			return ::sendto(Descriptor, Payload.data(), Payload.size(), 0, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) >= 0;
		}

		bool SendAll(uint16_t Port, const std::vector<std::vector<uint8_t>>& Datagrams)
		{
			for (const std::vector<uint8_t>& Datagram : Datagrams)
			{
				if (!SendTo(Port, Datagram))
				{
					return false;
				}
			}
			return true;
		}

	private:
		int Descriptor;
	};

	// A port nobody listens on right now.
	inline uint16_t FreePort()
	{
		FUdpProbe Probe;
		EXPECT_TRUE(Probe.Bind(0));
		return Probe.LocalPort();
	}
} // namespace kelvimo_tests
