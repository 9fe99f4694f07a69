// FIPv4Address: a dotted IPv4 address.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

struct NETWORKING_API FIPv4Address
{
	union
	{
		// Little-endian: A is the most significant byte, so 1.2.3.4 has A == 1 and Value == 0x01020304.
		struct
		{
			uint8 D;
			uint8 C;
			uint8 B;
			uint8 A;
		};
		uint32 Value;
	};

	FIPv4Address()
		: Value(0)
	{
	}

	FIPv4Address(uint8 InA, uint8 InB, uint8 InC, uint8 InD)
		: Value((uint32(InA) << 24) | (uint32(InB) << 16) | (uint32(InC) << 8) | uint32(InD))
	{
	}

	explicit FIPv4Address(uint32 InValue)
		: Value(InValue)
	{
	}

	bool operator==(const FIPv4Address& Other) const
	{
		return Value == Other.Value;
	}

	bool operator!=(const FIPv4Address& Other) const
	{
		return Value != Other.Value;
	}

	// "A.B.C.D".
	FString ToString() const;

	// Accepts exactly four parts separated by '.', empty parts kept, each read as a decimal integer
	// the way FCString::Atoi reads it (leading blanks, a sign, digits up to the first other
	// character; no digits reads as 0). A part whose value lies outside 0..255 is refused rather
	// than wrapped. On failure OutAddress may be partly written.
	static bool Parse(const FString& AddressString, FIPv4Address& OutAddress);

	static const FIPv4Address Any;
	static const FIPv4Address InternalLoopback;
	static const FIPv4Address LanBroadcast;
};
