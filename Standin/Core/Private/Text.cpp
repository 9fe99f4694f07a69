// FText data, formatting and the LOCTEXT back end.

#include "Internationalization/Text.h"
#include "Internationalization/Internationalization.h"

#include <cmath>
#include <cstdio>
#include <string>

using UE::Core::Private::FTextData;

namespace
{
	// Hands out one shared immutable record, so default-constructed texts cost no allocation and
	// Data can be dereferenced without a null check. The function-local static is built on first
	// use, which keeps it usable from the constructors of other globals.
	std::shared_ptr<const FTextData> EmptyData()
	{
		static const std::shared_ptr<const FTextData> Empty = [] {
			auto Data = std::make_shared<FTextData>();
			Data->Flags = ETextFlag::Immutable;
			return std::shared_ptr<const FTextData>(Data);
		}();
		return Empty;
	}

	// Expects bare digits without sign or decimal point, because separators are placed by counting
	// the characters left to the end. For "1234567" a comma goes in at index 1 (6 left) and index
	// 4 (3 left), giving "1,234,567".
	std::string GroupDigits(const std::string& Digits, bool bUseGrouping)
	{
		if (!bUseGrouping)
		{
			return Digits;
		}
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
		return Result;
	}

	std::string PadIntegral(std::string Digits, const FNumberFormattingOptions& Options)
	{
		while ((int32)Digits.size() < Options.MinimumIntegralDigits)
		{
			Digits.insert(Digits.begin(), '0');
		}
		return Digits;
	}

	FString FormatInteger(bool bNegative, uint64 Magnitude, const FNumberFormattingOptions& Options)
	{
		// Padding runs before grouping so that the added zeros are grouped as well: 7 with four
		// minimum digits becomes "0007" and then "0,007". The sign goes on last, since it would
		// upset the digit count.
		std::string Text = GroupDigits(PadIntegral(std::to_string(Magnitude), Options), Options.UseGrouping);
		if (Options.MinimumFractionalDigits > 0)
		{
			// An integer has no fraction to round, so the minimum is met with plain zeros.
			Text += "." + std::string(Options.MinimumFractionalDigits, '0');
		}
		if (bNegative)
		{
			Text.insert(Text.begin(), '-');
		}
		else if (Options.AlwaysSign)
		{
			Text.insert(Text.begin(), '+');
		}
		return standin::from_utf8(Text);
	}

	FString FormatDouble(double Value, const FNumberFormattingOptions& Options)
	{
		if (std::isnan(Value))
		{
			return FString(TEXT("NaN"));
		}
		if (std::isinf(Value))
		{
			return FString(Value < 0 ? TEXT("-Infinity") : TEXT("Infinity"));
		}
		const bool bNegative = std::signbit(Value) && Value != 0.0;
		char Buffer[512];
		// Formats the absolute value, so the text holds no sign while it is split and grouped.
		// Rounding to the maximum number of decimals happens here, and a negative maximum counts
		// as zero.
		std::snprintf(Buffer, sizeof(Buffer), "%.*f", Options.MaximumFractionalDigits < 0 ? 0 : Options.MaximumFractionalDigits, std::fabs(Value));
		std::string Text = Buffer;
		std::string Integral = Text;
		std::string Fraction;
		const size_t Dot = Text.find('.');
		if (Dot != std::string::npos)
		{
			Integral = Text.substr(0, Dot);
			Fraction = Text.substr(Dot + 1);
		}
		// The fraction now has the maximum length; trailing zeros are dropped down to the minimum.
		// With a minimum of 1, "2.500" keeps "5" and "2.000" keeps "0".
		while ((int32)Fraction.size() > Options.MinimumFractionalDigits && !Fraction.empty() && Fraction.back() == '0')
		{
			Fraction.pop_back();
		}
		std::string Result = GroupDigits(PadIntegral(Integral, Options), Options.UseGrouping);
		if (!Fraction.empty())
		{
			Result += "." + Fraction;
		}
		// Looks at the rounded digits rather than at Value: -0.0004 with three decimals has become
		// zero, and checking the text keeps it from being shown as "-0".
		bool bAllZero = true;
		for (char C : Result)
		{
			if (C >= '1' && C <= '9')
			{
				bAllZero = false;
			}
		}
		if (bNegative && !bAllZero)
		{
			Result.insert(Result.begin(), '-');
		}
		else if (Options.AlwaysSign)
		{
			Result.insert(Result.begin(), '+');
		}
		return standin::from_utf8(Result);
	}
}

const FNumberFormattingOptions& FNumberFormattingOptions::DefaultWithGrouping()
{
	static const FNumberFormattingOptions Options;
	return Options;
}

FText::FText()
	: Data(EmptyData())
{
}

const FText& FText::GetEmpty()
{
	static const FText Empty;
	return Empty;
}

// Wraps computed text. SourceString and Key stay unset, which is why
// FTextInspector::GetSourceString falls back to the display string for these and
// ShouldGatherForLocalization rejects them.
FText FText::MakeGenerated(FString&& Display, uint32 Flags)
{
	auto NewData = std::make_shared<FTextData>();
	NewData->DisplayString = std::move(Display);
	NewData->Flags = Flags;
	return FText(std::shared_ptr<const FTextData>(std::move(NewData)));
}

FText FText::FromString(const FString& String)
{
	return FromString(FString(String));
}

FText FText::FromString(FString&& String)
{
	auto NewData = std::make_shared<FTextData>();
	// The parameter is moved into DisplayString first, so the source has to be copied from there
	// and not from the emptied String.
	NewData->DisplayString = std::move(String);
	NewData->SourceString = NewData->DisplayString;
	NewData->Flags = ETextFlag::InitializedFromString;
	return FText(std::shared_ptr<const FTextData>(std::move(NewData)));
}

FText FText::FromName(const FName& Name)
{
	return FromString(Name.ToString());
}

FText FText::AsCultureInvariant(const FString& String)
{
	return AsCultureInvariant(FString(String));
}

FText FText::AsCultureInvariant(FString&& String)
{
	auto NewData = std::make_shared<FTextData>();
	NewData->DisplayString = std::move(String);
	NewData->SourceString = NewData->DisplayString;
	NewData->Flags = ETextFlag::CultureInvariant;
	return FText(std::shared_ptr<const FTextData>(std::move(NewData)));
}

FText FText::AsCultureInvariant(FText Text)
{
	// The record may be shared with other FText objects, so the flag is set on a copy. Namespace,
	// key and existing flags carry over.
	auto NewData = std::make_shared<FTextData>(*Text.Data);
	NewData->Flags |= ETextFlag::CultureInvariant;
	return FText(std::shared_ptr<const FTextData>(std::move(NewData)));
}

FText FText::AsNumber(double Val, const FNumberFormattingOptions* const Options)
{
	return MakeGenerated(FormatDouble(Val, Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping()), 0);
}

FText FText::AsNumber(float Val, const FNumberFormattingOptions* const Options)
{
	return AsNumber((double)Val, Options);
}

FText FText::AsNumber(int64 Val, const FNumberFormattingOptions* const Options)
{
	// Negating in unsigned arithmetic also covers the smallest int64: its magnitude
	// 9223372036854775808 does not fit in int64, and negating it as signed would overflow.
	const uint64 Magnitude = Val < 0 ? (uint64)0 - (uint64)Val : (uint64)Val;
	return MakeGenerated(FormatInteger(Val < 0, Magnitude, Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping()), 0);
}

FText FText::AsNumber(uint64 Val, const FNumberFormattingOptions* const Options)
{
	return MakeGenerated(FormatInteger(false, Val, Options ? *Options : FNumberFormattingOptions::DefaultWithGrouping()), 0);
}

FText FText::Join(const FText& Delimiter, const TArray<FText>& Args)
{
	FString Result;
	for (int32 Index = 0; Index < Args.Num(); ++Index)
	{
		if (Index > 0)
		{
			Result += Delimiter.ToString();
		}
		Result += Args[Index].ToString();
	}
	return MakeGenerated(std::move(Result), 0);
}

// The reference points into the shared record, so it is valid only while some FText still holds
// that record.
const FString& FText::ToString() const
{
	return Data->DisplayString;
}

bool FText::IsEmpty() const
{
	return Data->DisplayString.IsEmpty();
}

bool FText::IsNumeric() const
{
	return Data->DisplayString.IsNumeric();
}

bool FText::IsTransient() const
{
	return (Data->Flags & ETextFlag::Transient) != 0;
}

bool FText::IsCultureInvariant() const
{
	return (Data->Flags & ETextFlag::CultureInvariant) != 0;
}

bool FText::IsInitializedFromString() const
{
	return (Data->Flags & ETextFlag::InitializedFromString) != 0;
}

bool FText::ShouldGatherForLocalization() const
{
	// Only keyed text with a source qualifies, which among the factories here means text from the
	// LOCTEXT back end, as the others leave Key unset unless they copy a keyed text.
	return Data->Key.IsSet() && !IsCultureInvariant() && !IsTransient() && !Data->SourceString.IsEmpty();
}

FText FText::ToLower() const
{
	return MakeGenerated(Data->DisplayString.ToLower(), 0);
}

FText FText::ToUpper() const
{
	return MakeGenerated(Data->DisplayString.ToUpper(), 0);
}

FString FFormatArgumentValue::ToFormattedString() const
{
	switch (Type)
	{
	case EType::Int:
		return FText::AsNumber(IntValue).ToString();
	case EType::UInt:
		return FText::AsNumber(UIntValue).ToString();
	case EType::Float:
		return FText::AsNumber((float)DoubleValue).ToString();
	case EType::Double:
		return FText::AsNumber(DoubleValue).ToString();
	case EType::Text:
		return TextValue.ToString();
	}
	return FString();
}

FTextFormat::FTextFormat() = default;

FTextFormat::FTextFormat(const FText& InText)
	: SourceText(InText)
{
}

FTextFormat FTextFormat::FromString(const FString& InString)
{
	return FTextFormat(FText::FromString(InString));
}

FTextFormat FTextFormat::FromString(FString&& InString)
{
	return FTextFormat(FText::FromString(std::move(InString)));
}

namespace
{
	// Walks a pattern, calling OnText for literal runs and OnArgument for "{Name}" placeholders.
	template <typename TextFunc, typename ArgFunc>
	void ParsePattern(const FString& Pattern, TextFunc&& OnText, ArgFunc&& OnArgument)
	{
		FString Literal;
		const int32 Len = Pattern.Len();
		for (int32 Index = 0; Index < Len; ++Index)
		{
			const TCHAR Char = Pattern[Index];
			// A backtick escapes only a brace or another backtick, so "`{x`}" yields "{x}" as
			// literal text. Before any other character, or at the end, it is kept as an ordinary
			// character.
			if (Char == u'`' && Index + 1 < Len && (Pattern[Index + 1] == u'{' || Pattern[Index + 1] == u'}' || Pattern[Index + 1] == u'`'))
			{
				Literal.AppendChar(Pattern[Index + 1]);
				++Index;
				continue;
			}
			if (Char == u'{')
			{
				int32 Close = INDEX_NONE;
				for (int32 Scan = Index + 1; Scan < Len; ++Scan)
				{
					if (Pattern[Scan] == u'}')
					{
						Close = Scan;
						break;
					}
					// Another opening brace ends the search, leaving the first one as literal
					// text: "a{b{c}" gives the literal "a{b" followed by the argument "c". An
					// unclosed brace is handled the same way.
					if (Pattern[Scan] == u'{')
					{
						break;
					}
				}
				if (Close != INDEX_NONE)
				{
					// The pending literal is flushed before the argument so the callbacks run in
					// pattern order. It can be empty, as with two adjacent placeholders.
					OnText(Literal);
					Literal.Reset();
					OnArgument(Pattern.Mid(Index + 1, Close - Index - 1), Pattern.Mid(Index, Close - Index + 1));
					// Stops on the closing brace; the loop's own increment then steps past it.
					Index = Close;
					continue;
				}
			}
			Literal.AppendChar(Char);
		}
		OnText(Literal);
	}
}

// Each Format overload passes exactly one of Named and Ordered and leaves the other null. Argument
// text is appended to Result without being parsed again, so braces inside a value are not
// expanded.
FText FText::FormatImpl(const FTextFormat& Fmt, const FFormatNamedArguments* Named, const FFormatOrderedArguments* Ordered)
{
	FString Result;
	ParsePattern(
		Fmt.GetSourceString(), [&Result](const FString& Literal) {
			Result += Literal;
		},
		[&](const FString& RawName, const FString& Placeholder) {
		const FString Name = RawName.TrimStartAndEnd();
		const FFormatArgumentValue* Value = nullptr;
		if (Named)
		{
			Value = Named->Find(Name);
		}
		else if (Ordered && !Name.IsEmpty() && Name.IsNumeric())
		{
			const int32 Index = FCString::Atoi(*Name);
			// An index outside the array counts as a missing argument.
			Value = Ordered->IsValidIndex(Index) ? &(*Ordered)[Index] : nullptr;
		}
		// An unresolved placeholder is written back with its braces and original spacing, so "{
		// Name }" stays visible in the output.
		Result += Value ? Value->ToFormattedString() : Placeholder;
		});
	return MakeGenerated(std::move(Result), 0);
}

FText FText::Format(FTextFormat Fmt, const FFormatNamedArguments& InArguments)
{
	return FormatImpl(Fmt, &InArguments, nullptr);
}

FText FText::Format(FTextFormat Fmt, FFormatNamedArguments&& InArguments)
{
	// InArguments is a named variable and so an lvalue here; its address may be taken, and the
	// arguments are read in place rather than moved.
	return FormatImpl(Fmt, &InArguments, nullptr);
}

FText FText::Format(FTextFormat Fmt, const FFormatOrderedArguments& InArguments)
{
	return FormatImpl(Fmt, nullptr, &InArguments);
}

FText FText::Format(FTextFormat Fmt, FFormatOrderedArguments&& InArguments)
{
	return FormatImpl(Fmt, nullptr, &InArguments);
}

bool FTextInspector::ShouldGatherForLocalization(const FText& Text)
{
	return Text.ShouldGatherForLocalization();
}

TOptional<FString> FTextInspector::GetNamespace(const FText& Text)
{
	return Text.Data->Namespace;
}

TOptional<FString> FTextInspector::GetKey(const FText& Text)
{
	return Text.Data->Key;
}

const FString* FTextInspector::GetSourceString(const FText& Text)
{
	// Keyed, string-made and culture-invariant texts are treated as having a source of their own;
	// others return the display string. Either way the pointer refers to the shared record and
	// must not outlive the last FText holding it.
	return Text.Data->Key.IsSet() || Text.IsInitializedFromString() || Text.IsCultureInvariant() ? &Text.Data->SourceString : &Text.Data->DisplayString;
}

uint32 FTextInspector::GetFlags(const FText& Text)
{
	return Text.Data->Flags;
}

FInternationalization& FInternationalization::Get()
{
	static FInternationalization Instance;
	return Instance;
}

FText FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(const TCHAR* InTextLiteral, const TCHAR* InNamespace, const TCHAR* InKey)
{
	auto NewData = std::make_shared<FTextData>();
	NewData->SourceString = InTextLiteral;
	// No translations: the text shows its source.
	NewData->DisplayString = NewData->SourceString;
	NewData->Namespace = FString(InNamespace);
	// Setting the key, even to an empty string, is what makes Key.IsSet() true and marks this text
	// as a candidate for gathering.
	NewData->Key = FString(InKey);
	return FText(std::shared_ptr<const FTextData>(std::move(NewData)));
}
