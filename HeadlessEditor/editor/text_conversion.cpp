#include "editor/text_conversion.h"

#include "Containers/StringConv.h"

namespace HeadlessEditor
{
	FString ToFString(const std::string& Text)
	{
		// By length, not up to the first NUL: a connection string keeps every character it has.
		const FUTF8ToTCHAR Converted(Text.data(), static_cast<int32>(Text.size()));
		return FString(Converted.Length(), Converted.Get());
	}

	std::string ToStd(const FString& Text)
	{
		const FTCHARToUTF8 Converted(*Text, Text.Len());
		return std::string(Converted.Get(), static_cast<std::size_t>(Converted.Length()));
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
