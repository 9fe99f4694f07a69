// FParse: reading "Key=Value" settings out of command lines and connection strings.

#include "Misc/Parse.h"

#include "Misc/CString.h"
#include "Misc/Char.h"
#include "Misc/Guid.h"

#include <type_traits>

namespace
{
	// Finds a key in a text stream and reads what follows it as a string, name, number, identifier
	// or switch, and also splits text into commands, tokens and lines. The keyed readers locate
	// the value through FindValueStart, and those for names, identifiers and switches first
	// extract it as a string. The functions that take the stream by reference or by pointer to
	// pointer move it past what they consumed, so a caller can call them repeatedly.
	bool IsValueStop(TCHAR Char, bool bShouldStopOnSeparator)
	{
		return FChar::IsWhitespace(Char) || (bShouldStopOnSeparator && (Char == u',' || Char == u')'));
	}

	// The value starts right after Match, so Match has to carry its own '=': "Port=" in
	// "Port=7777" gives "7777", while "Port" would give "=7777".
	const TCHAR* FindValueStart(const TCHAR* Stream, const TCHAR* Match)
	{
		if (!Stream || !Match || !*Match)
		{
			return nullptr;
		}
		const TCHAR* Found = FCString::Strifind(Stream, Match, true);
		return Found ? Found + FCString::Strlen(Match) : nullptr;
	}

	// True means that the key was found. The number is read at 64 bits and then cast to T, so 300
	// read into a uint8 becomes 44.
	template <typename T>
	bool ParseInteger(const TCHAR* Stream, const TCHAR* Match, T& Value)
	{
		const TCHAR* Start = FindValueStart(Stream, Match);
		if (!Start)
		{
			return false;
		}
		if constexpr (std::is_signed_v<T>)
		{
			Value = (T)FCString::Atoi64(Start);
		}
		else
		{
			// Unsigned types have their own path because a uint64 above the int64 maximum would
			// not survive a signed read.
			Value = (T)FCString::Strtoui64(Start, nullptr, 10);
		}
		return true;
	}
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FString& Value, bool bShouldStopOnSeparator, const TCHAR** OptStreamGotTo)
{
	const TCHAR* Start = FindValueStart(Stream, Match);
	if (OptStreamGotTo)
	{
		*OptStreamGotTo = nullptr;
	}
	if (!Start)
	{
		return false;
	}
	const TCHAR* End = Start;
	// Inside quotes, whitespace and separators belong to the value. Without a closing quote the
	// value runs to the end of the stream.
	if (*Start == u'"')
	{
		++Start;
		End = Start;
		while (*End && *End != u'"')
		{
			++End;
		}
		Value = FString((int32)(End - Start), Start);
		if (*End == u'"')
		{
			// Step over the closing quote so that the caller resumes after it.
			++End;
		}
	}
	else
	{
		while (*End && !IsValueStop(*End, bShouldStopOnSeparator))
		{
			++End;
		}
		// A key directly followed by a stop character gives an empty string and still counts as
		// found.
		Value = FString((int32)(End - Start), Start);
	}
	if (OptStreamGotTo)
	{
		*OptStreamGotTo = End;
	}
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, TCHAR* Value, int32 MaxLen, bool bShouldStopOnSeparator, const TCHAR** OptStreamGotTo)
{
	FString Found;
	if (!FParse::Value(Stream, Match, Found, bShouldStopOnSeparator, OptStreamGotTo))
	{
		return false;
	}
	// At most MaxLen characters are copied. When the key is missing, the caller's buffer is not
	// touched.
	FCString::Strncpy(Value, *Found, MaxLen);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FName& Name)
{
	FString Found;
	if (!FParse::Value(Stream, Match, Found))
	{
		return false;
	}
	// This constructor splits a numeric suffix, so "Actor_3" becomes the plain name "Actor" with a
	// number.
	Name = FName(*Found);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int8& Value)
{
	return ParseInteger(Stream, Match, Value);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint8& Value)
{
	return ParseInteger(Stream, Match, Value);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int16& Value)
{
	return ParseInteger(Stream, Match, Value);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint16& Value)
{
	return ParseInteger(Stream, Match, Value);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int32& Value)
{
	return ParseInteger(Stream, Match, Value);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint32& Value)
{
	return ParseInteger(Stream, Match, Value);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, int64& Value)
{
	return ParseInteger(Stream, Match, Value);
}
bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, uint64& Value)
{
	return ParseInteger(Stream, Match, Value);
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, float& Value)
{
	const TCHAR* Start = FindValueStart(Stream, Match);
	if (!Start)
	{
		return false;
	}
	Value = FCString::Atof(Start);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, double& Value)
{
	const TCHAR* Start = FindValueStart(Stream, Match);
	if (!Start)
	{
		return false;
	}
	Value = FCString::Atod(Start);
	return true;
}

bool FParse::Value(const TCHAR* Stream, const TCHAR* Match, FGuid& Guid)
{
	FString Found;
	if (!FParse::Value(Stream, Match, Found))
	{
		return false;
	}
	// False can mean a missing key or malformed text; Guid keeps its old value in both cases.
	return FGuid::Parse(Found, Guid);
}

bool FParse::Bool(const TCHAR* Stream, const TCHAR* Match, bool& OnOff)
{
	FString Found;
	if (!FParse::Value(Stream, Match, Found))
	{
		return false;
	}
	if (Found == TEXT("true") || Found == TEXT("on") || Found == TEXT("yes") || Found == TEXT("1"))
	{
		OnOff = true;
		return true;
	}
	if (Found == TEXT("false") || Found == TEXT("off") || Found == TEXT("no") || Found == TEXT("0"))
	{
		OnOff = false;
		return true;
	}
	// Text that is neither a known on-word nor a known off-word is reported like a missing key,
	// with OnOff unchanged.
	return false;
}

bool FParse::Param(const TCHAR* Stream, const TCHAR* Param)
{
	if (!Stream || !Param)
	{
		return false;
	}
	const int32 ParamLen = FCString::Strlen(Param);
	for (const TCHAR* S = Stream; *S; ++S)
	{
		// The dash or slash must open the stream or follow whitespace, so the hyphen inside
		// "a-log" does not start a switch.
		if ((*S == u'-' || *S == u'/') && (S == Stream || FChar::IsWhitespace(S[-1])) && FCString::Strnicmp(S + 1, Param, ParamLen) == 0)
		{
			const TCHAR After = S[1 + ParamLen];
			// The name must end here: "log" matches "-log" and "-log=1" but not "-logging".
			if (After == 0 || FChar::IsWhitespace(After) || After == u'=')
			{
				return true;
			}
		}
	}
	return false;
}

// *Stream moves just on a match, so a caller can try several commands in turn on the same text.
bool FParse::Command(const TCHAR** Stream, const TCHAR* Match, bool bParseMightTriggerExecution)
{
	(void)bParseMightTriggerExecution;
	const TCHAR* S = *Stream;
	while (*S == u' ' || *S == u'\t')
	{
		++S;
	}
	const int32 MatchLen = FCString::Strlen(Match);
	// The character after the word must not continue an identifier, so "open" matches "open map"
	// but neither "opening" nor "open_map".
	if (FCString::Strnicmp(S, Match, MatchLen) == 0 && !FChar::IsAlnum(S[MatchLen]) && S[MatchLen] != u'_')
	{
		S += MatchLen;
		while (*S == u' ' || *S == u'\t')
		{
			++S;
		}
		*Stream = S;
		return true;
	}
	return false;
}

bool FParse::Token(const TCHAR*& Str, FString& Arg, bool bUseEscape)
{
	Arg.Reset();
	while (*Str && FChar::IsWhitespace(*Str))
	{
		++Str;
	}
	if (*Str == u'"')
	{
		++Str;
		while (*Str && *Str != u'"')
		{
			// An escape takes the next character literally, so \" does not end the token. The
			// Str[1] test keeps a backslash at the very end as text instead of stepping onto the
			// terminator.
			if (bUseEscape && *Str == u'\\' && Str[1])
			{
				++Str;
			}
			Arg.AppendChar(*Str++);
		}
		if (*Str == u'"')
		{
			++Str;
		}
		// A quoted token counts even when empty, which tells "" apart from the end of the stream.
		return true;
	}
	while (*Str && !FChar::IsWhitespace(*Str))
	{
		Arg.AppendChar(*Str++);
	}
	return !Arg.IsEmpty();
}

FString FParse::Token(const TCHAR*& Str, bool bUseEscape)
{
	FString Result;
	// The result flag is dropped here, so an empty quoted token and the end of the stream look the
	// same to the caller.
	Token(Str, Result, bUseEscape);
	return Result;
}

bool FParse::Line(const TCHAR** Stream, FString& Result, bool bExact)
{
	(void)bExact;
	Result.Reset();
	const TCHAR* S = *Stream;
	// False means the end of the text; a blank line returns true with an empty Result.
	if (!*S)
	{
		return false;
	}
	while (*S && *S != u'\n' && *S != u'\r')
	{
		Result.AppendChar(*S++);
	}
	// Taking '\r' and then '\n' makes "\r\n" a single line end, while either one alone also ends a
	// line.
	if (*S == u'\r')
	{
		++S;
	}
	if (*S == u'\n')
	{
		++S;
	}
	*Stream = S;
	return true;
}
