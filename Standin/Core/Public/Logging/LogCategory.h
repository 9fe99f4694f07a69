// Log categories: a name, a run-time verbosity and a compile-time ceiling.

#pragma once

#include "CoreTypes.h"
#include "Logging/LogVerbosity.h"
#include "UObject/NameTypes.h"

// Filters log lines per category by comparing levels, where a lower number is more severe.
// FLogCategory hands its two template arguments to the base constructor as run-time values, and
// its enum offers the ceiling as a constant to code that must decide during compilation. Later
// changes to the current verbosity go through SetVerbosity or ResetFromDefault.
typedef FName FLogCategoryName;

struct DLLEXPORT FLogCategoryBase
{
	FLogCategoryBase(const TCHAR* CategoryName, ELogVerbosity::Type DefaultVerbosity, ELogVerbosity::Type CompileTimeVerbosity);
	FLogCategoryBase(const FLogCategoryName& CategoryName, ELogVerbosity::Type DefaultVerbosity, ELogVerbosity::Type CompileTimeVerbosity);
	~FLogCategoryBase();
	FLogCategoryBase(const FLogCategoryBase&) = delete;
	FLogCategoryBase& operator=(const FLogCategoryBase&) = delete;

	// True when a line of this verbosity would not be written.
	bool IsSuppressed(ELogVerbosity::Type VerbosityLevel) const
	{
		// The mask drops flag bits such as BreakOnLog before comparing: with Verbosity at Warning
		// (3), Error (2) passes and Log (5) is suppressed.
		return !((VerbosityLevel & ELogVerbosity::VerbosityMask) <= Verbosity);
	}
	const FLogCategoryName& GetCategoryName() const
	{
		return CategoryName;
	}
	ELogVerbosity::Type GetVerbosity() const
	{
		return (ELogVerbosity::Type)Verbosity;
	}
	// Clamped to the compile-time verbosity, as in the engine.
	void SetVerbosity(ELogVerbosity::Type Verbosity);
	void ResetFromDefault();

private:
	ELogVerbosity::Type Verbosity;
	bool DebugBreakOnLog = false;
	ELogVerbosity::Type DefaultVerbosity;
	ELogVerbosity::Type CompileTimeVerbosity;
	FLogCategoryName CategoryName;
};

template <ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity>
struct FLogCategory : public FLogCategoryBase
{
	static_assert((InDefaultVerbosity & ELogVerbosity::VerbosityMask) < ELogVerbosity::NumVerbosity, "Bogus default verbosity.");
	static_assert(InCompileTimeVerbosity < ELogVerbosity::NumVerbosity, "Bogus compile time verbosity.");
	enum
	{
		// Hides the base's run-time field of the same name, so UE_LOG can use it in if constexpr.
		CompileTimeVerbosity = (int32)InCompileTimeVerbosity
	};

	FORCEINLINE FLogCategory(const TCHAR* InCategoryName)
		: FLogCategoryBase(InCategoryName, InDefaultVerbosity, InCompileTimeVerbosity)
	{
	}
	FORCEINLINE FLogCategory(const FLogCategoryName& InCategoryName)
		: FLogCategoryBase(InCategoryName, InDefaultVerbosity, InCompileTimeVerbosity)
	{
	}
};
