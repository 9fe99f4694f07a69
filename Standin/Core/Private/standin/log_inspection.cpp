// What hosts do with the log (standin/log_inspection.h).

#include "standin/log_inspection.h"

#include "log_state.h"

#include <mutex>

namespace standin
{
	// The category prefix is dropped for a None category and the verbosity word for Log, so "x"
	// logged to Foo reads "Foo: x" at Log and "Foo: Warning: x" at Warning.
	std::string format_log_line(const FName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Text)
	{
		std::string Line;
		if (!Category.IsNone())
		{
			Line += to_utf8(Category.ToString());
			Line += ": ";
		}
		// Flag bits outside the mask would make a plain Log line compare unequal to Log.
		const ELogVerbosity::Type Level = (ELogVerbosity::Type)(Verbosity & ELogVerbosity::VerbosityMask);
		if (Level != ELogVerbosity::Log)
		{
			Line += to_utf8(ToString(Level));
			Line += ": ";
		}
		Line += to_utf8(Text);
		return Line;
	}

	FLogCategoryBase* find_log_category(const FString& Category)
	{
		logging::FCategoryRegistry& Registry = logging::FCategoryRegistry::Get();
		std::lock_guard<std::mutex> Lock(Registry.Mutex);
		// Several categories can share a key, in which case one of them is returned. The registry
		// does not own it.
		const auto It = Registry.Categories.find(logging::FCategoryRegistry::Key(Category));
		return It == Registry.Categories.end() ? nullptr : It->second;
	}

	TArray<FString> log_category_names()
	{
		logging::FCategoryRegistry& Registry = logging::FCategoryRegistry::Get();
		std::lock_guard<std::mutex> Lock(Registry.Mutex);
		TArray<FString> Names;
		for (const auto& Entry : Registry.Categories)
		{
			// Categories sharing a name are listed once.
			Names.AddUnique(Entry.second->GetCategoryName().ToString());
		}
		return Names;
	}

	void set_console_logging(bool bEnabled)
	{
		logging::GetConsoleDevice().bEnabled = bEnabled;
	}
} // namespace standin
