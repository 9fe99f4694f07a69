// Character-set conversion helpers and the TCHAR_TO_* / *_TO_TCHAR macros.
//
// As in the engine, the macro results live only until the end of the full expression.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"

#include <string>

class FTCHARToUTF8
{
public:
	explicit FTCHARToUTF8(const TCHAR* Source)
		: Converted(standin::to_utf8(Source))
	{
	}
	FTCHARToUTF8(const TCHAR* Source, int32 SourceLen)
		: Converted(standin::to_utf8(FString(SourceLen, Source)))
	{
	}
	const ANSICHAR* Get() const
	{
		return Converted.c_str();
	}
	int32 Length() const
	{
		return (int32)Converted.size();
	}

private:
	std::string Converted;
};

class FUTF8ToTCHAR
{
public:
	explicit FUTF8ToTCHAR(const ANSICHAR* Source)
		: Converted(standin::from_utf8(Source ? Source : ""))
	{
	}
	FUTF8ToTCHAR(const ANSICHAR* Source, int32 SourceLen)
		: Converted(standin::from_utf8(std::string_view(Source, SourceLen)))
	{
	}
	const TCHAR* Get() const
	{
		return *Converted;
	}
	int32 Length() const
	{
		return Converted.Len();
	}

private:
	FString Converted;
};

#define TCHAR_TO_UTF8(str) (ANSICHAR*)FTCHARToUTF8((const TCHAR*)(str)).Get()
#define UTF8_TO_TCHAR(str) (TCHAR*)FUTF8ToTCHAR((const ANSICHAR*)(str)).Get()
