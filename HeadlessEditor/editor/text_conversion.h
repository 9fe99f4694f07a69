// The host program speaks std::string (UTF-8); the engine speaks FString/FText/FName (TCHAR).

#pragma once

#include "CoreMinimal.h"

#include <string>

namespace HeadlessEditor
{
	FString ToFString(const std::string& Text);
	std::string ToStd(const FString& Text);
	std::string ToStd(const TCHAR* Text);
	std::string ToStd(const FText& Text);
	std::string ToStd(const FName& Name);
}
