// FText: display text with an optional localization identity (namespace and key).
//
// No translations exist in the stand-in: a localized text shows its source string. Copies share
// their data.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Misc/EnumClassFlags.h"
#include "Misc/Optional.h"
#include "Templates/SharedPointer.h"
#include "UObject/NameTypes.h"

#include <memory>
#include <type_traits>

namespace ETextComparisonLevel
{
	enum Type
	{
		Default,
		Primary,
		Secondary,
		Tertiary,
		Quaternary,
		Quinary,
	};
}

enum class ETextIdenticalModeFlags : uint8
{
	None = 0,
	DeepCompare = 1 << 0,
	LexicalCompareInvariants = 1 << 1,
};
ENUM_CLASS_FLAGS(ETextIdenticalModeFlags)

namespace ETextFlag
{
	// Fixed to uint32 to match FTextData::Flags, where these bits are combined: a transient,
	// culture-invariant text would carry 3.
	enum Type : uint32
	{
		Transient = (1 << 0),
		CultureInvariant = (1 << 1),
		ConvertedProperty = (1 << 2),
		Immutable = (1 << 3),
		InitializedFromString = (1 << 4),
	};
}

enum class ERoundingMode : uint8
{
	HalfToEven,
	HalfFromZero,
	HalfToZero,
	FromZero,
	ToZero,
	ToNegativeInfinity,
	ToPositiveInfinity,
};

struct DLLEXPORT FNumberFormattingOptions
{
	bool AlwaysSign = false;
	bool UseGrouping = true;
	ERoundingMode RoundingMode = ERoundingMode::HalfToEven;
	int32 MinimumIntegralDigits = 1;
	int32 MaximumIntegralDigits = 308;
	int32 MinimumFractionalDigits = 0;
	int32 MaximumFractionalDigits = 3;

	static const FNumberFormattingOptions& DefaultWithGrouping();
};

class FText;
class FTextFormat;
class FFormatArgumentValue;
// The aliases may name FFormatArgumentValue while it is still incomplete. Its definition has to
// wait until after FText, because it holds one by value, yet FText's own Format declarations need
// these container types.
typedef TMap<FString, FFormatArgumentValue> FFormatNamedArguments;
typedef TArray<FFormatArgumentValue> FFormatOrderedArguments;

namespace UE::Core::Private
{
	// Shared, read-only payload of a text. Namespace and Key are optional so that a text without
	// an identity differs from one whose namespace or key is an empty string.
	struct FTextData
	{
		FString DisplayString;
		FString SourceString;
		TOptional<FString> Namespace;
		TOptional<FString> Key;
		uint32 Flags = 0;
	};
}

// A handle to constant shared data. Copying duplicates just the pointer, and since the data can't
// be changed through it, an operation such as ToLower returns a new FText and leaves other copies
// as they were.
class DLLEXPORT FText
{
public:
	FText();
	FText(const FText&) = default;
	FText(FText&&) = default;
	FText& operator=(const FText&) = default;
	FText& operator=(FText&&) = default;

	static const FText& GetEmpty();
	static FText FromString(const FString& String);
	static FText FromString(FString&& String);
	static FText FromName(const FName& Name);
	static FText AsCultureInvariant(const FString& String);
	static FText AsCultureInvariant(FString&& String);
	static FText AsCultureInvariant(FText Text);
	static FText AsNumber(double Val, const FNumberFormattingOptions* const Options = nullptr);
	static FText AsNumber(float Val, const FNumberFormattingOptions* const Options = nullptr);
	static FText AsNumber(int64 Val, const FNumberFormattingOptions* const Options = nullptr);
	static FText AsNumber(uint64 Val, const FNumberFormattingOptions* const Options = nullptr);
	// The narrower integer overloads widen to the 64-bit ones. Without this one a call with an
	// int32 would be ambiguous, as conversions to double, float, int64 and uint64 rank equally.
	// Signed types go through int64, so -5 stays -5 instead of wrapping to a huge unsigned value.
	static FText AsNumber(int32 Val, const FNumberFormattingOptions* const Options = nullptr)
	{
		return AsNumber((int64)Val, Options);
	}
	static FText AsNumber(uint32 Val, const FNumberFormattingOptions* const Options = nullptr)
	{
		return AsNumber((uint64)Val, Options);
	}
	static FText AsNumber(int16 Val, const FNumberFormattingOptions* const Options = nullptr)
	{
		return AsNumber((int64)Val, Options);
	}
	static FText AsNumber(uint16 Val, const FNumberFormattingOptions* const Options = nullptr)
	{
		return AsNumber((uint64)Val, Options);
	}
	static FText AsNumber(int8 Val, const FNumberFormattingOptions* const Options = nullptr)
	{
		return AsNumber((int64)Val, Options);
	}
	static FText AsNumber(uint8 Val, const FNumberFormattingOptions* const Options = nullptr)
	{
		return AsNumber((uint64)Val, Options);
	}
	static FText Join(const FText& Delimiter, const TArray<FText>& Args);

	// Formatting: "{Name}" / "{0}" placeholders; "`" escapes the next brace. Placeholders without an
	// argument are kept as they are.
	static FText Format(FTextFormat Fmt, const FFormatNamedArguments& InArguments);
	static FText Format(FTextFormat Fmt, FFormatNamedArguments&& InArguments);
	static FText Format(FTextFormat Fmt, const FFormatOrderedArguments& InArguments);
	static FText Format(FTextFormat Fmt, FFormatOrderedArguments&& InArguments);
	// Takes values by position. The constraint keeps argument maps and arrays out, so they reach
	// the overloads above instead of being wrapped as one value, and it refuses an empty pack.
	template <typename... ArgTypes>
	requires(sizeof...(ArgTypes) > 0 && !((std::is_same_v<std::decay_t<ArgTypes>, FFormatNamedArguments> || std::is_same_v<std::decay_t<ArgTypes>, FFormatOrderedArguments>) || ...)) static FText Format(FTextFormat Fmt, ArgTypes... Args);
	template <typename... ArgTypes>
	static FText FormatNamed(FTextFormat Fmt, ArgTypes&&... Args);

	const FString& ToString() const;
	bool IsEmpty() const;
	bool IsNumeric() const;
	bool IsTransient() const;
	bool IsCultureInvariant() const;
	bool IsInitializedFromString() const;
	bool ShouldGatherForLocalization() const;
	FText ToLower() const;
	FText ToUpper() const;

private:
	friend class FTextInspector;
	friend class FInternationalization;
	explicit FText(std::shared_ptr<const UE::Core::Private::FTextData> InData)
		: Data(std::move(InData))
	{
	}
	static FText MakeGenerated(FString&& Display, uint32 Flags);
	static FText FormatImpl(const FTextFormat& Fmt, const FFormatNamedArguments* Named, const FFormatOrderedArguments* Ordered);

	std::shared_ptr<const UE::Core::Private::FTextData> Data;
};

// A tagged value: Type tells which one of the value fields counts, and the others keep their
// defaults. The constructors aren't explicit, so a plain number or text can be passed where an
// argument value is expected.
class DLLEXPORT FFormatArgumentValue
{
public:
	enum class EType : uint8
	{
		Int,
		UInt,
		Float,
		Double,
		Text,
	};

	FFormatArgumentValue()
		: Type(EType::Text)
	{
	}
	// Stored widened to 64 bits under the same tag as an int64, so the original width can't be
	// read back.
	FFormatArgumentValue(const int32 Value)
		: Type(EType::Int)
		, IntValue(Value)
	{
	}
	FFormatArgumentValue(const uint32 Value)
		: Type(EType::UInt)
		, UIntValue(Value)
	{
	}
	FFormatArgumentValue(const int64 Value)
		: Type(EType::Int)
		, IntValue(Value)
	{
	}
	FFormatArgumentValue(const uint64 Value)
		: Type(EType::UInt)
		, UIntValue(Value)
	{
	}
	// Shares DoubleValue with double, but the separate tag keeps the knowledge that the value has
	// only float precision.
	FFormatArgumentValue(const float Value)
		: Type(EType::Float)
		, DoubleValue(Value)
	{
	}
	FFormatArgumentValue(const double Value)
		: Type(EType::Double)
		, DoubleValue(Value)
	{
	}
	FFormatArgumentValue(const FText& Value)
		: Type(EType::Text)
		, TextValue(Value)
	{
	}
	FFormatArgumentValue(FText&& Value)
		: Type(EType::Text)
		, TextValue(std::move(Value))
	{
	}

	EType GetType() const
	{
		return Type;
	}
	// What the formatter writes for this value (numbers grouped as the default culture does).
	FString ToFormattedString() const;

private:
	// No default here, so a new constructor must set it.
	EType Type;
	int64 IntValue = 0;
	uint64 UIntValue = 0;
	double DoubleValue = 0.0;
	FText TextValue;
};

// A compiled format pattern; made implicitly from a text.
class DLLEXPORT FTextFormat
{
public:
	FTextFormat();
	FTextFormat(const FText& InText);
	static FTextFormat FromString(const FString& InString);
	static FTextFormat FromString(FString&& InString);

	const FString& GetSourceString() const
	{
		return SourceText.ToString();
	}
	bool IsValid() const
	{
		return true;
	}

private:
	FText SourceText;
};

// The constraint has to match the one on the declaration in FText, or this would define a
// different template.
template <typename... ArgTypes>
requires(sizeof...(ArgTypes) > 0 && !((std::is_same_v<std::decay_t<ArgTypes>, FFormatNamedArguments> || std::is_same_v<std::decay_t<ArgTypes>, FFormatOrderedArguments>) || ...))
	FText FText::Format(FTextFormat Fmt, ArgTypes... Args)
{
	// The comma fold runs from left to right, so the array order is the argument order: in
	// Format(Fmt, 3, 2.5f) the int 3 is argument 0 and the float 2.5 is argument 1.
	FFormatOrderedArguments Arguments;
	(Arguments.Emplace(FFormatArgumentValue(std::move(Args))), ...);
	return Format(std::move(Fmt), std::move(Arguments));
}

namespace UE::Core::Private
{
	// Ends the recursion below once the pairs are used up.
	inline void AddNamedArguments(FFormatNamedArguments&)
	{
	}
	template <typename NameType, typename ValueType, typename... RestTypes>
	void AddNamedArguments(FFormatNamedArguments& Out, NameType&& Name, ValueType&& Value, RestTypes&&... Rest)
	{
		// Takes one pair per call and passes on the rest, so four arguments shrink to two and then
		// to none. A repeated name overwrites the earlier value, since a TMap holds one value per
		// key.
		Out.Add(FString(std::forward<NameType>(Name)), FFormatArgumentValue(std::forward<ValueType>(Value)));
		AddNamedArguments(Out, std::forward<RestTypes>(Rest)...);
	}
}

template <typename... ArgTypes>
FText FText::FormatNamed(FTextFormat Fmt, ArgTypes&&... Args)
{
	// Stops an odd count here, before the recursion is left with a name that has no value.
	static_assert(sizeof...(ArgTypes) % 2 == 0, "FormatNamed takes name, value pairs");
	FFormatNamedArguments Arguments;
	UE::Core::Private::AddNamedArguments(Arguments, std::forward<ArgTypes>(Args)...);
	return Format(std::move(Fmt), std::move(Arguments));
}

// Read-only access to a text's identity, as the engine's localization tools use it.
class DLLEXPORT FTextInspector
{
public:
	static bool ShouldGatherForLocalization(const FText& Text);
	static TOptional<FString> GetNamespace(const FText& Text);
	static TOptional<FString> GetKey(const FText& Text);
	static const FString* GetSourceString(const FText& Text);
	static uint32 GetFlags(const FText& Text);
};

// Yields the string alone; namespace, key and flags are not carried over.
inline FString LexToString(const FText& Text)
{
	return Text.ToString();
}

#include "Internationalization/Internationalization.h"
