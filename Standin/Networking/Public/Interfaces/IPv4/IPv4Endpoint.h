// FIPv4Endpoint: an IPv4 address and a port.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Interfaces/IPv4/IPv4Address.h"

struct NETWORKING_API FIPv4Endpoint
{
	FIPv4Address Address;
	uint16 Port;

	FIPv4Endpoint()
		: Port(0)
	{
	}

	FIPv4Endpoint(const FIPv4Address& InAddress, uint16 InPort)
		: Address(InAddress)
		, Port(InPort)
	{
	}

	bool operator==(const FIPv4Endpoint& Other) const
	{
		return Address == Other.Address && Port == Other.Port;
	}

	bool operator!=(const FIPv4Endpoint& Other) const
	{
		return !(*this == Other);
	}

	// "A.B.C.D:Port".
	FString ToString() const;

	// Accepts "<address>:<port>": split on ':' with empty parts kept, exactly two parts, the first
	// accepted by FIPv4Address::Parse, the second read as a decimal integer like FCString::Atoi (so an
	// empty or non-numeric port reads as 0). A port outside 0..65535 is refused rather than wrapped.
	// No host names and no IPv6. On failure OutEndpoint may be partly written.
	static bool Parse(const FString& EndpointString, FIPv4Endpoint& OutEndpoint);

	static const FIPv4Endpoint Any;
};
