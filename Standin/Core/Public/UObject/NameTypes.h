// FName: a name interned in a global table.
//
// Comparison ignores case; each FName still shows the casing it was made with (editor builds are
// case-preserving). A trailing "_<digits>" without a leading zero is split off as the number, which
// is stored plus one: FName("bone_2") has plain name "bone" and internal number 3.

#pragma once

#include "CoreTypes.h"
#include "Containers/StringView.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"
#include "UObject/UnrealNames.h"

enum EFindName
{
	FNAME_Find,
	FNAME_Add,
	FNAME_Replace_Not_Safe_For_Threading,
};

enum class ENameCase : uint8
{
	CaseSensitive,
	IgnoreCase,
};

// Index of an entry in the name table. Entry 0 is "None".
struct FNameEntryId
{
	constexpr FNameEntryId() = default;
	static constexpr FNameEntryId FromUnstableInt(uint32 Value)
	{
		FNameEntryId Id;
		Id.Value = Value;
		return Id;
	}
	constexpr uint32 ToUnstableInt() const
	{
		return Value;
	}
	constexpr bool IsNone() const
	{
		return Value == 0;
	}
	explicit constexpr operator bool() const
	{
		return Value != 0;
	}
	constexpr bool operator==(FNameEntryId Other) const
	{
		return Value == Other.Value;
	}
	constexpr bool operator!=(FNameEntryId Other) const
	{
		return Value != Other.Value;
	}

private:
	uint32 Value = 0;
};

inline uint32 GetTypeHash(FNameEntryId Id)
{
	return Id.ToUnstableInt();
}

class DLLEXPORT FName
{
public:
	constexpr FName() = default;
	constexpr FName(EName Name)
		: ComparisonIndex(FNameEntryId::FromUnstableInt((uint32)Name))
		, DisplayIndex(FNameEntryId::FromUnstableInt((uint32)Name))
	{
	}
	FName(const WIDECHAR* Name, EFindName FindType = FNAME_Add);
	FName(const ANSICHAR* Name, EFindName FindType = FNAME_Add);
	FName(const UTF8CHAR* Name, EFindName FindType = FNAME_Add);
	FName(FStringView View, EFindName FindType = FNAME_Add);
	FName(int32 Len, const WIDECHAR* Name, EFindName FindType = FNAME_Add);
	// Number is the internal number (the suffix plus one); the string is not split.
	FName(const WIDECHAR* Name, int32 Number);
	FName(const ANSICHAR* Name, int32 Number);
	FName(FStringView View, int32 Number);
	FName(EName Name, int32 InNumber)
		: ComparisonIndex(FNameEntryId::FromUnstableInt((uint32)Name))
		, DisplayIndex(FNameEntryId::FromUnstableInt((uint32)Name))
		, Number(InNumber)
	{
	}
	FName(const FName& Other, int32 InNumber)
		: ComparisonIndex(Other.ComparisonIndex)
		, DisplayIndex(Other.DisplayIndex)
		, Number(InNumber)
	{
	}

	FString ToString() const;
	void ToString(FString& Out) const;
	FString GetPlainNameString() const;
	int32 GetNumber() const
	{
		return Number;
	}
	FNameEntryId GetComparisonIndex() const
	{
		return ComparisonIndex;
	}
	bool IsNone() const
	{
		return ComparisonIndex.IsNone() && Number == NAME_NO_NUMBER_INTERNAL;
	}
	bool IsValid() const;
	bool IsEqual(const FName& Other, const ENameCase CompareMethod = ENameCase::IgnoreCase, const bool bCompareNumber = true) const;

	bool operator==(const FName& Other) const
	{
		return ComparisonIndex == Other.ComparisonIndex && Number == Other.Number;
	}
	bool operator!=(const FName& Other) const
	{
		return !(*this == Other);
	}
	bool operator==(EName Other) const
	{
		return *this == FName(Other);
	}
	bool operator!=(EName Other) const
	{
		return !(*this == Other);
	}
	// Lexical, ignoring case; the number breaks ties.
	bool LexicalLess(const FName& Other) const
	{
		return Compare(Other) < 0;
	}
	bool FastLess(const FName& Other) const
	{
		return ComparisonIndex.ToUnstableInt() != Other.ComparisonIndex.ToUnstableInt() ? ComparisonIndex.ToUnstableInt() < Other.ComparisonIndex.ToUnstableInt() : Number < Other.Number;
	}
	bool operator<(const FName& Other) const
	{
		return LexicalLess(Other);
	}
	int32 Compare(const FName& Other) const;

private:
	void Init(const TCHAR* Name, int32 Len, int32 InNumber, EFindName FindType, bool bSplitNumber);

	FNameEntryId ComparisonIndex;
	FNameEntryId DisplayIndex;
	int32 Number = NAME_NO_NUMBER_INTERNAL;
};

inline bool operator==(EName Lhs, const FName& Rhs)
{
	return Rhs == Lhs;
}
inline bool operator!=(EName Lhs, const FName& Rhs)
{
	return Rhs != Lhs;
}

inline uint32 GetTypeHash(const FName& Name)
{
	return HashCombineFast(Name.GetComparisonIndex().ToUnstableInt(), (uint32)Name.GetNumber());
}

inline FString LexToString(const FName& Name)
{
	return Name.ToString();
}
