// Log verbosity levels.

#pragma once

#include "CoreTypes.h"

namespace ELogVerbosity
{
	enum Type : uint8
	{
		NoLogging = 0,
		Fatal,
		Error,
		Warning,
		Display,
		Log,
		Verbose,
		VeryVerbose,
		All = VeryVerbose,
		NumVerbosity,
		VerbosityMask = 0xf,
		SetColor = 0x40,
		BreakOnLog = 0x80,
	};
}

// "Warning", "Log", ... as the engine prints them.
DLLEXPORT const TCHAR* ToString(ELogVerbosity::Type Verbosity);
// Parses a verbosity name (case-insensitive); NoLogging when unknown.
DLLEXPORT ELogVerbosity::Type ParseLogVerbosityFromString(const TCHAR* Str);

#ifndef COMPILED_IN_MINIMUM_VERBOSITY
#define COMPILED_IN_MINIMUM_VERBOSITY VeryVerbose
#endif
