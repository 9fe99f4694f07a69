// TStringView: a non-owning view of characters (not necessarily null-terminated).

#pragma once

#include "CoreTypes.h"
#include "Containers/StringFwd.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CString.h"

#include <string_view>
#include <type_traits>

// Describes a run of characters owned by someone else as a pointer and a length, so slices can be
// taken without copying. Left, Right and Mid clamp their arguments and return new views into the
// same characters, and StartsWith and EndsWith are built from those slices and Equals. The owner
// has to outlive the view, and readers must use Len() instead of looking for a terminator.
template <typename CharType>
class TStringView
{
public:
	typedef CharType ElementType;

	constexpr TStringView() = default;
	// Scans for the terminator to find the length; a null pointer gives an empty view.
	constexpr TStringView(const CharType* InData)
		: DataPtr(InData)
		, Size(InData ? (int32)std::char_traits<CharType>::length(InData) : 0)
	{
	}
	constexpr TStringView(const CharType* InData, int32 InSize)
		: DataPtr(InData)
		, Size(InSize)
	{
	}
	// Any string type with operator* giving its characters and Len() (FString, FStringBuilder...).
	template <typename StringType>
	requires(!std::is_pointer_v<std::decay_t<StringType>> && std::is_same_v<decltype(*std::declval<const StringType&>()), const CharType*> && std::is_integral_v<decltype(std::declval<const StringType&>().Len())>)
		TStringView(const StringType& String)
		: DataPtr(*String)
		, Size((int32)String.Len())
	{
	}

	const CharType* GetData() const
	{
		return DataPtr;
	}
	int32 Len() const
	{
		return Size;
	}
	bool IsEmpty() const
	{
		return Size == 0;
	}
	const CharType& operator[](int32 Index) const
	{
		UE_CHECK_WITH_TEXT(Index >= 0 && Index < Size, TEXT("String view index out of bounds"));
		return DataPtr[Index];
	}
	TStringView Left(int32 CharCount) const
	{
		return TStringView(DataPtr, Clamp(CharCount));
	}
	TStringView Right(int32 CharCount) const
	{
		const int32 Count = Clamp(CharCount);
		return TStringView(DataPtr + Size - Count, Count);
	}
	// Out-of-range arguments are clamped. On "abcde", Mid(2) computes End as 2 + 0x7fffffff, which
	// needs 64 bits, sees that it is past 5 and takes 3 characters, "cde".
	TStringView Mid(int32 Position, int32 CharCount = 0x7fffffff) const
	{
		const int32 Start = Position < 0 ? 0 : (Position > Size ? Size : Position);
		const int64 End = (int64)Start + (CharCount < 0 ? 0 : CharCount);
		return TStringView(DataPtr + Start, (int32)(End > Size ? Size - Start : End - Start));
	}
	bool Equals(TStringView Other, ESearchCase::Type SearchCase = ESearchCase::CaseSensitive) const
	{
		if (Size != Other.Size)
		{
			return false;
		}
		return SearchCase == ESearchCase::CaseSensitive ? TCString<CharType>::Strncmp(DataPtr, Other.DataPtr, Size) == 0
														: TCString<CharType>::Strnicmp(DataPtr, Other.DataPtr, Size) == 0;
	}
	bool StartsWith(TStringView Prefix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		// The length test comes first because Left would otherwise clamp to a shorter slice. Case
		// is ignored by default here, but not in Equals.
		return Prefix.Size <= Size && Left(Prefix.Size).Equals(Prefix, SearchCase);
	}
	bool EndsWith(TStringView Suffix, ESearchCase::Type SearchCase = ESearchCase::IgnoreCase) const
	{
		return Suffix.Size <= Size && Right(Suffix.Size).Equals(Suffix, SearchCase);
	}
	std::basic_string_view<CharType> ToStd() const
	{
		return std::basic_string_view<CharType>(DataPtr, Size);
	}

	const CharType* begin() const
	{
		return DataPtr;
	}
	const CharType* end() const
	{
		return DataPtr + Size;
	}

private:
	int32 Clamp(int32 Count) const
	{
		return Count < 0 ? 0 : (Count > Size ? Size : Count);
	}

	const CharType* DataPtr = nullptr;
	// Counts characters without any terminator.
	int32 Size = 0;
};
