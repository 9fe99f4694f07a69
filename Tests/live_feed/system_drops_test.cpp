// Copyright kelvimo. All Rights Reserved.

// The count of datagrams the system dropped for a socket whose buffer was full, as Linux lists it.

#include "system_drops.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

// Checks the drop count first on fixed lines of text, then on a live socket. The first test hands
// single lines to the parser and compares both its result and the count. The second binds a UDP
// socket, overfills it over loopback without reading, and looks its port up in /proc/net/udp
// before the flood, after it and once the socket is closed.
TEST(SystemDrops, ReadsTheDropColumnOfTheSocketOnThePort)
{
	struct FRow
	{
		const char* what;
		std::string line;
		uint16_t port;
		bool bFound;
		uint64_t drops;
	};
	const std::string Header = "   sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode ref pointer drops";
	// Ports are hexadecimal in the lines and decimal in the rows: 1E0A is 1*4096 + 14*256 + 10 =
	// 7690. Only the wildcard local address 00000000 counts as a match.
	const std::vector<FRow> Rows = {
		{"the socket on the port", "10456: 00000000:1E0A 00000000:0000 07 00000000:00001B00 00:00000000 00000000     0        0 77430 2 00000000ad1afdd8 869", 7690, true, 869},
		{"lower-case hexadecimal", " 1: 00000000:9a53 00000000:0000 07 00000000:00000000 00:00000000 00000000  1000        0 1 2 0000000000000000 0", 39507, true, 0},
		{"another port", "10456: 00000000:1E0B 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 77430 2 00000000ad1afdd8 5", 7690, false, 0},
		{"bound to one address only", "10456: 0100007F:1E0A 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 77430 2 00000000ad1afdd8 5", 7690, false, 0},
		{"the header", Header, 7690, false, 0},
		{"cut short", "10456: 00000000:1E0A 00000000:0000 07", 7690, false, 0},
		{"not a number", "10456: 00000000:1E0A 00000000:0000 07 00000000:00000000 00:00000000 00000000     0        0 77430 2 00000000ad1afdd8 x9", 7690, false, 0},
		{"empty", "", 7690, false, 0},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.what);
		// Starts at a value no row expects, so the row with 0 drops passes only if the parser
		// writes its result.
		uint64_t Drops = 12345;
		EXPECT_EQ(kelvimo_vmc::read_udp_drops_line(Row.line.c_str(), Row.port, Drops), Row.bFound);
		if (Row.bFound)
		{
			EXPECT_EQ(Drops, Row.drops);
		}
	}
}

TEST(SystemDrops, SeesWhatTheKernelDroppedForASocketNobodyReads)
{
	const int Receiver = ::socket(AF_INET, SOCK_DGRAM, 0);
	ASSERT_GE(Receiver, 0);
	const int Small = 4096;
	::setsockopt(Receiver, SOL_SOCKET, SO_RCVBUF, &Small, sizeof(Small));
	// Zeroed, so the port is 0 and bind lets the kernel pick a free one; getsockname then reads it
	// back.
	sockaddr_in Address = {};
	Address.sin_family = AF_INET;
	// A socket bound to loopback would be listed as 0100007F, which the parser turns down.
	Address.sin_addr.s_addr = htonl(INADDR_ANY);
	ASSERT_EQ(::bind(Receiver, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)), 0);
	socklen_t Length = sizeof(Address);
	::getsockname(Receiver, reinterpret_cast<sockaddr*>(&Address), &Length);
	const uint16_t Port = ntohs(Address.sin_port);

	// Not 0, so that the check for 0 below proves the count was written.
	uint64_t Drops = 1;
	ASSERT_TRUE(kelvimo_vmc::read_system_drops(Port, Drops)) << "no line for port " << Port << " in /proc/net/udp";
	EXPECT_EQ(Drops, 0u);

	// Far more than the smallest buffer holds, never read.
	const int Sender = ::socket(AF_INET, SOCK_DGRAM, 0);
	sockaddr_in To = {};
	To.sin_family = AF_INET;
	To.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	To.sin_port = htons(Port);
	const std::vector<unsigned char> Payload(1000, 0x2f);
	// 200 datagrams of 1000 bytes make 200000 bytes against the 4096 asked for.
	for (int Index = 0; Index < 200; ++Index)
	{
		::sendto(Sender, Payload.data(), Payload.size(), 0, reinterpret_cast<sockaddr*>(&To), sizeof(To));
	}
	ASSERT_TRUE(kelvimo_vmc::read_system_drops(Port, Drops));
	EXPECT_GT(Drops, 100u);
	::close(Sender);
	::close(Receiver);

	// Closing the socket removes its line, so the port is no longer found.
	EXPECT_FALSE(kelvimo_vmc::read_system_drops(Port, Drops));
}
