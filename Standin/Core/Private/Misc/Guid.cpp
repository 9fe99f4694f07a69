// FGuid: making, printing and parsing 128-bit identifiers.

#include "Misc/Guid.h"

#include "Misc/AssertionMacros.h"
#include "Misc/CString.h"
#include "Misc/Char.h"

#include <cstdio>
#include <random>
#include <string>

// Makes random 128-bit identifiers, prints them in several text layouts and reads them back. An
// identifier is four 32-bit parts, A to D, with A printed first and parsed first. Parsing drops
// hyphens, braces and parentheses before counting digits, so the hyphenated and plain layouts read
// back to the same value. The random generator is kept per thread, so creating identifiers needs
// no lock.
FGuid FGuid::NewGuid()
{
	static thread_local std::mt19937_64 Generator{std::random_device{}()};
	FGuid Guid;
	do
	{
		const uint64 High = Generator();
		const uint64 Low = Generator();
		Guid = FGuid((uint32)(High >> 32), (uint32)High, (uint32)(Low >> 32), (uint32)Low);
	} while (!Guid.IsValid());
	return Guid;
}

uint32& FGuid::operator[](int32 Index)
{
	check(Index >= 0 && Index < 4);
	return Index == 0 ? A : Index == 1 ? B
		: Index == 2                   ? C
									   : D;
}

const uint32& FGuid::operator[](int32 Index) const
{
	check(Index >= 0 && Index < 4);
	return Index == 0 ? A : Index == 1 ? B
		: Index == 2                   ? C
									   : D;
}

// The buffer fits the longest layout written to it: HexValuesInBraces takes 45 characters plus the
// terminator.
FString FGuid::ToString(EGuidFormats Format) const
{
	char Buffer[64];
	switch (Format)
	{
	case EGuidFormats::DigitsLower:
		std::snprintf(Buffer, sizeof(Buffer), "%08x%08x%08x%08x", A, B, C, D);
		break;
	case EGuidFormats::DigitsWithHyphens:
	case EGuidFormats::DigitsWithHyphensLower:
	case EGuidFormats::DigitsWithHyphensInBraces:
	case EGuidFormats::DigitsWithHyphensInParentheses:
	{
		const bool bLower = Format == EGuidFormats::DigitsWithHyphensLower;
		// B and C are split into 16-bit halves to get the 8-4-4-4-12 grouping: B = 0x12345678
		// prints as 1234-5678.
		std::snprintf(Buffer, sizeof(Buffer), bLower ? "%08x-%04x-%04x-%04x-%04x%08x" : "%08X-%04X-%04X-%04X-%04X%08X", A, B >> 16, B & 0xFFFF, C >> 16, C & 0xFFFF, D);
		std::string Text = Buffer;
		if (Format == EGuidFormats::DigitsWithHyphensInBraces)
		{
			Text = "{" + Text + "}";
		}
		else if (Format == EGuidFormats::DigitsWithHyphensInParentheses)
		{
			Text = "(" + Text + ")";
		}
		return standin::from_utf8(Text);
	}
	case EGuidFormats::HexValuesInBraces:
		std::snprintf(Buffer, sizeof(Buffer), "{0x%08X,0x%08X,0x%08X,0x%08X}", A, B, C, D);
		break;
	case EGuidFormats::UniqueObjectGuid:
		std::snprintf(Buffer, sizeof(Buffer), "%08X-%08X-%08X-%08X", A, B, C, D);
		break;
	default:
		std::snprintf(Buffer, sizeof(Buffer), "%08X%08X%08X%08X", A, B, C, D);
		break;
	}
	return standin::from_utf8(Buffer);
}

// OutGuid is written just on success, so a failed parse leaves the caller's value as it was.
bool FGuid::Parse(const FString& GuidString, FGuid& OutGuid)
{
	FString Digits;
	for (TCHAR Char : GuidString)
	{
		if (FChar::IsHexDigit(Char))
		{
			Digits.AppendChar(Char);
		}
		else if (Char != u'-' && Char != u'{' && Char != u'}' && Char != u'(' && Char != u')')
		{
			return false;
		}
	}
	// Exactly 32 digits are needed, which gives the loop below four full groups of eight, and
	// eight hex digits always fit a uint32.
	if (Digits.Len() != 32)
	{
		return false;
	}
	uint32 Parts[4];
	for (int32 Index = 0; Index < 4; ++Index)
	{
		Parts[Index] = (uint32)FCString::Strtoui64(*Digits.Mid(Index * 8, 8), nullptr, 16);
	}
	OutGuid = FGuid(Parts[0], Parts[1], Parts[2], Parts[3]);
	return true;
}
