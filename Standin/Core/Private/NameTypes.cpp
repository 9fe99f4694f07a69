// The global name table.

#include "UObject/NameTypes.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
	// Stores name texts once in a process-wide table and represents a name as two table indices
	// plus a number. One index identifies the text without regard to case and the other keeps the
	// exact casing, so comparing names needs no string work in the equal case. The constructors go
	// through FName::Init, which may split off a numeric suffix before asking the table for the
	// indices. Table access is guarded by one mutex, and entries are not removed.
	std::u16string Lowered(std::u16string_view Text)
	{
		std::u16string Result(Text);
		for (char16_t& Char : Result)
		{
			Char = FChar::ToLower(Char);
		}
		return Result;
	}

	class FNameTable
	{
	public:
		// Never destroyed: names are used by destructors that run at process exit.
		static FNameTable& Get()
		{
			static FNameTable* Table = new FNameTable();
			return *Table;
		}

		// When nothing is found both indices stay 0, the entry of "None".
		struct FResult
		{
			bool bFound = false;
			uint32 Comparison = 0;
			uint32 Display = 0;
		};

		// Registering "Foo" and then "foo" in a new table gives display indices 1 and 2, but both
		// get comparison index 1, that of the first casing seen.
		FResult Find(std::u16string_view Text, bool bAdd)
		{
			// Held across lookup and insertion, so two threads adding the same text cannot create
			// two entries.
			std::lock_guard<std::mutex> Lock(Mutex);
			const std::u16string Key = Lowered(Text);
			const auto ComparisonIt = ByLowered.find(Key);
			if (ComparisonIt == ByLowered.end() && !bAdd)
			{
				return {};
			}
			FResult Result;
			Result.bFound = true;
			const auto DisplayIt = ByExact.find(std::u16string(Text));
			if (DisplayIt != ByExact.end())
			{
				Result.Display = DisplayIt->second;
			}
			else if (bAdd)
			{
				// The index is read before the append, so it is the position the new entry is
				// about to take.
				Result.Display = (uint32)Entries.size();
				Entries.emplace_back(Text);
				ByExact.emplace(std::u16string(Text), Result.Display);
			}
			else
			{
				// Found only under another casing: show the casing it was first registered with.
				Result.Display = ComparisonIt->second;
			}
			// A first registration: its own display entry becomes the comparison entry for later
			// casings.
			if (ComparisonIt == ByLowered.end())
			{
				Result.Comparison = Result.Display;
				ByLowered.emplace(Key, Result.Comparison);
			}
			else
			{
				Result.Comparison = ComparisonIt->second;
			}
			return Result;
		}

		// The text is returned as its own FString made under the lock. An index outside the table
		// reads as "None".
		FString GetText(uint32 Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Index < Entries.size() ? FString(Entries[Index]) : FString(TEXT("None"));
		}

		bool IsValidIndex(uint32 Index)
		{
			std::lock_guard<std::mutex> Lock(Mutex);
			return Index < Entries.size();
		}

	private:
		// "None" must be the first entry, since index 0 is also what an empty FResult holds.
		FNameTable()
		{
			Entries.emplace_back(u"None");
			ByExact.emplace(u"None", 0);
			ByLowered.emplace(u"none", 0);
		}

		std::mutex Mutex;
		// Entries are appended and never moved or removed, so an index handed out stays valid for
		// the life of the process.
		std::deque<std::u16string> Entries;
		std::unordered_map<std::u16string, uint32> ByExact;
		std::unordered_map<std::u16string, uint32> ByLowered;
	};

	// A trailing "_<digits>" (no leading zero unless exactly "0", below MAX_int32) is the number.
	bool SplitNumber(std::u16string_view Text, std::u16string_view& OutPlain, int32& OutInternalNumber)
	{
		int32 Digits = 0;
		const int32 Len = (int32)Text.size();
		while (Digits < Len && FChar::IsDigit(Text[Len - 1 - Digits]))
		{
			++Digits;
		}
		// Ten digits are enough for any int32, and the limit also keeps the int64 sum below from
		// overflowing.
		if (Digits == 0 || Digits >= Len || Text[Len - 1 - Digits] != u'_' || Digits > 10)
		{
			return false;
		}
		// "_5" has nothing before the underscore, so it stays whole as a plain name.
		if (Len - 1 - Digits == 0)
		{
			return false;
		}
		const std::u16string_view DigitText = Text.substr(Len - Digits);
		// "Foo_07" is kept whole because a number cannot remember the zero, and printing it back
		// would give "Foo_7".
		if (DigitText.size() > 1 && DigitText[0] == u'0')
		{
			return false;
		}
		int64 Value = 0;
		for (char16_t Char : DigitText)
		{
			Value = Value * 10 + (Char - u'0');
		}
		// The stored number is one higher, so 2147483646 is the largest suffix that still fits.
		if (Value >= 0x7fffffff)
		{
			return false;
		}
		// "Actor_12" has length 8 and 2 digits, so the plain part is the first 5 characters and
		// the stored number is 13.
		OutPlain = Text.substr(0, Len - 1 - Digits);
		OutInternalNumber = (int32)Value + 1;
		return true;
	}
}

void FName::Init(const TCHAR* Name, int32 Len, int32 InNumber, EFindName FindType, bool bSplitNumber)
{
	// Reset first, so that the early returns below leave a complete None without a number.
	ComparisonIndex = FNameEntryId();
	DisplayIndex = FNameEntryId();
	Number = NAME_NO_NUMBER_INTERNAL;
	if (!Name || Len <= 0)
	{
		return;
	}
	std::u16string_view Text(Name, Len);
	int32 ParsedNumber = InNumber;
	// When splitting, the number comes from the text alone and InNumber is not used.
	if (bSplitNumber)
	{
		std::u16string_view Plain;
		if (SplitNumber(Text, Plain, ParsedNumber))
		{
			Text = Plain;
		}
		else
		{
			ParsedNumber = NAME_NO_NUMBER_INTERNAL;
		}
	}
	// With FNAME_Find an unknown text is not added, and the name stays None even if a suffix was
	// parsed.
	const FNameTable::FResult Found = FNameTable::Get().Find(Text, FindType != FNAME_Find);
	if (!Found.bFound)
	{
		return;
	}
	ComparisonIndex = FNameEntryId::FromUnstableInt(Found.Comparison);
	DisplayIndex = FNameEntryId::FromUnstableInt(Found.Display);
	Number = ParsedNumber;
}

FName::FName(const WIDECHAR* Name, EFindName FindType)
{
	Init(Name, TCString<TCHAR>::Strlen(Name), 0, FindType, true);
}

FName::FName(const ANSICHAR* Name, EFindName FindType)
{
	const FString Wide(Name);
	Init(*Wide, Wide.Len(), 0, FindType, true);
}

FName::FName(const UTF8CHAR* Name, EFindName FindType)
{
	const FString Wide(Name);
	Init(*Wide, Wide.Len(), 0, FindType, true);
}

FName::FName(FStringView View, EFindName FindType)
{
	Init(View.GetData(), View.Len(), 0, FindType, true);
}

FName::FName(int32 Len, const WIDECHAR* Name, EFindName FindType)
{
	Init(Name, Len, 0, FindType, true);
}

// The text is not split here, so "Foo_3" stays a plain name. InNumber is in stored form, one above
// the printed suffix.
FName::FName(const WIDECHAR* Name, int32 InNumber)
{
	Init(Name, TCString<TCHAR>::Strlen(Name), InNumber, FNAME_Add, false);
	// Init returns before storing the number when the text is empty, so it is set here to allow a
	// numbered None.
	if (ComparisonIndex.IsNone() && (!Name || !*Name))
	{
		Number = InNumber;
	}
}

FName::FName(const ANSICHAR* Name, int32 InNumber)
{
	const FString Wide(Name);
	Init(*Wide, Wide.Len(), InNumber, FNAME_Add, false);
}

FName::FName(FStringView View, int32 InNumber)
{
	Init(View.GetData(), View.Len(), InNumber, FNAME_Add, false);
}

FString FName::GetPlainNameString() const
{
	// The display index is used so that the name prints in its own casing.
	return FNameTable::Get().GetText(DisplayIndex.ToUnstableInt());
}

FString FName::ToString() const
{
	FString Out;
	ToString(Out);
	return Out;
}

void FName::ToString(FString& Out) const
{
	Out = GetPlainNameString();
	if (Number != NAME_NO_NUMBER_INTERNAL)
	{
		Out += TEXT("_");
		// The stored 13 prints as "_12", undoing the shift made when the suffix was split.
		Out += FString::FromInt(NAME_INTERNAL_TO_EXTERNAL(Number));
	}
}

bool FName::IsValid() const
{
	return FNameTable::Get().IsValidIndex(ComparisonIndex.ToUnstableInt());
}

bool FName::IsEqual(const FName& Other, const ENameCase CompareMethod, const bool bCompareNumber) const
{
	if (bCompareNumber && Number != Other.Number)
	{
		return false;
	}
	// Casings of one text share a comparison index, so ignoring case is still a plain index
	// comparison.
	if (CompareMethod == ENameCase::IgnoreCase)
	{
		return ComparisonIndex == Other.ComparisonIndex;
	}
	return DisplayIndex == Other.DisplayIndex;
}

int32 FName::Compare(const FName& Other) const
{
	if (ComparisonIndex != Other.ComparisonIndex)
	{
		// Indices follow registration order, so the texts are compared to get alphabetical order.
		const int32 Result = GetPlainNameString().Compare(Other.GetPlainNameString(), ESearchCase::IgnoreCase);
		if (Result != 0)
		{
			return Result;
		}
	}
	// Equal texts sort by number, so Actor_2 comes before Actor_10 (3 - 11 is negative), unlike in
	// a text sort.
	return Number - Other.Number;
}
