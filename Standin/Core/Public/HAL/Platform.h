// Platform types and compiler macros for 64-bit Linux.

#pragma once

#include <cstddef>
#include <cstdint>

// Build configuration: the build system defines these; anything it leaves out gets the editor value.
#ifndef UE_BUILD_DEBUG
#define UE_BUILD_DEBUG 0
#endif
#ifndef UE_BUILD_DEVELOPMENT
// The defaults are independent of each other: a build that passes UE_BUILD_SHIPPING=1 must also
// pass UE_BUILD_DEVELOPMENT=0, or both end up as 1.
#define UE_BUILD_DEVELOPMENT 1
#endif
#ifndef UE_BUILD_TEST
#define UE_BUILD_TEST 0
#endif
#ifndef UE_BUILD_SHIPPING
#define UE_BUILD_SHIPPING 0
#endif
#ifndef UE_GAME
#define UE_GAME 0
#endif
#ifndef UE_EDITOR
#define UE_EDITOR 1
#endif
#ifndef UE_SERVER
#define UE_SERVER 0
#endif
#ifndef WITH_EDITOR
// Not derived from UE_EDITOR, so a build without the editor has to override both, and
// WITH_EDITORONLY_DATA as well.
#define WITH_EDITOR 1
#endif
#ifndef WITH_EDITORONLY_DATA
#define WITH_EDITORONLY_DATA 1
#endif
#ifndef WITH_ENGINE
#define WITH_ENGINE 1
#endif
#ifndef WITH_METADATA
#define WITH_METADATA 1
#endif
#ifndef WITH_RELOAD
#define WITH_RELOAD 1
#endif
#ifndef IS_MONOLITHIC
#define IS_MONOLITHIC 0
#endif
#ifndef IS_PROGRAM
#define IS_PROGRAM 0
#endif
#ifndef WITH_CASE_PRESERVING_NAME
#define WITH_CASE_PRESERVING_NAME 1
#endif
#ifndef DO_CHECK
#define DO_CHECK 1
#endif
#ifndef DO_GUARD_SLOW
#define DO_GUARD_SLOW 0
#endif
#ifndef DO_ENSURE
#define DO_ENSURE 1
#endif
#ifndef NO_LOGGING
#define NO_LOGGING 0
#endif
#ifndef UE_WITH_REMOTE_OBJECT_HANDLE
#define UE_WITH_REMOTE_OBJECT_HANDLE 0
#endif

// The platform the code is compiled for; the stand-in builds for Linux only.
#define PLATFORM_WINDOWS 0
#define PLATFORM_LINUX 1

struct FPlatformTypes
{
	typedef unsigned char uint8;
	typedef unsigned short int uint16;
	typedef unsigned int uint32;
	// On 64-bit Linux std::uint64_t is normally unsigned long, so this is a distinct type of the
	// same size: overloads and template specializations tell them apart, and pointers to them do
	// not convert implicitly. SIZE_T differs from uint64 in the same way.
	typedef unsigned long long uint64;
	typedef signed char int8;
	typedef signed short int int16;
	typedef signed int int32;
	typedef signed long long int64;
	typedef char ANSICHAR;
	// Two bytes wide, whereas wchar_t takes four on Linux, so L"" literals and the wide C string
	// functions do not work with TCHAR text.
	typedef char16_t WIDECHAR;
	typedef char8_t UTF8CHAR;
	typedef char16_t UCS2CHAR;
	typedef char16_t UTF16CHAR;
	typedef char32_t UTF32CHAR;
	typedef WIDECHAR TCHAR;
	typedef std::uintptr_t UPTRINT;
	typedef std::intptr_t PTRINT;
	typedef std::size_t SIZE_T;
	typedef std::ptrdiff_t SSIZE_T;
	typedef decltype(nullptr) TYPE_OF_NULLPTR;
};

typedef FPlatformTypes::uint8 uint8;
typedef FPlatformTypes::uint16 uint16;
typedef FPlatformTypes::uint32 uint32;
typedef FPlatformTypes::uint64 uint64;
typedef FPlatformTypes::int8 int8;
typedef FPlatformTypes::int16 int16;
typedef FPlatformTypes::int32 int32;
typedef FPlatformTypes::int64 int64;
typedef FPlatformTypes::ANSICHAR ANSICHAR;
typedef FPlatformTypes::WIDECHAR WIDECHAR;
typedef FPlatformTypes::TCHAR TCHAR;
typedef FPlatformTypes::UTF8CHAR UTF8CHAR;
typedef FPlatformTypes::UCS2CHAR UCS2CHAR;
typedef FPlatformTypes::UTF16CHAR UTF16CHAR;
typedef FPlatformTypes::UTF32CHAR UTF32CHAR;
typedef FPlatformTypes::UPTRINT UPTRINT;
typedef FPlatformTypes::PTRINT PTRINT;
typedef FPlatformTypes::SIZE_T SIZE_T;
typedef FPlatformTypes::SSIZE_T SSIZE_T;
typedef FPlatformTypes::TYPE_OF_NULLPTR TYPE_OF_NULLPTR;

// The indirection lets TEXT(SOME_MACRO) expand the macro before the prefix is pasted on.
#define UE_TEXT_PASTE(x) u##x
// TEXT("Name") becomes u"Name", a char16_t literal that matches TCHAR. Pasting directly in TEXT
// would turn TEXT(SOME_MACRO) into the single token uSOME_MACRO.
#define TEXT_PASTE(x) UE_TEXT_PASTE(x)
#define TEXT(x) TEXT_PASTE(x)

// Keeps a symbol visible outside its shared library even when the library is compiled with hidden
// visibility by default.
#define DLLEXPORT __attribute__((visibility("default")))

#define FORCEINLINE inline __attribute__((always_inline))
#define FORCENOINLINE __attribute__((noinline))
// The double negation reduces any true value to 1, the value the hint compares with: a flag test
// yielding 4 would otherwise count as a mismatch.
#define LIKELY(x) __builtin_expect(!!(x), 1)
#define UNLIKELY(x) __builtin_expect(!!(x), 0)
// Message must be a string literal, since it is joined to the literal that follows it. Version is
// dropped from the expansion and never appears in the warning.
#define UE_DEPRECATED(Version, Message) [[deprecated(Message " Please update your code to the new API before upgrading to the next release, otherwise your project will no longer compile.")]]
