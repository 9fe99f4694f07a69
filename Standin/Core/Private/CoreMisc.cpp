// Assertions, the engine-call trace and small process-wide services.

#include "CoreGlobals.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CoreMiscDefines.h"
#include "Templates/SharedPointer.h"
#include "standin/call_trace.h"
#include "standin/log_testing.h"
#include "standin/unsupported.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace
{
	std::atomic<int32> GEnsureFailures{0};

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
	++GEnsureFailures;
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
		FDebug::AssertFailed("IsValid()", __FILE__, __LINE__, *standin::from_utf8(std::string(What) + " on a null pointer"));
	}
}

uint64 FDelegateHandle::GenerateNewID()
{
	static std::atomic<uint64> NextID{1};
	return NextID++;
}

namespace standin
{
	int32 ensure_failure_count()
	{
		return GEnsureFailures.load();
	}

	void unsupported_call(const char* What, const char* File, int Line)
	{
		std::fprintf(stderr, "stand-in: unsupported call: %s [File:%s] [Line: %d]\n", What, File, Line);
		Abort();
	}

	namespace
	{
		std::mutex GCallMutex;
		TArray<FString>& CallLines()
		{
			static TArray<FString> Lines;
			return Lines;
		}
	}

	void record_engine_call(const TCHAR* Operation, const FString& Argument)
	{
		FString Line(Operation);
		if (!Argument.IsEmpty())
		{
			Line += TEXT("(");
			Line += Argument;
			Line += TEXT(")");
		}
		std::lock_guard<std::mutex> Lock(GCallMutex);
		CallLines().Add(MoveTemp(Line));
	}

	std::vector<std::string> engine_calls()
	{
		std::lock_guard<std::mutex> Lock(GCallMutex);
		std::vector<std::string> Lines;
		Lines.reserve(CallLines().Num());
		for (const FString& Line : CallLines())
		{
			Lines.push_back(to_utf8(Line));
		}
		return Lines;
	}

	void clear_engine_calls()
	{
		std::lock_guard<std::mutex> Lock(GCallMutex);
		CallLines().Reset();
	}
}
