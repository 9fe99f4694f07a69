// check / verify / ensure.
//
// A failed check prints the expression, file and line to stderr and aborts. A failed ensure logs an
// error and carries on; each call site reports only the first time it fails in a process run.

#pragma once

#include "CoreTypes.h"

struct FDebug
{
	// Prints the failed assertion (and the message, if any) to stderr and aborts.
	[[noreturn]] static DLLEXPORT void AssertFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Message = u"");
	// Logs the failed ensure as an error on LogOutputDevice. Always returns false.
	static DLLEXPORT bool EnsureFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Message = u"");
};

[[noreturn]] DLLEXPORT void LowLevelFatalErrorImpl(const ANSICHAR* File, int32 Line, const TCHAR* Message);

class FString;

namespace UE::Assert::Private
{
	// Templates so that headers below FString can use checkf; FString is needed only where one fails.
	template <typename StringType = FString, typename FmtType, typename... Types>
	[[noreturn]] FORCENOINLINE void CheckfFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const FmtType& Format, Types... Args)
	{
		const StringType Message = StringType::Printf(Format, Args...);
		::FDebug::AssertFailed(Expr, File, Line, *Message);
	}

	template <typename StringType = FString, typename FmtType, typename... Types>
	FORCENOINLINE bool EnsureMsgfFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const FmtType& Format, Types... Args)
	{
		const StringType Message = StringType::Printf(Format, Args...);
		return ::FDebug::EnsureFailed(Expr, File, Line, *Message);
	}

	template <typename StringType = FString, typename FmtType, typename... Types>
	[[noreturn]] FORCENOINLINE void LowLevelFatalError(const ANSICHAR* File, int32 Line, const FmtType& Format, Types... Args)
	{
		const StringType Message = StringType::Printf(Format, Args...);
		::LowLevelFatalErrorImpl(File, Line, *Message);
	}
}

#define LowLevelFatalError(Format, ...) ::UE::Assert::Private::LowLevelFatalError<>(__FILE__, __LINE__, Format __VA_OPT__(, ) __VA_ARGS__)

#if DO_CHECK
// For headers below FString: a check with a fixed TEXT("...") message.
#define UE_CHECK_WITH_TEXT(expr, Message)                               \
	do                                                                  \
	{                                                                   \
		if (UNLIKELY(!(expr)))                                          \
		{                                                               \
			::FDebug::AssertFailed(#expr, __FILE__, __LINE__, Message); \
		}                                                               \
	} while (false)
#define check(expr)                                            \
	do                                                         \
	{                                                          \
		if (UNLIKELY(!(expr)))                                 \
		{                                                      \
			::FDebug::AssertFailed(#expr, __FILE__, __LINE__); \
		}                                                      \
	} while (false)
#define checkf(expr, format, ...)                                                                                \
	do                                                                                                           \
	{                                                                                                            \
		if (UNLIKELY(!(expr)))                                                                                   \
		{                                                                                                        \
			::UE::Assert::Private::CheckfFailed<>(#expr, __FILE__, __LINE__, format __VA_OPT__(, ) __VA_ARGS__); \
		}                                                                                                        \
	} while (false)
#define verify(expr) check(expr)
#define checkNoEntry() ::FDebug::AssertFailed("Enclosing block should never be called", __FILE__, __LINE__)
#else
#define UE_CHECK_WITH_TEXT(expr, Message) \
	do                                    \
	{                                     \
	} while (false)
#define check(expr) \
	do              \
	{               \
	} while (false)
#define checkf(expr, format, ...) \
	do                            \
	{                             \
	} while (false)
#define verify(expr)  \
	do                \
	{                 \
		(void)(expr); \
	} while (false)
#define checkNoEntry() \
	do                 \
	{                  \
	} while (false)
#endif

#if DO_GUARD_SLOW
#define checkSlow(expr) check(expr)
#else
#define checkSlow(expr) \
	do                  \
	{                   \
	} while (false)
#endif

#if DO_ENSURE
// Each expansion is its own lambda type, so the static flag is per call site.
#define UE_ENSURE_IMPL(Always, InExpression, Report) \
	(LIKELY(!!(InExpression)) || ([&]() -> bool {    \
		static bool bUeEnsureReported = false;       \
		if (Always || !bUeEnsureReported)            \
		{                                            \
			bUeEnsureReported = true;                \
			Report;                                  \
		}                                            \
		return false;                                \
	}()))
#define ensure(InExpression) UE_ENSURE_IMPL(false, InExpression, ::FDebug::EnsureFailed(#InExpression, __FILE__, __LINE__))
#define ensureMsgf(InExpression, InFormat, ...) UE_ENSURE_IMPL(false, InExpression, ::UE::Assert::Private::EnsureMsgfFailed<>(#InExpression, __FILE__, __LINE__, InFormat __VA_OPT__(, ) __VA_ARGS__))
#define ensureAlways(InExpression) UE_ENSURE_IMPL(true, InExpression, ::FDebug::EnsureFailed(#InExpression, __FILE__, __LINE__))
#else
#define ensure(InExpression) (!!(InExpression))
#define ensureMsgf(InExpression, InFormat, ...) (!!(InExpression))
#define ensureAlways(InExpression) (!!(InExpression))
#endif
