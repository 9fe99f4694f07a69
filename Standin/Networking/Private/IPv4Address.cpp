/*
 * Turns IPv4 addresses into dotted text and back. Parse first cuts the string at its dots, then
 * has ReadDecimalLikeAtoi read each piece, and assigns OutAddress only once all four values are in
 * range. The endpoint parser uses the same reader for its port.
 */
#include "Interfaces/IPv4/IPv4Address.h"

#include "IPv4Parse.h"

const FIPv4Address FIPv4Address::Any(0, 0, 0, 0);
const FIPv4Address FIPv4Address::InternalLoopback(127, 0, 0, 1);
const FIPv4Address FIPv4Address::LanBroadcast(255, 255, 255, 255);

namespace UE::Networking::Private
{
	int64 ReadDecimalLikeAtoi(const TCHAR* Begin, const TCHAR* End)
	{
		const TCHAR* Char = Begin;
		while (Char < End && (*Char == TEXT(' ') || *Char == TEXT('\t') || *Char == TEXT('\n') || *Char == TEXT('\v') || *Char == TEXT('\f') || *Char == TEXT('\r')))
		{
			++Char;
		}
		bool bNegative = false;
		if (Char < End && (*Char == TEXT('+') || *Char == TEXT('-')))
		{
			bNegative = *Char == TEXT('-');
			++Char;
		}
		// Below Limit one more digit always fits: the largest step gives 9223372036854775699,
		// under the int64 maximum. From Limit on, further digits are skipped, so the value stays
		// huge and fails the callers' range checks.
		constexpr int64 Limit = 0x7fffffffffffffffLL / 10 - 10;
		int64 Result = 0;
		for (; Char < End && *Char >= TEXT('0') && *Char <= TEXT('9'); ++Char)
		{
			if (Result < Limit)
			{
				Result = Result * 10 + (*Char - TEXT('0'));
			}
		}
		return bNegative ? -Result : Result;
	}
}

FString FIPv4Address::ToString() const
{
	return FString::Printf(TEXT("%d.%d.%d.%d"), int32(A), int32(B), int32(C), int32(D));
}

bool FIPv4Address::Parse(const FString& AddressString, FIPv4Address& OutAddress)
{
	const TCHAR* const Begin = *AddressString;
	const TCHAR* const End = Begin + AddressString.Len();

	const TCHAR* PartBegins[5] = {};
	const TCHAR* PartEnds[5] = {};
	int32 NumParts = 0;
	const TCHAR* PartBegin = Begin;
	// The loop also visits End, which closes the last part; "1.2.3." therefore yields an empty
	// fourth part, read as 0.
	for (const TCHAR* Char = Begin;; ++Char)
	{
		if (Char == End || *Char == TEXT('.'))
		{
			if (NumParts == 4)
			{
				return false;
			}
			PartBegins[NumParts] = PartBegin;
			PartEnds[NumParts] = Char;
			++NumParts;
			if (Char == End)
			{
				break;
			}
			PartBegin = Char + 1;
		}
	}
	if (NumParts != 4)
	{
		return false;
	}

	uint8 Bytes[4] = {};
	for (int32 Index = 0; Index < 4; ++Index)
	{
		const int64 PartValue = UE::Networking::Private::ReadDecimalLikeAtoi(PartBegins[Index], PartEnds[Index]);
		if (PartValue < 0 || PartValue > 255)
		{
			return false;
		}
		Bytes[Index] = static_cast<uint8>(PartValue);
	}
	OutAddress = FIPv4Address(Bytes[0], Bytes[1], Bytes[2], Bytes[3]);
	return true;
}
