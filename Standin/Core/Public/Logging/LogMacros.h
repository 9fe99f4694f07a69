// UE_LOG and the log category declaration macros.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"
#include "Logging/LogVerbosity.h"

// Carries a log statement from the UE_LOG macro to a finished line. The line's level and the
// category's ceiling are weighed during compilation, the category's current verbosity at run time,
// and the message is formatted after that. Ordinary lines go through Logf to LogV; Fatal lines
// skip both checks and go to LogFatal. The macros at the end declare and define the category
// objects that UE_LOG needs.
struct DLLEXPORT FMsg
{
	// Writes a finished line to GLog (and, for Fatal, stops the program).
	static void LogV(const ANSICHAR* File, int32 Line, const FLogCategoryName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Message);
	// Being noreturn, it lets a function with a return value end in a Fatal line without a return
	// statement after it. UE_LOG calls it with no suppression check, so the category's verbosity
	// can't silence it.
	[[noreturn]] static void LogFatal(const ANSICHAR* File, int32 Line, const FLogCategoryName& Category, const TCHAR* Message);

	// Fmt is taken by reference to keep its array type: TEXT("%d") arrives as an array of three
	// TCHARs and reaches Printf as one, not as a pointer. Args are copied before they are passed
	// on.
	template <typename FmtType, typename... Types>
	static void Logf(const ANSICHAR* File, int32 Line, const FLogCategoryName& Category, ELogVerbosity::Type Verbosity, const FmtType& Fmt, Types... Args)
	{
		// The formatted string is a temporary that lives until the end of this statement, so the
		// pointer is good for the call and no longer.
		LogV(File, Line, Category, Verbosity, *FString::Printf(Fmt, Args...));
	}
};

// Strips reference and const from the category's static type, so that CompileTimeVerbosity can be
// read from it as a constant. A category seen through an FLogCategoryBase reference has no such
// constant and won't compile in UE_LOG.
#define UE_LOG_CATEGORY_TYPE(CategoryName) std::remove_cvref_t<decltype(CategoryName)>

#if NO_LOGGING
// The empty loop makes the macro one statement that still needs its semicolon, so it fits in an if
// without braces followed by else. Arguments aren't evaluated here, Fatal lines included, so they
// must not do work the program relies on.
#define UE_LOG(CategoryName, Verbosity, Format, ...) \
	do                                               \
	{                                                \
	} while (false)
// The condition is dropped together with the arguments, so its side effects happen in builds that
// log and not in this one.
#define UE_CLOG(Condition, CategoryName, Verbosity, Format, ...) \
	do                                                           \
	{                                                            \
	} while (false)
#else
// Verbosity is a bare token (Log, Warning, ...). Lines above the category's compile-time verbosity
// are compiled out; the rest are checked against its run-time verbosity. Fatal always stops.
#define UE_LOG(CategoryName, Verbosity, Format, ...)                                                                                                                                                                                                                                                 \
	do                                                                                                                                                                                                                                                                                               \
	{                                                                                                                                                                                                                                                                                                \
		static_assert(std::is_array_v<std::remove_reference_t<decltype(Format)>>, "Formatting string must be a TCHAR array: use TEXT(\"...\")");                                                                                                                                                     \
		if constexpr ((::ELogVerbosity::Verbosity & ::ELogVerbosity::VerbosityMask) == ::ELogVerbosity::Fatal)                                                                                                                                                                                       \
		{                                                                                                                                                                                                                                                                                            \
			::FMsg::LogFatal(__FILE__, __LINE__, CategoryName.GetCategoryName(), *::FString::Printf(Format __VA_OPT__(, ) __VA_ARGS__));                                                                                                                                                             \
		}                                                                                                                                                                                                                                                                                            \
		else if constexpr ((int32)(::ELogVerbosity::Verbosity & ::ELogVerbosity::VerbosityMask) <= (int32)::ELogVerbosity::COMPILED_IN_MINIMUM_VERBOSITY && (int32)(::ELogVerbosity::Verbosity & ::ELogVerbosity::VerbosityMask) <= (int32)UE_LOG_CATEGORY_TYPE(CategoryName)::CompileTimeVerbosity) \
		{                                                                                                                                                                                                                                                                                            \
			if (!CategoryName.IsSuppressed(::ELogVerbosity::Verbosity))                                                                                                                                                                                                                              \
			{                                                                                                                                                                                                                                                                                        \
				::FMsg::Logf(__FILE__, __LINE__, CategoryName.GetCategoryName(), ::ELogVerbosity::Verbosity, Format __VA_OPT__(, ) __VA_ARGS__);                                                                                                                                                     \
			}                                                                                                                                                                                                                                                                                        \
		}                                                                                                                                                                                                                                                                                            \
	} while (false)

// The condition is tested at run time even when the nested UE_LOG compiles to nothing, so a costly
// one is still paid for. Format arguments are evaluated if it holds and the line is Fatal or the
// category lets it through.
#define UE_CLOG(Condition, CategoryName, Verbosity, Format, ...)                \
	do                                                                          \
	{                                                                           \
		if (Condition)                                                          \
		{                                                                       \
			UE_LOG(CategoryName, Verbosity, Format __VA_OPT__(, ) __VA_ARGS__); \
		}                                                                       \
	} while (false)
#endif

// Makes a type per category and declares its object without defining it, for use in headers.
// DECLARE_LOG_CATEGORY_EXTERN(LogFoo, Warning, Warning) gives struct FLogCategoryLogFoo and an
// extern LogFoo named "LogFoo". With that ceiling of 3, a Log line (5) is discarded during
// compilation, while an Error line (2) goes on to the run-time check.
#define DECLARE_LOG_CATEGORY_EXTERN(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                                                    \
	extern struct FLogCategory##CategoryName : public FLogCategory<::ELogVerbosity::DefaultVerbosity, ::ELogVerbosity::CompileTimeVerbosity> \
	{                                                                                                                                        \
		FORCEINLINE FLogCategory##CategoryName()                                                                                             \
			: FLogCategory(TEXT(#CategoryName))                                                                                              \
		{                                                                                                                                    \
		}                                                                                                                                    \
	} CategoryName;

// Defines the object that DECLARE_LOG_CATEGORY_EXTERN announced, so that declaration must be
// visible first. Use it in one source file: two would give duplicate symbols, and none an
// unresolved one.
#define DEFINE_LOG_CATEGORY(CategoryName) FLogCategory##CategoryName CategoryName;

// Type and object in one step, with internal linkage, so no separate definition is needed. Placed
// in a header, it gives each including source file its own object with its own verbosity.
#define DEFINE_LOG_CATEGORY_STATIC(CategoryName, DefaultVerbosity, CompileTimeVerbosity)                                                     \
	static struct FLogCategory##CategoryName : public FLogCategory<::ELogVerbosity::DefaultVerbosity, ::ELogVerbosity::CompileTimeVerbosity> \
	{                                                                                                                                        \
		FORCEINLINE FLogCategory##CategoryName()                                                                                             \
			: FLogCategory(TEXT(#CategoryName))                                                                                              \
		{                                                                                                                                    \
		}                                                                                                                                    \
	} CategoryName;
