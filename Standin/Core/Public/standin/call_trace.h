// A trace of engine calls whose order tests check (registrations, removals, library handles...).

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "standin/unsupported.h"

#include <string>
#include <vector>

namespace standin
{
	// Records "Operation(Argument)", or "Operation" when Argument is empty.
	DLLEXPORT void record_engine_call(const TCHAR* Operation, const FString& Argument = FString());
	// The lines recorded so far, oldest first, in UTF-8 (safe while other threads record).
	DLLEXPORT std::vector<std::string> engine_calls();
	DLLEXPORT void clear_engine_calls();
}
