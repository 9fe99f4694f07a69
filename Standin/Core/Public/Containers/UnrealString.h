// FString: the engine's string of TCHARs.
//
// Case rules follow the engine: == and < ignore case; Equals and Compare are case-sensitive by
// default; Contains, Find, StartsWith, EndsWith and Replace ignore case by default.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/StringFwd.h"
#include "Containers/StringView.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CString.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <string>
#include <string_view>
#include <type_traits>

namespace UE::Core::Private
{
	// One argument of a printf-style format, as the formatter sees it.
	struct FPrintfArg
	{
		// Tells the formatter which one of the value fields below is filled in.
		enum class EKind : uint8
		{
			Signed,
			Unsigned,
			Double,
			TCharString,
			AnsiString,
			Pointer,
		};
		EKind Kind;
		int64 Signed = 0;
		uint64 Unsigned = 0;
		double Double = 0.0;
		// Borrowed, also for strings: the characters are not copied, so they must stay alive until
		// formatting is done.
		const void* Pointer = nullptr;
	};

	// Sorts an argument by its type at compile time and widens it to one of a few stored forms, so
	// that the formatter needs no templates. The order of the tests matters, since the first match
	// wins.
	template <typename T>
	FPrintfArg MakePrintfArg(const T& Value)
	{
		using Decayed = std::decay_t<T>;
		FPrintfArg Arg{};
		// String pointers are tested ahead of the general pointer case, which would otherwise take
		// them and lose the fact that they point to text.
		if constexpr (std::is_same_v<Decayed, const TCHAR*> || std::is_same_v<Decayed, TCHAR*>)
		{
			Arg.Kind = FPrintfArg::EKind::TCharString;
			Arg.Pointer = Value;
		}
		else if constexpr (std::is_same_v<Decayed, const ANSICHAR*> || std::is_same_v<Decayed, ANSICHAR*>)
		{
			Arg.Kind = FPrintfArg::EKind::AnsiString;
			Arg.Pointer = Value;
		}
		else if constexpr (std::is_floating_point_v<Decayed>)
		{
			Arg.Kind = FPrintfArg::EKind::Double;
			Arg.Double = (double)Value;
		}
		else if constexpr (std::is_enum_v<Decayed>)
		{
			Arg.Kind = FPrintfArg::EKind::Signed;
			Arg.Signed = (int64)Value;
		}
		else if constexpr (std::is_integral_v<Decayed> && std::is_signed_v<Decayed>)
		{
			// Widening keeps the sign: an int8 of -1 is stored as the int64 -1.
			Arg.Kind = FPrintfArg::EKind::Signed;
			Arg.Signed = (int64)Value;
		}
		else if constexpr (std::is_integral_v<Decayed>)
		{
			// Also takes bool, which is not a signed type, so true is stored as 1, and TCHAR,
			// which is stored as its code.
			Arg.Kind = FPrintfArg::EKind::Unsigned;
			Arg.Unsigned = (uint64)Value;
		}
		else if constexpr (std::is_pointer_v<Decayed> || std::is_null_pointer_v<Decayed>)
		{
			Arg.Kind = FPrintfArg::EKind::Pointer;
			Arg.Pointer = (const void*)Value;
		}
		else
		{
			// Numbers were handled by earlier branches, so this condition is false whenever the
			// branch is compiled. Passing an FString itself therefore stops the build with this
			// message instead of reaching the formatter.
			static_assert(std::is_arithmetic_v<Decayed>, "Printf arguments must be numbers, enums, pointers or C strings: pass *MyString for a %s");
		}
		return Arg;
	}

	DLLEXPORT void FormatPrintf(std::u16string& Out, const TCHAR* Format, const FPrintfArg* Args, int32 NumArgs);
}

class DLLEXPORT FString
{
public:
	typedef TCHAR ElementType;

	FString() = default;
	FString(const FString&) = default;
	FString(FString&&) noexcept = default;
	FString& operator=(const FString&) = default;
	FString& operator=(FString&&) noexcept = default;

	// A null pointer gives an empty string.
	FString(const TCHAR* Str)
		: Data(Str ? Str : u"")
	{
	}
	FString(const ANSICHAR* Str);
	FString(const UTF8CHAR* Str);
	// Copies exactly Len characters, so Str need not be terminated. A null pointer or a length of
	// zero or less gives an empty string.
	FString(int32 Len, const TCHAR* Str)
	{
		if (Str && Len > 0)
		{
			Data.assign(Str, Len);
		}
	}
	FString(int32 Len, const ANSICHAR* Str);
	// Copies the characters, so the string may outlive the view it came from.
	explicit FString(FStringView View)
		: Data(View.GetData() ? std::u16string(View.GetData(), View.Len()) : std::u16string())
	{
	}
	FString(const FString& Other, int32 ExtraSlack)
		: Data(Other.Data)
	{
		Data.reserve(Data.size() + ExtraSlack);
	}
	explicit FString(std::u16string InData)
		: Data(MoveTemp(InData))
	{
	}

	FString& operator=(const TCHAR* Str)
	{
		Data = Str ? Str : u"";
		return *this;
	}

	// Never null: an empty string gives a pointer to an empty buffer.
	const TCHAR* operator*() const
	{
		return Data.c_str();
	}

	TCHAR& operator[](int32 Index)
	{
		// The position of the terminator is rejected too: a string of length 3 accepts 0 to 2.
		checkf(Index >= 0 && Index < Len(), TEXT("String index out of bounds: %d in a string of length %d"), Index, Len());
		return Data[Index];
	}
	const TCHAR& operator[](int32 Index) const
	{
		checkf(Index >= 0 && Index < Len(), TEXT("String index out of bounds: %d in a string of length %d"), Index, Len());
		return Data[Index];
	}

	int32 Len() const
	{
		return (int32)Data.size();
	}
	bool IsEmpty() const
	{
		return Data.empty();
	}
	bool IsValidIndex(int32 Index) const
	{
		return Index >= 0 && Index < Len();
	}
	// With no slack the buffer is given up as well; with slack, room for that many characters is
	// reserved for refilling. Reset, by contrast, keeps the buffer it has.
	void Empty(int32 Slack = 0)
	{
		Data.clear();
		if (Slack == 0)
		{
			Data.shrink_to_fit();
		}
		else
		{
			Data.reserve(Slack);
		}
	}
	void Reset(int32 NewReservedSize = 0)
	{
		Data.clear();
		Data.reserve(NewReservedSize);
	}
	void Reserve(int32 CharacterCount)
	{
		Data.reserve(CharacterCount);
	}

	// Appending
	FString& Append(const FString& Text)
	{
		Data += Text.Data;
		return *this;
	}
	FString& Append(const TCHAR* Text)
	{
		if (Text)
		{
			Data += Text;
		}
		return *this;
	}
	FString& Append(const TCHAR* Text, int32 Count)
	{
		// The count test also keeps a negative number from turning into a huge unsigned length.
		// Since the length is explicit, Text need not be terminated.
		if (Text && Count > 0)
		{
			Data.append(Text, Count);
		}
		return *this;
	}
	FString& Append(FStringView Text)
	{
		return Append(Text.GetData(), Text.Len());
	}
	FString& Append(const ANSICHAR* Text)
	{
		// Narrow text is converted to an FString first, then appended as TCHARs.
		return Append(FString(Text));
	}
	FString& AppendChar(TCHAR Char)
	{
		Data.push_back(Char);
		return *this;
	}
	FString& operator+=(const FString& Text)
	{
		return Append(Text);
	}
	FString& operator+=(const TCHAR* Text)
	{
		return Append(Text);
	}
	FString& operator+=(const ANSICHAR* Text)
	{
		return Append(Text);
	}
	FString& operator+=(FStringView Text)
	{
		return Append(Text);
	}
	FString& operator+=(TCHAR Char)
	{
		return AppendChar(Char);
	}
	FString& operator+=(ANSICHAR Char)
	{
		// Going through uint8 prevents sign extension. Where char is signed, the byte 0xE9 is -23
		// and would widen to 0xFFE9; this way it becomes 0x00E9.
		return AppendChar((TCHAR)(uint8)Char);
	}

	friend FString operator+(const FString& Lhs, const FString& Rhs)
	{
		return FString(Lhs.Data + Rhs.Data);
	}
	// Takes over the left operand's buffer, so a chain such as A + B + C keeps appending to one
	// temporary instead of copying it at each step.
	friend FString operator+(FString&& Lhs, const FString& Rhs)
	{
		Lhs.Data += Rhs.Data;
		return MoveTemp(Lhs);
	}
	friend FString operator+(const FString& Lhs, const TCHAR* Rhs)
	{
		FString Result(Lhs);
		// Append returns an lvalue reference to Result, which would be copied on return without
		// MoveTemp.
		return MoveTemp(Result.Append(Rhs));
	}
	friend FString operator+(FString&& Lhs, const TCHAR* Rhs)
	{
		Lhs.Append(Rhs);
		return MoveTemp(Lhs);
	}
	friend FString operator+(const TCHAR* Lhs, const FString& Rhs)
	{
		FString Result(Lhs);
		return MoveTemp(Result.Append(Rhs));
	}
	friend FString operator+(const FString& Lhs, TCHAR Rhs)
	{
		FString Result(Lhs);
		return MoveTemp(Result.AppendChar(Rhs));
	}

	// Path joining: see PathAppend.
	FString& operator/=(const FString& Str)
	{
		PathAppend(*Str, Str.Len());
		return *this;
	}
	FString& operator/=(const TCHAR* Str)
	{
		PathAppend(Str, TCString<TCHAR>::Strlen(Str));
		return *this;
	}
	FString& operator/=(FStringView Str)
	{
		PathAppend(Str.GetData(), Str.Len());
		return *this;
	}
	friend FString operator/(const FString& Lhs, const FString& Rhs)
	{
		FString Result(Lhs);
		Result /= Rhs;
		return Result;
	}
	friend FString operator/(const FString& Lhs, const TCHAR* Rhs)
	{
		FString Result(Lhs);
		Result /= Rhs;
		return Result;
	}
	friend FString operator/(const TCHAR* Lhs, const FString& Rhs)
	{
		FString Result(Lhs);
		Result /= Rhs;
		return Result;
	}
	// Adds "/" between the two parts unless one side already provides it; nothing is normalised.
	void PathAppend(const TCHAR* Str, int32 StrLength);

	// Comparisons: operators ignore case, as in the engine.
	friend bool operator==(const FString& Lhs, const FString& Rhs)
	{
		// Case is ignored here, so two strings can be equal under == and still differ under Equals
		// with its default argument.
		return Lhs.Equals(Rhs, ESearchCase::IgnoreCase);
	}
	friend bool operator==(const FString& Lhs, const TCHAR* Rhs)
	{
		// A null pointer compares as the empty string.
		return TCString<TCHAR>::Stricmp(*Lhs, Rhs ? Rhs : u"") == 0;
	}
	friend bool operator==(const TCHAR* Lhs, const FString& Rhs)
	{
		return Rhs == Lhs;
	}
	friend bool operator!=(const FString& Lhs, const FString& Rhs)
	{
		return !(Lhs == Rhs);
	}
	friend bool operator!=(const FString& Lhs, const TCHAR* Rhs)
	{
		return !(Lhs == Rhs);
	}
	friend bool operator!=(const TCHAR* Lhs, const FString& Rhs)
	{
		return !(Rhs == Lhs);
	}
	friend bool operator<(const FString& Lhs, const FString& Rhs)
	{
		return TCString<TCHAR>::Stricmp(*Lhs, *Rhs) < 0;
	}
	friend bool operator<=(const FString& Lhs, const FString& Rhs)
	{
		return TCString<TCHAR>::Stricmp(*Lhs, *Rhs) <= 0;
	}
	friend bool operator>(const FString& Lhs, const FString& Rhs)
	{
		return TCString<TCHAR>::Stricmp(*Lhs, *Rhs) > 0;
	}
	friend bool operator>=(const FString& Lhs, const FString& Rhs)
	{
		return TCString<TCHAR>::Stricmp(*Lhs, *Rhs) >= 0;
	}

	bool Equals(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		// Strings of different length cannot be equal, so the character comparison is skipped for
		// them.
		if (Len() != Other.Len())
		{
			return false;
		}
		return SearchCase == ESearchCase::CaseSensitive ? Data == Other.Data : TCString<TCHAR>::Stricmp(**this, *Other) == 0;
	}
	int32 Compare(const FString& Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		return SearchCase == ESearchCase::CaseSensitive ? TCString<TCHAR>::Strcmp(**this, *Other) : TCString<TCHAR>::Stricmp(**this, *Other);
	}

	// Searching
	int32 Find(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const;
	int32 Find(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart, int32 StartPosition = INDEX_NONE) const
	{
		return Find(*SubStr, SearchCase, SearchDir, StartPosition);
	}
	bool Contains(const TCHAR* SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	bool Contains(const FString& SubStr, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const
	{
		return Find(*SubStr, SearchCase, SearchDir) != INDEX_NONE;
	}
	// Matches the exact character, with no case option. Index is written in both outcomes: for '/'
	// in "a/b/c" it is 3, and without a match it is INDEX_NONE.
	bool FindLastChar(TCHAR Char, int32& Index) const
	{
		const size_t Pos = Data.rfind(Char);
		Index = Pos == std::u16string::npos ? INDEX_NONE : (int32)Pos;
		return Index != INDEX_NONE;
	}
	bool StartsWith(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool StartsWith(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return StartsWith(*Prefix, SearchCase);
	}
	bool EndsWith(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const;
	bool EndsWith(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return EndsWith(*Suffix, SearchCase);
	}

	// Sub-strings
	FString Left(int32 Count) const
	{
		return FString(Data.substr(0, ClampCount(Count)));
	}
	FString Right(int32 Count) const
	{
		const int32 Clamped = ClampCount(Count);
		// On "abcde", Right(2) copies from position 5 - 2 = 3 and gives "de"; a count above the
		// length is clamped and gives the whole string.
		return FString(Data.substr(Len() - Clamped));
	}
	FString Mid(int32 Start, int32 Count = 0x7fffffff) const
	{
		const int32 ClampedStart = Start < 0 ? 0 : (Start > Len() ? Len() : Start);
		// Computed in 64 bits because the default Count would overflow when added to a positive
		// start. On "abcde", Mid(2) gives "cde". A negative Start is moved to 0 without shortening
		// Count, so Mid(-1, 2) gives "ab".
		const int64 End = (int64)ClampedStart + (Count < 0 ? 0 : Count);
		return FString(Data.substr(ClampedStart, (size_t)((End > Len() ? Len() : End) - ClampedStart)));
	}
	bool Split(const FString& InS, FString* LeftS, FString* RightS, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase, ESearchDir::Type SearchDir = ESearchDir::FromStart) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* Delim, bool bCullEmpty = true) const;
	int32 ParseIntoArray(TArray<FString>& OutArray, const TCHAR* const* DelimArray, int32 NumDelims, bool bCullEmpty = true) const;

	// Editing
	FString Replace(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		// Works on a copy, so this string is left unchanged.
		FString Result(*this);
		Result.ReplaceInline(From, To, SearchCase);
		return Result;
	}
	int32 ReplaceInline(const TCHAR* From, const TCHAR* To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	void ReplaceCharInline(TCHAR From, TCHAR To, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	FString ToUpper() const&;
	FString ToLower() const&;
	void ToUpperInline();
	void ToLowerInline();
	FString TrimStartAndEnd() const&;
	void TrimStartInline();
	void TrimEndInline();
	void TrimStartAndEndInline();
	bool RemoveFromStart(const TCHAR* Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromStart(const FString& Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromStart(*Prefix, SearchCase);
	}
	bool RemoveFromEnd(const TCHAR* Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase);
	bool RemoveFromEnd(const FString& Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase)
	{
		return RemoveFromEnd(*Suffix, SearchCase);
	}
	void RemoveAt(int32 Index, int32 Count = 1, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		// The whole range must lie inside the string; nothing is clamped, unlike in Left, Right
		// and Mid. On "abcd", RemoveAt(1, 2) leaves "ad".
		check(Index >= 0 && Count >= 0 && Index + Count <= Len());
		Data.erase(Index, Count);
	}
	bool IsNumeric() const
	{
		// The empty string is ruled out before the characters are looked at.
		return !IsEmpty() && TCString<TCHAR>::IsNumeric(**this);
	}
	bool ToBool() const
	{
		return TCString<TCHAR>::ToBool(**this);
	}

	static FString FromInt(int32 Num);
	// Fixed-point text without trailing zeros, keeping at least MinFractionalDigits decimals.
	static FString SanitizeFloat(double InFloat, const int32 InMinFractionalDigits = 1);
	// Puts the separator between elements and not at either end: "a", "b" and "c" with "," give
	// "a,b,c", and an empty range gives an empty string. Elements need a type that += accepts.
	template <typename RangeType>
	static FString Join(const RangeType& Range, const TCHAR* Separator)
	{
		FString Result;
		bool bFirst = true;
		for (const auto& Element : Range)
		{
			if (!bFirst)
			{
				Result += Separator;
			}
			bFirst = false;
			Result += Element;
		}
		return Result;
	}

	// Printf-style formatting. The format must be a TEXT("...") literal, as in the engine. Supported:
	// %s (const TCHAR*), %d %i %u %x %X %o %lld and friends, %f %e %g, %c, %p, %%; flags, width and
	// precision (also *).
	template <typename FmtType, typename... Types>
	static FString Printf(const FmtType& Fmt, Types... Args)
	{
		// Fmt is taken by reference so that a literal keeps its array type; a plain const TCHAR*
		// variable fails this test at compile time.
		static_assert(std::is_array_v<FmtType> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<FmtType>>, TCHAR>,
			"Formatting string must be a TCHAR array: use TEXT(\"...\")");
		// The extra last element keeps the array from having zero length when there are no
		// arguments. It is left out of the count passed below, so a format without arguments sends
		// a count of 0.
		const UE::Core::Private::FPrintfArg ArgArray[] = {UE::Core::Private::MakePrintfArg(Args)..., UE::Core::Private::FPrintfArg{}};
		FString Result;
		UE::Core::Private::FormatPrintf(Result.Data, Fmt, ArgArray, (int32)sizeof...(Args));
		return Result;
	}

	// Iteration over characters
	TCHAR* begin()
	{
		// These pointers go stale when the string grows or is reassigned.
		return Data.data();
	}
	TCHAR* end()
	{
		return Data.data() + Data.size();
	}
	const TCHAR* begin() const
	{
		return Data.data();
	}
	const TCHAR* end() const
	{
		return Data.data() + Data.size();
	}

	// The stand-in's storage, for conversions.
	const std::u16string& GetStdString() const
	{
		return Data;
	}

private:
	// Brings a count into the range 0 to Len(): for length 5, -3 becomes 0 and 9 becomes 5.
	int32 ClampCount(int32 Count) const
	{
		return Count < 0 ? 0 : (Count > Len() ? Len() : Count);
	}

	// Holds UTF-16 code units, so Len() and indexes count units: a character outside the basic
	// plane takes two.
	std::u16string Data;
};

// Case-insensitive, matching operator==.
DLLEXPORT uint32 GetTypeHash(const FString& S);

inline FString operator+(const FString& Lhs, FStringView Rhs)
{
	FString Result(Lhs);
	return MoveTemp(Result.Append(Rhs));
}

// Free-function access, together with GetNum, for generic code that takes strings and arrays
// alike.
inline const TCHAR* GetData(const FString& String)
{
	return *String;
}
inline int32 GetNum(const FString& String)
{
	return String.Len();
}

// Lexical conversions
inline FString LexToString(const FString& Value)
{
	return Value;
}
// Needed besides the FString version: a pointer converts to bool more readily than to a class, so
// without this overload text would come out as "true".
inline FString LexToString(const TCHAR* Value)
{
	return FString(Value);
}
inline FString LexToString(bool Value)
{
	return Value ? FString(TEXT("true")) : FString(TEXT("false"));
}
DLLEXPORT FString LexToString(int32 Value);
DLLEXPORT FString LexToString(uint32 Value);
DLLEXPORT FString LexToString(int64 Value);
DLLEXPORT FString LexToString(uint64 Value);
DLLEXPORT FString LexToString(float Value);
DLLEXPORT FString LexToString(double Value);
inline FString LexToString(uint8 Value)
{
	return LexToString((uint32)Value);
}
inline FString LexToString(uint16 Value)
{
	return LexToString((uint32)Value);
}
// Widened as a signed number: -5 stays -5, where going through uint32 would make it 4294967291.
inline FString LexToString(int16 Value)
{
	return LexToString((int32)Value);
}

namespace standin
{
	// UTF-8 <-> FString, for the stand-in's own plumbing and for tests.
	DLLEXPORT std::string to_utf8(const FString& String);
	DLLEXPORT std::string to_utf8(const TCHAR* String);
	DLLEXPORT FString from_utf8(std::string_view Utf8);
}
