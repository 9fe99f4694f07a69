// FGuid: a 128-bit identifier.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

// Holds a 128-bit identifier as four 32-bit words, with comparison, ordering and hashing over all
// four so that it can serve as a key, and with conversion to and from text.
enum class EGuidFormats
{
	Digits,
	DigitsLower,
	DigitsWithHyphens,
	DigitsWithHyphensLower,
	DigitsWithHyphensInBraces,
	DigitsWithHyphensInParentheses,
	HexValuesInBraces,
	UniqueObjectGuid,
	Short,
	Base36Encoded,
};

struct DLLEXPORT FGuid
{
	uint32 A = 0;
	uint32 B = 0;
	uint32 C = 0;
	uint32 D = 0;

	constexpr FGuid() = default;
	explicit constexpr FGuid(uint32 InA, uint32 InB, uint32 InC, uint32 InD)
		: A(InA)
		, B(InB)
		, C(InC)
		, D(InD)
	{
	}

	static FGuid NewGuid();
	static bool Parse(const FString& GuidString, FGuid& OutGuid);

	bool IsValid() const
	{
		// One nonzero word is enough. A default-constructed FGuid has four zero words and is
		// therefore not valid.
		return (A | B | C | D) != 0;
	}
	FString ToString(EGuidFormats Format = EGuidFormats::Digits) const;

	uint32& operator[](int32 Index);
	const uint32& operator[](int32 Index) const;

	friend bool operator==(const FGuid& X, const FGuid& Y)
	{
		// XOR leaves zero only where two words agree, so the combined result is zero only if all
		// four do.
		return ((X.A ^ Y.A) | (X.B ^ Y.B) | (X.C ^ Y.C) | (X.D ^ Y.D)) == 0;
	}
	friend bool operator!=(const FGuid& X, const FGuid& Y)
	{
		return !(X == Y);
	}
	friend bool operator<(const FGuid& X, const FGuid& Y)
	{
		// The first differing word decides, starting at A: (1, 9, 0, 0) comes before (2, 0, 0, 0).
		return X.A != Y.A ? X.A < Y.A : X.B != Y.B ? X.B < Y.B
			: X.C != Y.C                           ? X.C < Y.C
												   : X.D < Y.D;
	}
	friend uint32 GetTypeHash(const FGuid& Guid)
	{
		// Uses the same four words as operator==, so equal identifiers get equal hashes.
		return HashCombine(HashCombine(Guid.A, Guid.B), HashCombine(Guid.C, Guid.D));
	}
};

inline FString LexToString(const FGuid& Guid)
{
	return Guid.ToString();
}
