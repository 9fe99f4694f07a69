// C-string helpers over TCHAR and ANSICHAR buffers.

#pragma once

#include "CoreTypes.h"
#include "Misc/Char.h"

#include <cstdlib>
#include <string>

// Measures, compares, searches, copies and parses null-terminated strings of either character
// width. Comparisons work on code units, and the case-insensitive ones lower each unit through
// TChar first. The searches share FindImpl, which tries a bounded comparison at each position.
// Number parsing goes through ToNarrow, which makes a char copy for the standard library. Null is
// accepted by Strlen, the searches and the parsers built on ToNarrow, but the comparisons, Strncpy
// and IsNumeric dereference their input at once.
template <typename T>
struct TCString
{
	typedef T CharType;

	static int32 Strlen(const CharType* String)
	{
		return String ? (int32)std::char_traits<CharType>::length(String) : 0;
	}

	static int32 Strcmp(const CharType* A, const CharType* B)
	{
		for (;; ++A, ++B)
		{
			if (*A != *B)
			{
				// The sign gives the order and the size is the code difference: "a" against "c"
				// gives 97 - 99 = -2.
				return (int32)(uint32)*A - (int32)(uint32)*B;
			}
			if (*A == 0)
			{
				return 0;
			}
		}
	}

	static int32 Strncmp(const CharType* A, const CharType* B, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++A, ++B)
		{
			if (*A != *B)
			{
				return (int32)(uint32)*A - (int32)(uint32)*B;
			}
			if (*A == 0)
			{
				return 0;
			}
		}
		// The first Count characters agree. A Count of 0 also ends here, so an empty prefix
		// matches everything.
		return 0;
	}

	static int32 Stricmp(const CharType* A, const CharType* B)
	{
		for (;; ++A, ++B)
		{
			// Lowering places '_' (95) before every letter: against "A" it gives 95 - 97 = -2,
			// while Strcmp gives 95 - 65 = 30.
			const CharType LA = TChar<CharType>::ToLower(*A);
			const CharType LB = TChar<CharType>::ToLower(*B);
			if (LA != LB)
			{
				return (int32)(uint32)LA - (int32)(uint32)LB;
			}
			if (LA == 0)
			{
				return 0;
			}
		}
	}

	static int32 Strnicmp(const CharType* A, const CharType* B, SIZE_T Count)
	{
		for (; Count > 0; --Count, ++A, ++B)
		{
			const CharType LA = TChar<CharType>::ToLower(*A);
			const CharType LB = TChar<CharType>::ToLower(*B);
			if (LA != LB)
			{
				return (int32)(uint32)LA - (int32)(uint32)LB;
			}
			if (LA == 0)
			{
				return 0;
			}
		}
		return 0;
	}

	static const CharType* Strstr(const CharType* String, const CharType* Find)
	{
		return FindImpl(String, Find, false, false);
	}
	static CharType* Strstr(CharType* String, const CharType* Find)
	{
		// The cast to const selects the other overload; without it this function would call itself
		// forever.
		return const_cast<CharType*>(Strstr(const_cast<const CharType*>(String), Find));
	}

	static const CharType* Stristr(const CharType* String, const CharType* Find)
	{
		return FindImpl(String, Find, false, true);
	}
	static CharType* Stristr(CharType* String, const CharType* Find)
	{
		return const_cast<CharType*>(Stristr(const_cast<const CharType*>(String), Find));
	}

	// Case-insensitive search; with bSkipQuotedChars, text between double quotes is not searched.
	static const CharType* Strifind(const CharType* Str, const CharType* Find, bool bSkipQuotedChars = false)
	{
		return FindImpl(Str, Find, bSkipQuotedChars, true);
	}

	// MaxLen counts the terminator: with 4, "Hello" becomes "Hel" plus the zero. The rest of the
	// buffer isn't padded, and a MaxLen of 0 or less leaves Dest untouched.
	static CharType* Strncpy(CharType* Dest, const CharType* Src, int32 MaxLen)
	{
		if (MaxLen <= 0)
		{
			return Dest;
		}
		int32 Index = 0;
		for (; Index < MaxLen - 1 && Src[Index]; ++Index)
		{
			Dest[Index] = Src[Index];
		}
		Dest[Index] = 0;
		return Dest;
	}

	static uint64 Strtoui64(const CharType* Start, CharType** End, int32 Base)
	{
		std::string Narrow = ToNarrow(Start);
		char* NarrowEnd = nullptr;
		const uint64 Result = std::strtoull(Narrow.c_str(), &NarrowEnd, Base);
		// ToNarrow writes exactly one char per source character, so the offset in the narrow copy
		// is also the offset in Start.
		if (End)
		{
			*End = const_cast<CharType*>(Start) + (NarrowEnd - Narrow.c_str());
		}
		return Result;
	}
	// Parsing stops at the first character that doesn't fit: "12abc" gives 12, and text without a
	// leading number gives 0.
	static int32 Atoi(const CharType* String)
	{
		return (int32)std::strtol(ToNarrow(String).c_str(), nullptr, 10);
	}
	static int64 Atoi64(const CharType* String)
	{
		return std::strtoll(ToNarrow(String).c_str(), nullptr, 10);
	}
	static float Atof(const CharType* String)
	{
		return std::strtof(ToNarrow(String).c_str(), nullptr);
	}
	static double Atod(const CharType* String)
	{
		return std::strtod(ToNarrow(String).c_str(), nullptr);
	}
	static bool ToBool(const CharType* String)
	{
		if (!String || !*String)
		{
			return false;
		}
		static constexpr CharType True[] = {'t', 'r', 'u', 'e', 0};
		static constexpr CharType Yes[] = {'y', 'e', 's', 0};
		static constexpr CharType On[] = {'o', 'n', 0};
		// Any other text counts by its leading integer, so "2" and "-1" are true, while "0" and
		// "off" are false.
		return Stricmp(String, True) == 0 || Stricmp(String, Yes) == 0 || Stricmp(String, On) == 0 || Atoi(String) != 0;
	}
	// Accepts one optional sign, digits and at most one dot: "-1.5" and "1." pass, while "+", "."
	// and "1e5" don't.
	static bool IsNumeric(const CharType* Str)
	{
		if (*Str == '-' || *Str == '+')
		{
			++Str;
		}
		bool bHasDot = false;
		bool bHasDigit = false;
		for (; *Str; ++Str)
		{
			if (*Str == '.')
			{
				if (bHasDot)
				{
					return false;
				}
				bHasDot = true;
			}
			else if (!TChar<CharType>::IsDigit(*Str))
			{
				return false;
			}
			else
			{
				bHasDigit = true;
			}
		}
		return bHasDigit;
	}

private:
	static std::string ToNarrow(const CharType* String)
	{
		std::string Result;
		if (String)
		{
			for (; *String; ++String)
			{
				const uint32 C = (uint32)*String;
				// Characters outside ASCII become '?', which ends a number just as the original
				// character would.
				Result.push_back(C < 128 ? (char)C : '?');
			}
		}
		return Result;
	}

	static const CharType* FindImpl(const CharType* Str, const CharType* Find, bool bSkipQuotedChars, bool bIgnoreCase)
	{
		if (!Str || !Find)
		{
			return nullptr;
		}
		const int32 FindLen = Strlen(Find);
		bool bInQuotes = false;
		for (const CharType* S = Str; *S; ++S)
		{
			if (!bInQuotes)
			{
				// The test comes before the quote toggle below, so a match may begin on an opening
				// quote but not on the closing one.
				const int32 Cmp = bIgnoreCase ? Strnicmp(S, Find, FindLen) : Strncmp(S, Find, FindLen);
				if (Cmp == 0)
				{
					return S;
				}
			}
			if (bSkipQuotedChars && *S == '"')
			{
				bInQuotes = !bInQuotes;
			}
		}
		// An empty text to find is found at the start, even of an empty string.
		return FindLen == 0 ? Str : nullptr;
	}
};

typedef TCString<TCHAR> FCString;

namespace ESearchCase
{
	enum Type
	{
		CaseSensitive,
		IgnoreCase,
	};
}

namespace ESearchDir
{
	enum Type
	{
		FromStart,
		FromEnd,
	};
}
