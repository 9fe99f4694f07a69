// The trace of engine calls (standin/call_trace.h): the engine's operations record themselves, tests
// read the order back.

#include "standin/call_trace.h"

#include <mutex>

namespace standin
{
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
} // namespace standin
