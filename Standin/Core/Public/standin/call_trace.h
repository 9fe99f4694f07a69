// A trace of engine calls whose order tests check (registrations, removals, library handles...).

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "standin/unsupported.h"

namespace standin
{
	// Records "Operation(Argument)", or "Operation" when Argument is empty.
	DLLEXPORT void record_engine_call(const TCHAR* Operation, const FString& Argument = FString());
	// A copy of the lines recorded so far, oldest first (safe while other threads record).
	DLLEXPORT TArray<FString> engine_calls();
	DLLEXPORT void clear_engine_calls();
}
