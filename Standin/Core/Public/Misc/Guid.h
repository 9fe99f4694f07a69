// FGuid: a 128-bit globally unique identifier, as Live Link keys its sources by.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

struct CORE_API FGuid
{
public:
	uint32 A;
	uint32 B;
	uint32 C;
	uint32 D;

	// The invalid guid: all zero.
	constexpr FGuid()
		: A(0)
		, B(0)
		, C(0)
		, D(0)
	{
	}

	constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD)
		: A(InA)
		, B(InB)
		, C(InC)
		, D(InD)
	{
	}

	bool IsValid() const
	{
		return (A | B | C | D) != 0;
	}

	void Invalidate()
	{
		A = B = C = D = 0;
	}

	friend bool operator==(const FGuid& X, const FGuid& Y)
	{
		return ((X.A ^ Y.A) | (X.B ^ Y.B) | (X.C ^ Y.C) | (X.D ^ Y.D)) == 0;
	}

	friend bool operator!=(const FGuid& X, const FGuid& Y)
	{
		return !(X == Y);
	}

	// 32 upper-case hex digits, A to D.
	FString ToString() const;

	// A new random guid; never the invalid one.
	static FGuid NewGuid();
};

inline uint32 GetTypeHash(const FGuid& Guid)
{
	return Guid.A ^ (Guid.B * 31u) ^ (Guid.C * 961u) ^ (Guid.D * 29791u);
}
