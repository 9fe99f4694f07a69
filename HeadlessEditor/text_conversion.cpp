/*
 * Converts between the engine's string types and UTF-8 std::string; the FText and FName overloads
 * go through FString, and a null TCHAR pointer gives an empty string.
 */
#include "text_conversion.h"

#include "Containers/StringConv.h"

namespace HeadlessEditor
{
	FString ToFString(const std::string& Text)
	{
		return FString(UTF8_TO_TCHAR(Text.c_str()));
	}

	std::string ToStd(const FString& Text)
	{
		return std::string(TCHAR_TO_UTF8(*Text));
	}

	std::string ToStd(const TCHAR* Text)
	{
		return Text != nullptr ? std::string(TCHAR_TO_UTF8(Text)) : std::string();
	}

	std::string ToStd(const FText& Text)
	{
		return ToStd(Text.ToString());
	}

	std::string ToStd(const FName& Name)
	{
		return ToStd(Name.ToString());
	}
}
