// FParse: reading "Key=Value" settings out of command lines and connection strings.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

struct FGuid;

struct DLLEXPORT FParse
{
	// Finds Match anywhere in Stream (ignoring case, skipping quoted text) and reads the value after
	// it: a quoted value up to the closing quote, without the quotes; otherwise up to whitespace, and
	// also ',' or ')' when bShouldStopOnSeparator. Returns whether Match was found.
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator = true, const TCHAR** OptStreamGotTo = nullptr);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator = true, const TCHAR** OptStreamGotTo = nullptr);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FName& Name);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int8& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int16& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint16& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, int64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, float& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, double& Value);
	static bool Value(const TCHAR* Stream, const TCHAR* Match, FGuid& Guid);
	// Reads "Match=true/false/on/off/yes/no/1/0".
	static bool Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff);
	// True when "-Param" (or "/Param") appears as a whole word.
	static bool Param(const TCHAR* Stream, const TCHAR* Param);
	// Consumes Match at the start of *Stream (after whitespace) when followed by a non-word character.
	static bool Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution = true);
	static bool Token(const TCHAR*& Str, FString& Arg, bool bUseEscape);
	static FString Token(const TCHAR*& Str, bool bUseEscape);
	static bool Line(const TCHAR** Stream, FString& Result, bool bExact = false);
};
