// What tests look at in the log (standin/log_testing.h).

#include "standin/log_testing.h"

#include "CoreGlobals.h"
#include "log_state.h"

#include <atomic>
#include <mutex>

namespace standin
{
	namespace
	{
		// Atomic because ensures can fail on several threads at once.
		std::atomic<int32> GEnsureFailures{0};
	} // namespace

	void count_failed_ensure()
	{
		++GEnsureFailures;
	}

	int32 ensure_failure_count()
	{
		return GEnsureFailures.load();
	}

	// The verbosity is stored even when no category has that name yet, so false means that nothing
	// registered was changed, not that the call was lost.
	bool set_log_verbosity(const FString& Category, ELogVerbosity::Type Verbosity)
	{
		logging::FCategoryRegistry& Registry = logging::FCategoryRegistry::Get();
		std::lock_guard<std::mutex> Lock(Registry.Mutex);
		const std::u16string Key = logging::FCategoryRegistry::Key(Category);
		Registry.Overrides[Key] = Verbosity;
		bool bFound = false;
		// One name can belong to several registered categories, and each of them is updated.
		const auto Range = Registry.Categories.equal_range(Key);
		for (auto It = Range.first; It != Range.second; ++It)
		{
			It->second->SetVerbosity(Verbosity);
			bFound = true;
		}
		return bFound;
	}

	void reset_log_verbosity(const FString& Category)
	{
		logging::FCategoryRegistry& Registry = logging::FCategoryRegistry::Get();
		std::lock_guard<std::mutex> Lock(Registry.Mutex);
		const std::u16string Key = logging::FCategoryRegistry::Key(Category);
		// Without this, a category registering later under the name would still get the old
		// override.
		Registry.Overrides.erase(Key);
		const auto Range = Registry.Categories.equal_range(Key);
		for (auto It = Range.first; It != Range.second; ++It)
		{
			It->second->ResetFromDefault();
		}
	}

	FLogCapture::FLogCapture()
	{
		// Once this returns, GLog holds a raw pointer to the capture, so the object must stay at
		// its address until the destructor removes it.
		GLog->AddOutputDevice(this);
	}

	FLogCapture::~FLogCapture()
	{
		// The destructor body runs before the members are destroyed, so the device is off the list
		// while Mutex and Lines still exist.
		GLog->RemoveOutputDevice(this);
	}

	void FLogCapture::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		// The text and category are copied because the capture outlives the call. Masking leaves
		// the bare level, which LinesWith and LinesIn compare with ==.
		Lines.Add(FLogLine{Category.ToString(), (ELogVerbosity::Type)(Verbosity & ELogVerbosity::VerbosityMask), FString(V)});
	}

	TArray<FLogLine> FLogCapture::GetLines() const
	{
		// The lock is not recursive, so code holding it must not call another locking method of
		// this class. Returning a copy lets the caller walk the lines while logging goes on.
		std::lock_guard<std::mutex> Lock(Mutex);
		return Lines;
	}

	TArray<FLogLine> FLogCapture::LinesIn(const FString& Category) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Lines.FilterByPredicate([&Category](const FLogLine& Line) {
			return Line.Category == Category;
		});
	}

	TArray<FLogLine> FLogCapture::LinesWith(ELogVerbosity::Type Verbosity) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Lines.FilterByPredicate([Verbosity](const FLogLine& Line) {
			return Line.Verbosity == Verbosity;
		});
	}

	TArray<FLogLine> FLogCapture::LinesIn(const FString& Category, ELogVerbosity::Type Verbosity) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Lines.FilterByPredicate([&Category, Verbosity](const FLogLine& Line) {
			return Line.Category == Category && Line.Verbosity == Verbosity;
		});
	}

	TArray<FString> FLogCapture::FormattedLines() const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		TArray<FString> Result;
		for (const FLogLine& Line : Lines)
		{
			// Uses the same formatter as hosts do, with the name rebuilt from the stored string.
			Result.Add(from_utf8(format_log_line(FName(*Line.Category), Line.Verbosity, *Line.Text)));
		}
		return Result;
	}

	bool FLogCapture::Contains(const FString& Text) const
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		return Lines.ContainsByPredicate([&Text](const FLogLine& Line) {
			// Looks only at the message text of one line at a time, not at its category or
			// verbosity.
			return Line.Text.Contains(Text, ESearchCase::CaseSensitive);
		});
	}

	void FLogCapture::Clear()
	{
		std::lock_guard<std::mutex> Lock(Mutex);
		Lines.Reset();
	}
} // namespace standin
