// Copyright kelvimo. All Rights Reserved.

#pragma once

#include <cstddef>
#include <cstdint>

/**
 * How many datagrams the system dropped for a UDP socket because its receive buffer was full: the
 * kernel's per-socket drop counter, the one SO_RXQ_OVFL reports with each datagram. The engine's
 * sockets give no access to that option, but Linux lists the same counter for every IPv4 UDP socket
 * in /proc/net/udp (its last column, "drops"), which any program may read. Other systems keep no such
 * count per socket, so there the count is not known.
 */
namespace kelvimo_vmc
{
	/**
	 * The drops of the socket bound to Port on every address (0.0.0.0), from the text of one line of
	 * /proc/net/udp; false when the line is not that socket's or cannot be read.
	 */
	bool read_udp_drops_line(const char* Line, uint16_t Port, uint64_t& OutDrops);

	/** The drops of the IPv4 UDP socket bound to 0.0.0.0:Port; false when the system does not say. */
	bool read_system_drops(uint16_t Port, uint64_t& OutDrops);
} // namespace kelvimo_vmc
