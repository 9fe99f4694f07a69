// FString operations.

#include "Containers/UnrealString.h"

#include <cmath>
#include <cstdio>

namespace
{
	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
	}

	bool RangeEquals(const TCHAR* A, const TCHAR* B, int32 Count, ESearchCase::Type SearchCase)
	{
		for (int32 Index = 0; Index < Count; ++Index)
		{
			if (!CharsEqual(A[Index], B[Index], SearchCase))
			{
				return false;
			}
		}
		return true;
	}

}

FString::FString(const ANSICHAR* Str)
	: FString(standin::from_utf8(Str ? Str : ""))
{
}

FString::FString(const UTF8CHAR* Str)
	: FString(standin::from_utf8(Str ? reinterpret_cast<const char*>(Str) : ""))
{
}

// InLen counts bytes, not characters, and Str needs no terminator. A cut inside a multi-byte
// character leaves its bytes as separate Latin-1 characters. Null, or a length of zero or less,
// gives an empty string.
FString::FString(int32 InLen, const ANSICHAR* Str)
	: FString(Str && InLen > 0 ? standin::from_utf8(std::string_view(Str, InLen)) : FString())
{
}

// Adds a slash where neither side brings one: a and b give a/b. An empty Str still closes the path
// with a slash, but an empty path gets none, so a relative Str stays relative.
void FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	const int32 DataNum = Len();
	if (StrLength == 0)
	{
		if (DataNum > 0 && Data.back() != u'/' && Data.back() != u'\\')
		{
			Data.push_back(u'/');
		}
		return;
	}
	if (DataNum > 0 && Data.back() != u'/' && Data.back() != u'\\' && Str[0] != u'/')
	{
		Data.push_back(u'/');
	}
	Data.append(Str, StrLength);
}

int32 FString::Find(const TCHAR* SubStr, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir, int32 StartPosition) const
{
	if (!SubStr)
	{
		return INDEX_NONE;
	}
	const int32 SubLen = TCString<TCHAR>::Strlen(SubStr);
	const int32 MyLen = Len();
	if (SearchDir == ESearchDir::FromStart)
	{
		const int32 Start = StartPosition == INDEX_NONE ? 0 : (StartPosition < 0 ? 0 : StartPosition);
		for (int32 Index = Start; Index + SubLen <= MyLen; ++Index)
		{
			if (RangeEquals(Data.data() + Index, SubStr, SubLen, SearchCase))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	// Backwards, StartPosition is where a match must end at the latest, not where it starts. For /
	// in a/b/c the search finds 3; passing 3 back in starts at 2 and finds 1, so a found index
	// leads to the match before it. A SubStr longer than the string makes Start negative and the
	// loop does not run.
	int32 Start = MyLen - SubLen;
	if (StartPosition != INDEX_NONE && StartPosition - SubLen < Start)
	{
		Start = StartPosition - SubLen;
	}
	for (int32 Index = Start; Index >= 0; --Index)
	{
		if (RangeEquals(Data.data() + Index, SubStr, SubLen, SearchCase))
		{
			return Index;
		}
	}
	return INDEX_NONE;
}

bool FString::StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase) const
{
	const int32 PrefixLen = TCString<TCHAR>::Strlen(Prefix);
	// An empty prefix counts as no match, so RemoveFromStart reports false for it.
	return PrefixLen > 0 && PrefixLen <= Len() && RangeEquals(Data.data(), Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = TCString<TCHAR>::Strlen(Suffix);
	return SuffixLen > 0 && SuffixLen <= Len() && RangeEquals(Data.data() + Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

// Cuts at the first match, or at the last when searching from the end: key=a=b on = gives key and
// a=b, or key=a and b. Either output may be null; when nothing is found both are left untouched.
bool FString::Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase, ESearchDir::Type SearchDir) const
{
	const int32 Pos = Find(InS, SearchCase, SearchDir);
	if (Pos < 0)
	{
		return false;
	}
	if (LeftS)
	{
		*LeftS = Left(Pos);
	}
	if (RightS)
	{
		*RightS = Mid(Pos + InS.Len());
	}
	return true;
}

// The delimiter is matched exactly, case included. Without culling, a,,b gives a, an empty piece
// and b, and an empty string gives one empty piece; culling drops the empty ones.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	OutArray.Reset();
	const int32 DelimLen = TCString<TCHAR>::Strlen(Delim);
	if (DelimLen == 0)
	{
		if (!bCullEmpty || !IsEmpty())
		{
			OutArray.Add(*this);
		}
		return OutArray.Num();
	}
	int32 Start = 0;
	while (true)
	{
		const size_t Pos = Data.find(Delim, Start, DelimLen);
		const int32 End = Pos == std::u16string::npos ? Len() : (int32)Pos;
		if (!bCullEmpty || End > Start)
		{
			OutArray.Add(Mid(Start, End - Start));
		}
		if (Pos == std::u16string::npos)
		{
			break;
		}
		Start = End + DelimLen;
	}
	return OutArray.Num();
}

int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims, bool bCullEmpty) const
{
	OutArray.Reset();
	int32 Start = 0;
	int32 Index = 0;
	while (Index < Len())
	{
		int32 MatchLen = 0;
		// The first delimiter in the list that fits wins, not the longest, so a longer one has to
		// come before its own beginning: with CR listed before CRLF, the LF would stay in the next
		// piece.
		for (int32 DelimIndex = 0; DelimIndex < NumDelims; ++DelimIndex)
		{
			const int32 DelimLen = TCString<TCHAR>::Strlen(DelimArray[DelimIndex]);
			if (DelimLen > 0 && Index + DelimLen <= Len() && Data.compare(Index, DelimLen, DelimArray[DelimIndex]) == 0)
			{
				MatchLen = DelimLen;
				break;
			}
		}
		if (MatchLen > 0)
		{
			if (!bCullEmpty || Index > Start)
			{
				OutArray.Add(Mid(Start, Index - Start));
			}
			Index += MatchLen;
			Start = Index;
		}
		else
		{
			++Index;
		}
	}
	if (!bCullEmpty || Len() > Start)
	{
		OutArray.Add(Mid(Start));
	}
	return OutArray.Num();
}

int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = TCString<TCHAR>::Strlen(From);
	if (FromLen == 0 || IsEmpty())
	{
		return 0;
	}
	// The result is built apart from the source and inserted text is not searched again, so To may
	// contain From. Matches do not overlap: aaa with aa replaced by b becomes ba, counted once. A
	// null To deletes the matches.
	const std::u16string ToStr = To ? To : u"";
	std::u16string Result;
	int32 Count = 0;
	int32 Index = 0;
	while (Index < Len())
	{
		if (Index + FromLen <= Len() && RangeEquals(Data.data() + Index, From, FromLen, SearchCase))
		{
			Result += ToStr;
			Index += FromLen;
			++Count;
		}
		else
		{
			Result.push_back(Data[Index]);
			++Index;
		}
	}
	Data = MoveTemp(Result);
	return Count;
}

void FString::ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase)
{
	for (TCHAR& Char : Data)
	{
		if (CharsEqual(Char, From, SearchCase))
		{
			Char = To;
		}
	}
}

FString FString::ToUpper() const&
{
	FString Result(*this);
	Result.ToUpperInline();
	return Result;
}

FString FString::ToLower() const&
{
	FString Result(*this);
	Result.ToLowerInline();
	return Result;
}

void FString::ToUpperInline()
{
	for (TCHAR& Char : Data)
	{
		Char = FChar::ToUpper(Char);
	}
}

void FString::ToLowerInline()
{
	for (TCHAR& Char : Data)
	{
		Char = FChar::ToLower(Char);
	}
}

FString FString::TrimStartAndEnd() const&
{
	FString Result(*this);
	Result.TrimStartAndEndInline();
	return Result;
}

void FString::TrimStartInline()
{
	size_t Count = 0;
	while (Count < Data.size() && FChar::IsWhitespace(Data[Count]))
	{
		++Count;
	}
	Data.erase(0, Count);
}

void FString::TrimEndInline()
{
	while (!Data.empty() && FChar::IsWhitespace(Data.back()))
	{
		Data.pop_back();
	}
}

void FString::TrimStartAndEndInline()
{
	// Trimming the end first leaves the front erase fewer characters to move; the text is the same
	// either way.
	TrimEndInline();
	TrimStartInline();
}

bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	Data.erase(0, TCString<TCHAR>::Strlen(Prefix));
	return true;
}

bool FString::RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase)
{
	if (!EndsWith(Suffix, SearchCase))
	{
		return false;
	}
	Data.erase(Len() - TCString<TCHAR>::Strlen(Suffix));
	return true;
}

FString FString::FromInt(int32 Num)
{
	return standin::from_utf8(std::to_string(Num));
}

FString FString::SanitizeFloat(double InFloat, const int32 InMinFractionalDigits)
{
	if (std::isnan(InFloat))
	{
		return FString(TEXT("nan"));
	}
	if (std::isinf(InFloat))
	{
		return FString(InFloat < 0 ? TEXT("-inf") : TEXT("inf"));
	}
	char Buffer[512];
	// This prints six decimals, so smaller values round to zero. The largest double needs 309
	// digits before the point, which the buffer holds.
	std::snprintf(Buffer, sizeof(Buffer), "%f", InFloat);
	std::string Text = Buffer;
	const size_t Dot = Text.find('.');
	if (Dot != std::string::npos)
	{
		size_t End = Text.size();
		// Drops trailing zeros down to the requested minimum: with a minimum of 1, 1.500000
		// becomes 1.5 and 2.000000 becomes 2.0.
		while (End > Dot + 1 && Text[End - 1] == '0' && (int32)(End - 1 - Dot) > InMinFractionalDigits)
		{
			--End;
		}
		Text.resize(End);
		if (InMinFractionalDigits <= 0 && Text.back() == '0' && End == Dot + 2)
		{
			Text.resize(Dot);
		}
		else if (Text.back() == '.')
		{
			Text.pop_back();
		}
		// Padding happens only when more than the six printed digits are asked for: 1.5 with a
		// minimum of 8 gains two zeros.
		const int32 Fraction = Text.find('.') == std::string::npos ? 0 : (int32)(Text.size() - Text.find('.') - 1);
		if (Fraction < InMinFractionalDigits)
		{
			if (Fraction == 0)
			{
				Text.push_back('.');
			}
			Text.append(InMinFractionalDigits - Fraction, '0');
		}
	}
	// Tiny negatives round to a signed zero such as -0.0, so the sign goes when only zeros are
	// left; -0.25 keeps its sign.
	if (Text == "-0" || Text.rfind("-0.", 0) == 0)
	{
		bool bAllZero = true;
		for (char C : Text.substr(1))
		{
			if (C != '0' && C != '.')
			{
				bAllZero = false;
			}
		}
		if (bAllZero)
		{
			Text.erase(0, 1);
		}
	}
	return standin::from_utf8(Text);
}

uint32 GetTypeHash(const FString& S)
{
	// FNV-1a over lower-cased characters, so strings equal under == hash alike.
	uint32 Hash = 2166136261u;
	for (TCHAR Char : S)
	{
		// Takes in a whole UTF-16 unit per step; the unsigned multiply may wrap, which the hash
		// relies on.
		Hash ^= (uint32)FChar::ToLower(Char);
		Hash *= 16777619u;
	}
	return Hash;
}

FString LexToString(int32 Value)
{
	return standin::from_utf8(std::to_string(Value));
}
FString LexToString(uint32 Value)
{
	return standin::from_utf8(std::to_string(Value));
}
FString LexToString(int64 Value)
{
	return standin::from_utf8(std::to_string(Value));
}
FString LexToString(uint64 Value)
{
	return standin::from_utf8(std::to_string(Value));
}
FString LexToString(float Value)
{
	// The float widens to double, 0.1f becoming about 0.1000000015; printing six decimals hides
	// that tail.
	return FString::SanitizeFloat(Value);
}
FString LexToString(double Value)
{
	return FString::SanitizeFloat(Value);
}
