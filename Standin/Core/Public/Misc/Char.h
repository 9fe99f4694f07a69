// Character classification and case conversion (ASCII and Latin-1 letters).

#pragma once

#include "CoreTypes.h"

// Classifies and converts single characters without any locale, in constexpr functions. Case
// conversion covers ASCII and, for types wider than one byte, the Latin-1 letters, while the Is
// functions know ASCII only.
template <typename CharType>
struct TChar
{
	static constexpr CharType ToUpper(CharType Char)
	{
		const uint32 C = (uint32)Char;
		// Lower case lies 32 above upper case in both ranges, so 0xE9 becomes 0xC9. 0xF7 is the
		// division sign, not a letter.
		if ((C >= 'a' && C <= 'z') || (C >= 0xE0 && C <= 0xFE && C != 0xF7 && sizeof(CharType) > 1))
		{
			return (CharType)(C - 32);
		}
		return Char;
	}
	static constexpr CharType ToLower(CharType Char)
	{
		const uint32 C = (uint32)Char;
		// Mirrors ToUpper; 0xD7 is the multiplication sign and stays as it is.
		if ((C >= 'A' && C <= 'Z') || (C >= 0xC0 && C <= 0xDE && C != 0xD7 && sizeof(CharType) > 1))
		{
			return (CharType)(C + 32);
		}
		return Char;
	}
	static constexpr bool IsUpper(CharType Char)
	{
		return Char >= 'A' && Char <= 'Z';
	}
	static constexpr bool IsLower(CharType Char)
	{
		return Char >= 'a' && Char <= 'z';
	}
	static constexpr bool IsAlpha(CharType Char)
	{
		return IsUpper(Char) || IsLower(Char);
	}
	static constexpr bool IsDigit(CharType Char)
	{
		return Char >= '0' && Char <= '9';
	}
	static constexpr bool IsAlnum(CharType Char)
	{
		return IsAlpha(Char) || IsDigit(Char);
	}
	static constexpr bool IsHexDigit(CharType Char)
	{
		return IsDigit(Char) || (Char >= 'a' && Char <= 'f') || (Char >= 'A' && Char <= 'F');
	}
	static constexpr bool IsWhitespace(CharType Char)
	{
		return Char == ' ' || Char == '\t' || Char == '\n' || Char == '\r' || Char == '\v' || Char == '\f';
	}
};

typedef TChar<TCHAR> FChar;
