// Test helpers for logging, beside what hosts do with the log (standin/log_inspection.h): capture
// lines sent to GLog, set category verbosity by name, count failed ensures.

#pragma once

#include "CoreTypes.h"
#include "CoreGlobals.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "Logging/LogCategory.h"
#include "Misc/OutputDevice.h"
#include "UObject/NameTypes.h"
#include "standin/log_inspection.h"

#include <mutex>
#include <ostream>
#include <string>

namespace standin
{
	struct FLogLine
	{
		FString Category;
		ELogVerbosity::Type Verbosity;
		FString Text;
	};

	// Adds itself to GLog for its lifetime and keeps every line it receives.
	class DLLEXPORT FLogCapture : public FOutputDevice
	{
	public:
		FLogCapture();
		~FLogCapture() override;
		FLogCapture(const FLogCapture&) = delete;
		FLogCapture& operator=(const FLogCapture&) = delete;

		using FOutputDevice::Serialize;
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override;
		bool CanBeUsedOnAnyThread() const override
		{
			return true;
		}

		TArray<FLogLine> GetLines() const;
		TArray<FLogLine> LinesIn(const FString& Category) const;
		TArray<FLogLine> LinesWith(ELogVerbosity::Type Verbosity) const;
		TArray<FLogLine> LinesIn(const FString& Category, ELogVerbosity::Type Verbosity) const;
		// Each line as the console prints it: "Category: Verbosity: text" ("Category: text" for Log).
		TArray<FString> FormattedLines() const;
		// True when some line's text contains Text (case-sensitive).
		bool Contains(const FString& Text) const;
		void Clear();

	private:
		mutable std::mutex Mutex;
		TArray<FLogLine> Lines;
	};

	// Sets the run-time verbosity of every category with this name (case-insensitive), now and for
	// categories registered later. Returns whether a category of that name exists now.
	DLLEXPORT bool set_log_verbosity(const FString& Category, ELogVerbosity::Type Verbosity);
	// Forgets a verbosity set by name and returns the categories to their defaults.
	DLLEXPORT void reset_log_verbosity(const FString& Category);

	// Failed ensures that were reported (each call site reports once) since the process started.
	DLLEXPORT int32 ensure_failure_count();
}

// GoogleTest printers, so failed expectations show text rather than bytes.
inline void PrintTo(const FString& String, std::ostream* Os)
{
	*Os << '"' << standin::to_utf8(String) << '"';
}
inline void PrintTo(const FName& Name, std::ostream* Os)
{
	*Os << "FName(\"" << standin::to_utf8(Name.ToString()) << "\")";
}
