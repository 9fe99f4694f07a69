// Assertions and small process-wide services.

#include "CoreGlobals.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CoreMiscDefines.h"
#include "Templates/SharedPointer.h"
#include "failed_ensures.h"
#include "standin/unsupported.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace
{
	// Ends the process on fatal errors, reports failed ensures and hands out delegate ids. The
	// fatal paths write their text straight to stderr and finish in Abort, which flushes both
	// standard streams first because std::abort need not do so. EnsureFailed instead counts the
	// failure, logs it through GLog at Error level and returns, so its caller carries on.
	[[noreturn]] void Abort()
	{
		std::fflush(stdout);
		std::fflush(stderr);
		std::abort();
	}
}

void FDebug::AssertFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Message)
{
	GIsCriticalError = true;
	// A null Message becomes an empty string, and the second line is then left out.
	const std::string Text = standin::to_utf8(Message ? Message : u"");
	std::fprintf(stderr, "Assertion failed: %s [File:%s] [Line: %d]\n", Expr, File, Line);
	if (!Text.empty())
	{
		std::fprintf(stderr, "%s\n", Text.c_str());
	}
	Abort();
}

bool FDebug::EnsureFailed(const ANSICHAR* Expr, const ANSICHAR* File, int32 Line, const TCHAR* Message)
{
	standin::count_failed_ensure();
	FString Text = FString::Printf(TEXT("Ensure condition failed: %s [File:%s] [Line: %d]"), Expr, File, Line);
	if (Message && *Message)
	{
		Text += TEXT("\n");
		Text += Message;
	}
	GLog->Serialize(*Text, ELogVerbosity::Error, LogOutputDevice.GetCategoryName());
	return false;
}

void LowLevelFatalErrorImpl(const ANSICHAR* File, int32 Line, const TCHAR* Message)
{
	FDebug::AssertFailed("LowLevelFatalError", File, Line, Message);
}

namespace UE::Core::Private
{
	void PureVirtualCalled(const char* FunctionName)
	{
		std::fprintf(stderr, "Pure virtual not implemented (%s)\n", FunctionName);
		Abort();
	}
}

namespace SharedPointerInternals
{
	void NullDereference(const char* What)
	{
		// The file and line reported are those of this function, not of the faulty dereference;
		// only What tells the cases apart.
		FDebug::AssertFailed("IsValid()", __FILE__, __LINE__, *standin::from_utf8(std::string(What) + " on a null pointer"));
	}
}

uint64 FDelegateHandle::GenerateNewID()
{
	// Counting starts at 1, so 0 is not handed out unless the 64-bit counter wraps. The atomic
	// increment gives concurrent callers different ids.
	static std::atomic<uint64> NextID{1};
	return NextID++;
}

namespace standin
{
	void unsupported_call(const char* What, const char* File, int Line)
	{
		std::fprintf(stderr, "stand-in: unsupported call: %s [File:%s] [Line: %d]\n", What, File, Line);
		Abort();
	}
} // namespace standin
