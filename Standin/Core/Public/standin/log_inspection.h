// What a host of the stand-in (the headless editor, and the tests through their support) does with
// the log where the engine offers no public way: find a category by name, list the categories, turn
// the console's echo of log lines off while it prints them itself, and format a line as the console
// does.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

#include <string>

namespace standin
{
	// The category of that name (case-insensitive), or null.
	DLLEXPORT FLogCategoryBase* find_log_category(const FString& Category);
	DLLEXPORT TArray<FString> log_category_names();
	// Turns the stderr echo of log lines on or off (on by default).
	DLLEXPORT void set_console_logging(bool bEnabled);
	// "Category: Verbosity: text" ("Category: text" for Log), as the console prints a line.
	DLLEXPORT std::string format_log_line(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Text);
} // namespace standin
