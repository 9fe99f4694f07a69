// FString operations, printf-style formatting and UTF-8 conversion.

#include "Containers/UnrealString.h"

#include <cmath>
#include <cstdio>

namespace
{
	// Insensitive comparison lower-cases one character at a time, so equal ranges have equal
	// length. The search, replace and prefix code depends on that when it skips by the pattern's
	// length.
	bool CharsEqual(TCHAR A, TCHAR B, ESearchCase::Type SearchCase)
	{
		return SearchCase == ESearchCase::CaseSensitive ? A == B : FChar::ToLower(A) == FChar::ToLower(B);
	}

	// Does no bounds checking: callers make sure that both pointers have Count readable
	// characters. A count of zero compares equal.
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

	// Writes one to four bytes, each continuation byte carrying six bits. U+20AC takes the
	// three-byte branch: 0xE0 | 0x2, 0x80 | 0x02 and 0x80 | 0x2C, giving E2 82 AC.
	void AppendUtf8CodePoint(std::string& Out, uint32 CodePoint)
	{
		if (CodePoint < 0x80)
		{
			Out.push_back((char)CodePoint);
		}
		else if (CodePoint < 0x800)
		{
			Out.push_back((char)(0xC0 | (CodePoint >> 6)));
			Out.push_back((char)(0x80 | (CodePoint & 0x3F)));
		}
		else if (CodePoint < 0x10000)
		{
			Out.push_back((char)(0xE0 | (CodePoint >> 12)));
			Out.push_back((char)(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back((char)(0x80 | (CodePoint & 0x3F)));
		}
		else
		{
			Out.push_back((char)(0xF0 | (CodePoint >> 18)));
			Out.push_back((char)(0x80 | ((CodePoint >> 12) & 0x3F)));
			Out.push_back((char)(0x80 | ((CodePoint >> 6) & 0x3F)));
			Out.push_back((char)(0x80 | (CodePoint & 0x3F)));
		}
	}

	void AppendUtf16CodePoint(std::u16string& Out, uint32 CodePoint)
	{
		if (CodePoint >= 0x10000)
		{
			// The offset leaves a 20-bit value for supplementary code points, split into two
			// halves of ten bits. U+1F600 becomes 0xF600, whose halves 0x3D and 0x200 give the
			// pair D83D DE00.
			CodePoint -= 0x10000;
			Out.push_back((char16_t)(0xD800 + (CodePoint >> 10)));
			Out.push_back((char16_t)(0xDC00 + (CodePoint & 0x3FF)));
		}
		else
		{
			Out.push_back((char16_t)CodePoint);
		}
	}

	std::u16string DecodeUtf8(std::string_view Utf8)
	{
		std::u16string Out;
		// Enough for the worst case, since no sequence yields more UTF-16 units than it has bytes:
		// four bytes make at most two units.
		Out.reserve(Utf8.size());
		size_t Index = 0;
		while (Index < Utf8.size())
		{
			const uint8 Lead = (uint8)Utf8[Index];
			uint32 CodePoint = 0;
			int32 Extra = 0;
			if (Lead < 0x80)
			{
				CodePoint = Lead;
			}
			else if ((Lead & 0xE0) == 0xC0)
			{
				CodePoint = Lead & 0x1F;
				Extra = 1;
			}
			else if ((Lead & 0xF0) == 0xE0)
			{
				CodePoint = Lead & 0x0F;
				Extra = 2;
			}
			else if ((Lead & 0xF8) == 0xF0)
			{
				CodePoint = Lead & 0x07;
				Extra = 3;
			}
			else
			{
				// Not UTF-8: keep the byte as a Latin-1 character.
				Out.push_back((char16_t)Lead);
				++Index;
				continue;
			}
			bool bValid = true;
			for (int32 Next = 1; bValid && Next <= Extra; ++Next)
			{
				// The bounds test comes first so that a sequence cut off at the end of the input
				// is rejected without reading past it.
				if (Index + Next >= Utf8.size() || ((uint8)Utf8[Index + Next] & 0xC0) != 0x80)
				{
					bValid = false;
				}
				else
				{
					CodePoint = (CodePoint << 6) | ((uint8)Utf8[Index + Next] & 0x3F);
				}
			}
			if (!bValid)
			{
				// Only the lead byte is consumed, and decoding resumes at the byte after it. C3 28
				// therefore gives U+00C3 followed by "(", and the second byte is not lost.
				Out.push_back((char16_t)Lead);
				++Index;
				continue;
			}
			AppendUtf16CodePoint(Out, CodePoint);
			Index += Extra + 1;
		}
		return Out;
	}

	std::string EncodeUtf8(const TCHAR* Str, size_t Length)
	{
		std::string Out;
		Out.reserve(Length);
		for (size_t Index = 0; Index < Length; ++Index)
		{
			uint32 CodePoint = Str[Index];
			// Joins a high and a low surrogate into one code point, the reverse of
			// AppendUtf16CodePoint: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. The
			// length check keeps the look-ahead inside the input.
			if (CodePoint >= 0xD800 && CodePoint < 0xDC00 && Index + 1 < Length && Str[Index + 1] >= 0xDC00 && Str[Index + 1] < 0xE000)
			{
				CodePoint = 0x10000 + ((CodePoint - 0xD800) << 10) + (Str[Index + 1] - 0xDC00);
				// The low surrogate is already used, so the loop must not encode it again.
				++Index;
			}
			AppendUtf8CodePoint(Out, CodePoint);
		}
		return Out;
	}
}

FString::FString(const ANSICHAR* Str)
	: Data(Str ? DecodeUtf8(Str) : std::u16string())
{
}

FString::FString(const UTF8CHAR* Str)
	: Data(Str ? DecodeUtf8(reinterpret_cast<const char*>(Str)) : std::u16string())
{
}

// Takes a byte count, so Str need not be null-terminated. A null pointer or a count of zero or
// less gives an empty string.
FString::FString(int32 InLen, const ANSICHAR* Str)
	: Data(Str && InLen > 0 ? DecodeUtf8(std::string_view(Str, InLen)) : std::u16string())
{
}

// Joins with a '/' only where neither side supplies a separator. An empty left side gets none, so
// appending "b" to "" stays relative as "b" and does not turn into "/b".
void FString::PathAppend(const TCHAR* Str, int32 StrLength)
{
	const int32 DataNum = Len();
	// Appending nothing still closes a non-empty path with a separator: "a" becomes "a/".
	// Returning here also keeps Str[0] from being read.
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

// Returns the index of the match's first character in both directions, or INDEX_NONE.
// StartPosition is the first index tried going forward, but an upper limit for the match's end
// going backward.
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
	int32 Start = MyLen - SubLen;
	// A backward match must end at or before StartPosition. Looking for "abc" in "abcabc" with
	// StartPosition 5 lowers the start from 3 to 2, so the match at 0 is returned. If the
	// substring is too long, Start is negative and the loop does not run.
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
	// An empty prefix is reported as no match, which RemoveFromStart passes on as false. The
	// length test must precede the comparison, which does no bounds checking.
	return PrefixLen > 0 && PrefixLen <= Len() && RangeEquals(Data.data(), Prefix, PrefixLen, SearchCase);
}

bool FString::EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase) const
{
	const int32 SuffixLen = TCString<TCHAR>::Strlen(Suffix);
	return SuffixLen > 0 && SuffixLen <= Len() && RangeEquals(Data.data() + Len() - SuffixLen, Suffix, SuffixLen, SearchCase);
}

namespace
{
	bool WildcardMatch(const TCHAR* Str, const TCHAR* Pattern, ESearchCase::Type SearchCase)
	{
		if (*Pattern == 0)
		{
			return *Str == 0;
		}
		if (*Pattern == u'*')
		{
			// Tries every possible length for '*', starting with nothing. For "abc" against "a*c"
			// the rest "c" fails on "bc" and then matches on "c".
			for (const TCHAR* S = Str;; ++S)
			{
				// Tested before the end-of-string check so that '*' can also match the empty
				// remainder, as in "abc" against "abc*".
				if (WildcardMatch(S, Pattern + 1, SearchCase))
				{
					return true;
				}
				if (*S == 0)
				{
					return false;
				}
			}
		}
		// Both '?' and a literal need a character to consume; only '*' may match nothing.
		if (*Str == 0)
		{
			return false;
		}
		if (*Pattern == u'?' || CharsEqual(*Str, *Pattern, SearchCase))
		{
			return WildcardMatch(Str + 1, Pattern + 1, SearchCase);
		}
		return false;
	}
}

bool FString::MatchesWildcard(const FString& Wildcard, ESearchCase::Type SearchCase) const
{
	return WildcardMatch(**this, *Wildcard, SearchCase);
}

// Cuts at the first or last occurrence, depending on SearchDir, and drops the separator. Splitting
// "a=b=c" at "=" gives "a" and "b=c" from the start, or "a=b" and "c" from the end. Either output
// may be null, and neither is written when the separator is missing.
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

// Splits on one case-sensitive delimiter and returns the number of parts. "a,,b," gives "a", "",
// "b", "" when empties are kept, and "a", "b" when they are culled.
int32 FString::ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty) const
{
	OutArray.Reset();
	const int32 DelimLen = TCString<TCHAR>::Strlen(Delim);
	// An empty delimiter would match everywhere without advancing Start, so the whole string is
	// returned as a single part.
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
		// The tail after the last delimiter has been added above, so the loop may end only now.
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
		// The first delimiter that matches wins, not the longest, so callers must list a longer
		// one before its own prefix. Empty delimiters are skipped, as they would match without
		// moving Index.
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

int32 FString::ParseIntoArrayWS(TArray<FString>& OutArray, const TCHAR* ExtraDelim, bool bCullEmpty) const
{
	const TCHAR* Delims[] = {u" ", u"\t", u"\r", u"\n", ExtraDelim};
	// The fifth slot is counted only when ExtraDelim is a non-empty string, so a null pointer in
	// it is not reached by the length call.
	return ParseIntoArray(OutArray, Delims, ExtraDelim && *ExtraDelim ? 5 : 4, bCullEmpty);
}

int32 FString::ParseIntoArrayLines(TArray<FString>& OutArray, bool bCullEmpty) const
{
	// "\r\n" has to come first. With "\r" ahead of it, "a\r\nb" would split twice and produce an
	// empty line in between.
	const TCHAR* Delims[] = {u"\r\n", u"\n", u"\r"};
	return ParseIntoArray(OutArray, Delims, 3, bCullEmpty);
}

// Returns the number of replacements. A null To deletes the matches. Scanning continues behind
// each match and inserted text is not searched again, so replacing "aa" with "a" in "aaaa" gives
// "aa" and returns 2.
int32 FString::ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase)
{
	const int32 FromLen = TCString<TCHAR>::Strlen(From);
	if (FromLen == 0 || IsEmpty())
	{
		return 0;
	}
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
	// Data stays unchanged until the scan is over, so From may point into this string.
	Data = MoveTemp(Result);
	return Count;
}

FString FString::ReplaceCharWithEscapedChar(const TArray<TCHAR>* Chars) const
{
	FString Result;
	for (TCHAR Char : Data)
	{
		const TCHAR* Escape = nullptr;
		switch (Char)
		{
		case u'\\': Escape = u"\\\\"; break;
		case u'\n': Escape = u"\\n"; break;
		case u'\r': Escape = u"\\r"; break;
		case u'\t': Escape = u"\\t"; break;
		case u'"': Escape = u"\\\""; break;
		case u'\'': Escape = u"\\'"; break;
		default: break;
		}
		// A null Chars escapes all the characters listed above; otherwise only those it also
		// contains. Characters in Chars without an escape above pass through unchanged.
		if (Escape && (!Chars || Chars->Contains(Char)))
		{
			Result += Escape;
		}
		else
		{
			Result.AppendChar(Char);
		}
	}
	return Result;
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

FString FString::TrimStart() const&
{
	FString Result(*this);
	Result.TrimStartInline();
	return Result;
}

FString FString::TrimEnd() const&
{
	FString Result(*this);
	Result.TrimEndInline();
	return Result;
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
	// Counting first and erasing once shifts the remaining characters a single time.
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
	// Trimming the end first leaves fewer characters for the front erase to move.
	TrimEndInline();
	TrimStartInline();
}

FString FString::TrimQuotes(bool* bQuotesRemoved) const
{
	FString Result(*this);
	Result.TrimQuotesInline(bQuotesRemoved);
	return Result;
}

// Removes at most one quote from each end, and the ends are independent: an unpaired quote goes
// too, and the flag reports whether either was removed.
void FString::TrimQuotesInline(bool* bQuotesRemoved)
{
	bool bRemoved = false;
	if (!Data.empty() && Data.front() == u'"')
	{
		Data.erase(0, 1);
		bRemoved = true;
	}
	// Checked again for emptiness because a string made of a single quote has just lost it.
	if (!Data.empty() && Data.back() == u'"')
	{
		Data.pop_back();
		bRemoved = true;
	}
	if (bQuotesRemoved)
	{
		*bQuotesRemoved = bRemoved;
	}
}

FString FString::TrimChar(TCHAR CharacterToTrim, bool* bCharRemoved) const
{
	FString Result(*this);
	bool bRemoved = false;
	if (!Result.Data.empty() && Result.Data.front() == CharacterToTrim)
	{
		Result.Data.erase(0, 1);
		bRemoved = true;
	}
	if (!Result.Data.empty() && Result.Data.back() == CharacterToTrim)
	{
		Result.Data.pop_back();
		bRemoved = true;
	}
	if (bCharRemoved)
	{
		*bCharRemoved = bRemoved;
	}
	return Result;
}

bool FString::RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase)
{
	if (!StartsWith(Prefix, SearchCase))
	{
		return false;
	}
	// A case-insensitive match has the same length as Prefix, so its length is the right amount to
	// erase.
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

// Prints six decimals, then trims or pads zeros to reach the requested minimum. With a minimum of
// 1, 2.0 goes from "2.000000" to "2.0"; with 8, 1.5 becomes "1.50000000". NaN and infinity return
// early, as they have no digits to adjust.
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
	std::snprintf(Buffer, sizeof(Buffer), "%f", InFloat);
	std::string Text = Buffer;
	const size_t Dot = Text.find('.');
	if (Dot != std::string::npos)
	{
		size_t End = Text.size();
		// Stops at the first non-zero digit, at the minimum number of decimals or right behind the
		// point, so zeros of the integral part are not touched.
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
	// Small negatives can round to zero: -0.0000001 prints as "-0.000000". The sign is dropped
	// only if all the digits are zero, so "-0.5" keeps it.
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

FString FString::FormatAsNumber(int32 InNumber)
{
	// Widened to 64 bits before negating, because the magnitude of the smallest int32, 2147483648,
	// does not fit in 32 bits.
	std::string Digits = std::to_string(InNumber < 0 ? -(int64)InNumber : (int64)InNumber);
	std::string Result;
	const int32 Count = (int32)Digits.size();
	for (int32 Index = 0; Index < Count; ++Index)
	{
		if (Index > 0 && (Count - Index) % 3 == 0)
		{
			Result.push_back(',');
		}
		Result.push_back(Digits[Index]);
	}
	// The sign is added after grouping, so only digits are counted: -1234567 gives "-1,234,567".
	return standin::from_utf8((InNumber < 0 ? "-" : "") + Result);
}

uint32 GetTypeHash(const FString& S)
{
	// FNV-1a over lower-cased characters, so strings equal under == hash alike.
	uint32 Hash = 2166136261u;
	for (TCHAR Char : S)
	{
		// Mixes in one UTF-16 unit per step. The multiplication below relies on unsigned
		// wrap-around.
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
	return FString::SanitizeFloat(Value);
}
FString LexToString(double Value)
{
	return FString::SanitizeFloat(Value);
}

namespace standin
{
	std::string to_utf8(const FString& String)
	{
		// Passes the stored length, so embedded null characters are converted too, whereas the
		// pointer overload stops at the first one.
		return EncodeUtf8(*String, String.Len());
	}
	std::string to_utf8(const TCHAR* String)
	{
		return String ? EncodeUtf8(String, std::char_traits<TCHAR>::length(String)) : std::string();
	}
	FString from_utf8(std::string_view Utf8)
	{
		return FString(DecodeUtf8(Utf8));
	}
}

namespace UE::Core::Private
{
	namespace
	{
		// The attribute lets callers such as TakeInt end in this call without returning a value,
		// so AssertFailed must not return.
		[[noreturn]] void FormatError(const TCHAR* Format, const char* Problem)
		{
			const std::string Message = std::string("Printf format \"") + standin::to_utf8(Format) + "\": " + Problem;
			const FString WideMessage = standin::from_utf8(Message);
			::FDebug::AssertFailed("valid printf format", __FILE__, __LINE__, *WideMessage);
		}

		// Width is a minimum counted in UTF-16 units; longer text is written in full.
		void AppendPadded(std::u16string& Out, const std::u16string& Text, int32 Width, bool bLeftJustify)
		{
			const int32 Pad = Width - (int32)Text.size();
			if (Pad > 0 && !bLeftJustify)
			{
				Out.append(Pad, u' ');
			}
			Out += Text;
			if (Pad > 0 && bLeftJustify)
			{
				Out.append(Pad, u' ');
			}
		}
	}

	// Appends to Out without clearing it. Each placeholder is parsed into Directive, a narrow
	// format for one snprintf call, while the argument's stored kind is checked against the
	// conversion. Strings, characters and pointers skip Directive and are padded by AppendPadded.
	// Arguments are taken in order, and surplus ones are ignored.
	void FormatPrintf(std::u16string& Out, const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs)
	{
		int32 NextArg = 0;
		auto TakeArg = [&]() -> const FPrintfArg& {
			if (NextArg >= NumArgs)
			{
				FormatError(Format, "more placeholders than arguments");
			}
			return Args[NextArg++];
		};
		auto TakeInt = [&]() -> int64 {
			const FPrintfArg& Arg = TakeArg();
			if (Arg.Kind == FPrintfArg::EKind::Signed)
			{
				return Arg.Signed;
			}
			if (Arg.Kind == FPrintfArg::EKind::Unsigned)
			{
				return (int64)Arg.Unsigned;
			}
			FormatError(Format, "'*' expects an integer argument");
		};

		for (const TCHAR* P = Format; *P; ++P)
		{
			if (*P != u'%')
			{
				Out.push_back(*P);
				continue;
			}
			++P;
			if (*P == u'%')
			{
				Out.push_back(u'%');
				continue;
			}
			std::string Directive = "%";
			bool bLeftJustify = false;
			while (*P == u'-' || *P == u'+' || *P == u' ' || *P == u'#' || *P == u'0')
			{
				bLeftJustify = bLeftJustify || *P == u'-';
				Directive.push_back((char)*P);
				++P;
			}
			int32 Width = 0;
			if (*P == u'*')
			{
				// The width argument is taken before the value it applies to, so "%*d" expects the
				// width first. A negative width means left-justified, as in C.
				Width = (int32)TakeInt();
				if (Width < 0)
				{
					bLeftJustify = true;
					Directive.push_back('-');
					Width = -Width;
				}
				Directive += std::to_string(Width);
				++P;
			}
			else
			{
				while (*P >= u'0' && *P <= u'9')
				{
					Width = Width * 10 + (*P - u'0');
					Directive.push_back((char)*P);
					++P;
				}
			}
			// -1 means no precision was given; a point without digits means 0, which cuts a string
			// to nothing.
			int32 Precision = -1;
			if (*P == u'.')
			{
				++P;
				Precision = 0;
				if (*P == u'*')
				{
					Precision = (int32)TakeInt();
					++P;
				}
				else
				{
					while (*P >= u'0' && *P <= u'9')
					{
						Precision = Precision * 10 + (*P - u'0');
						++P;
					}
				}
				Directive += "." + std::to_string(Precision < 0 ? 0 : Precision);
			}
			bool bNarrowString = false;
			// Length modifiers are skipped rather than copied, because integer arguments are held
			// in 64 bits whatever the format says. Only 'h' has an effect: it makes %s insist on a
			// narrow string.
			while (*P == u'l' || *P == u'h' || *P == u'z' || *P == u'j' || *P == u't' || *P == u'L' || *P == u'q')
			{
				bNarrowString = bNarrowString || *P == u'h';
				++P;
			}
			// Evaluated left to right, so a format ending in 'I' is not read beyond its
			// terminator.
			if (*P == u'I' && P[1] == u'6' && P[2] == u'4')
			{
				P += 3;
			}
			const TCHAR Conversion = *P;
			if (Conversion == 0)
			{
				FormatError(Format, "incomplete placeholder at the end");
			}
			char Buffer[512];
			switch (Conversion)
			{
			case u'd':
			case u'i':
			{
				const FPrintfArg& Arg = TakeArg();
				if (Arg.Kind != FPrintfArg::EKind::Signed && Arg.Kind != FPrintfArg::EKind::Unsigned)
				{
					FormatError(Format, "%d expects an integer argument");
				}
				const long long Value = Arg.Kind == FPrintfArg::EKind::Signed ? Arg.Signed : (long long)Arg.Unsigned;
				// "ll" matches the 64-bit value actually passed: "%5d" becomes "%5lld", and 42
				// prints with three leading spaces.
				std::snprintf(Buffer, sizeof(Buffer), (Directive + "lld").c_str(), Value);
				Out += standin::from_utf8(Buffer).GetStdString();
				break;
			}
			case u'u':
			case u'x':
			case u'X':
			case u'o':
			{
				const FPrintfArg& Arg = TakeArg();
				if (Arg.Kind != FPrintfArg::EKind::Signed && Arg.Kind != FPrintfArg::EKind::Unsigned)
				{
					FormatError(Format, "%u/%x expects an integer argument");
				}
				unsigned long long Value = Arg.Kind == FPrintfArg::EKind::Unsigned ? Arg.Unsigned : (unsigned long long)Arg.Signed;
				// Sign extension would print -1 under %x as sixteen f digits; narrowing gives
				// "ffffffff". Values below INT32_MIN keep all 64 bits.
				if (Arg.Kind == FPrintfArg::EKind::Signed && Arg.Signed < 0 && Arg.Signed >= INT32_MIN)
				{
					// Matches what a 32-bit int passed through varargs would print.
					Value = (uint32)(int32)Arg.Signed;
				}
				std::snprintf(Buffer, sizeof(Buffer), (Directive + "ll" + (char)Conversion).c_str(), Value);
				Out += standin::from_utf8(Buffer).GetStdString();
				break;
			}
			case u'c':
			{
				const FPrintfArg& Arg = TakeArg();
				if (Arg.Kind != FPrintfArg::EKind::Signed && Arg.Kind != FPrintfArg::EKind::Unsigned)
				{
					FormatError(Format, "%c expects a character argument");
				}
				const TCHAR Char = (TCHAR)(Arg.Kind == FPrintfArg::EKind::Signed ? (uint64)Arg.Signed : Arg.Unsigned);
				AppendPadded(Out, std::u16string(1, Char), Width, bLeftJustify);
				break;
			}
			case u'f':
			case u'F':
			case u'e':
			case u'E':
			case u'g':
			case u'G':
			case u'a':
			case u'A':
			{
				const FPrintfArg& Arg = TakeArg();
				double Value = 0.0;
				if (Arg.Kind == FPrintfArg::EKind::Double)
				{
					Value = Arg.Double;
				}
				else
				{
					// Integers are not converted, so passing one to %f is an error.
					FormatError(Format, "%f expects a floating-point argument");
				}
				std::snprintf(Buffer, sizeof(Buffer), (Directive + (char)Conversion).c_str(), Value);
				Out += standin::from_utf8(Buffer).GetStdString();
				break;
			}
			case u's':
			case u'S':
			{
				const FPrintfArg& Arg = TakeArg();
				std::u16string Text;
				if (Arg.Kind == FPrintfArg::EKind::TCharString && !bNarrowString)
				{
					Text = Arg.Pointer ? static_cast<const TCHAR*>(Arg.Pointer) : u"(null)";
				}
				else if (Arg.Kind == FPrintfArg::EKind::AnsiString)
				{
					Text = Arg.Pointer ? standin::from_utf8(static_cast<const char*>(Arg.Pointer)).GetStdString() : u"(null)";
				}
				else if (Arg.Kind == FPrintfArg::EKind::Pointer && Arg.Pointer == nullptr)
				{
					Text = u"(null)";
				}
				else
				{
					FormatError(Format, "%s expects a const TCHAR* argument (pass *String)");
				}
				// Precision cuts the text before padding is worked out: "%-5.2s" with "abc" gives
				// "ab" and three spaces.
				if (Precision >= 0 && (int32)Text.size() > Precision)
				{
					Text.resize(Precision);
				}
				AppendPadded(Out, Text, Width, bLeftJustify);
				break;
			}
			case u'p':
			{
				const FPrintfArg& Arg = TakeArg();
				std::snprintf(Buffer, sizeof(Buffer), "%p", Arg.Pointer);
				// Width is applied here because the format above is a fixed "%p".
				AppendPadded(Out, standin::from_utf8(Buffer).GetStdString(), Width, bLeftJustify);
				break;
			}
			default:
				FormatError(Format, "unsupported placeholder");
			}
		}
	}
}
