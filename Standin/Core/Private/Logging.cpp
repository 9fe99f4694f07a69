// Log categories, GLog, the console output device and UE_LOG's back end.

#include "CoreGlobals.h"
#include "HAL/PlatformTime.h"
#include "Misc/CString.h"
#include "log_state.h"
#include "standin/log_inspection.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

using standin::logging::FCategoryRegistry;
using standin::logging::GetConsoleDevice;

namespace standin::logging
{
	// Carries log text from UE_LOG's back end to the output devices. FMsg::LogV passes a message
	// to GLog, which adds the time since the log's clock started and hands it to the registered
	// devices under a lock; the console device formats it and writes it to stderr. Categories
	// enter themselves in a shared registry when constructed and pick up any verbosity override
	// waiting there. A fatal message takes the same route through GLog, after which the process
	// aborts.
	void FConsoleOutputDevice::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
	{
		if (!bEnabled)
		{
			return;
		}
		const std::string Line = format_log_line(Category, Verbosity, V);
		std::fprintf(stderr, "%s\n", Line.c_str());
	}

	FConsoleOutputDevice& GetConsoleDevice()
	{
		// Deliberately left undeleted, because the redirector keeps this pointer and is itself
		// never destroyed.
		static FConsoleOutputDevice* Device = new FConsoleOutputDevice();
		return *Device;
	}
} // namespace standin::logging

FOutputDevice::~FOutputDevice() = default;

FOutputDeviceRedirector* FOutputDeviceRedirector::Get()
{
	// The initialiser runs once, on the first call, so static constructors elsewhere can log
	// through Get before GLog has been assigned.
	static FOutputDeviceRedirector* Singleton = [] {
		// Never destroyed: categories and devices in other libraries may log during shut-down.
		FOutputDeviceRedirector* Redirector = new FOutputDeviceRedirector();
		Redirector->AddOutputDevice(&GetConsoleDevice());
		return Redirector;
	}();
	return Singleton;
}

void FOutputDeviceRedirector::AddOutputDevice(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// Null is ignored, and a device already present is not added again, so it does not receive a
	// line twice.
	if (OutputDevice && std::find(OutputDevices.begin(), OutputDevices.end(), OutputDevice) == OutputDevices.end())
	{
		OutputDevices.push_back(OutputDevice);
	}
}

void FOutputDeviceRedirector::RemoveOutputDevice(FOutputDevice* OutputDevice)
{
	// Serialize holds this mutex while it writes, so once removal returns no other thread is still
	// writing to the device through the redirector.
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	OutputDevices.erase(std::remove(OutputDevices.begin(), OutputDevices.end(), OutputDevice), OutputDevices.end());
}

bool FOutputDeviceRedirector::IsRedirectingTo(FOutputDevice* OutputDevice)
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	return std::find(OutputDevices.begin(), OutputDevices.end(), OutputDevice) != OutputDevices.end();
}

namespace
{
	// The log's clock starts with the process (the first line is near enough to it here).
	const double LogClockStart = FPlatformTime::Seconds();
}

void FOutputDeviceRedirector::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category)
{
	Serialize(V, Verbosity, Category, FPlatformTime::Seconds() - LogClockStart);
}

void FOutputDeviceRedirector::Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category, const double Time)
{
	// Lines are delivered at once on the calling thread; the lock keeps devices from being removed
	// while they are being written to.
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	// The mutex is recursive, so a device may log, add or remove devices from inside its own
	// Serialize. Looping over a copy keeps the iterators valid when that happens; the change takes
	// effect from the next line.
	const std::vector<FOutputDevice*> Devices = OutputDevices;
	for (FOutputDevice* Device : Devices)
	{
		Device->Serialize(V, Verbosity, Category, Time);
	}
}

void FOutputDeviceRedirector::Flush()
{
	std::lock_guard<std::recursive_mutex> Lock(Mutex);
	for (FOutputDevice* Device : OutputDevices)
	{
		Device->Flush();
	}
	std::fflush(stderr);
}

FOutputDeviceRedirector* GLog = FOutputDeviceRedirector::Get();
bool GIsEditor = true;
bool GIsRunning = true;
bool GIsCriticalError = false;

DEFINE_LOG_CATEGORY(LogTemp);
DEFINE_LOG_CATEGORY(LogOutputDevice);

const TCHAR* ToString(ELogVerbosity::Type Verbosity)
{
	// Flags such as BreakOnLog are masked off first, so a level combined with them still gives its
	// plain name.
	switch (Verbosity & ELogVerbosity::VerbosityMask)
	{
	case ELogVerbosity::NoLogging:
		return TEXT("NoLogging");
	case ELogVerbosity::Fatal:
		return TEXT("Fatal");
	case ELogVerbosity::Error:
		return TEXT("Error");
	case ELogVerbosity::Warning:
		return TEXT("Warning");
	case ELogVerbosity::Display:
		return TEXT("Display");
	case ELogVerbosity::Log:
		return TEXT("Log");
	case ELogVerbosity::Verbose:
		return TEXT("Verbose");
	case ELogVerbosity::VeryVerbose:
		return TEXT("VeryVerbose");
	default:
		return TEXT("UknownVerbosity");
	}
}

ELogVerbosity::Type ParseLogVerbosityFromString(const TCHAR* Str)
{
	// Matching against ToString keeps the two functions in step, and case is ignored.
	for (int32 Level = ELogVerbosity::NoLogging; Level < ELogVerbosity::NumVerbosity; ++Level)
	{
		if (FCString::Stricmp(Str, ToString((ELogVerbosity::Type)Level)) == 0)
		{
			return (ELogVerbosity::Type)Level;
		}
	}
	// ToString has no result spelled "All", so the loop above cannot match it.
	if (FCString::Stricmp(Str, TEXT("All")) == 0)
	{
		return ELogVerbosity::All;
	}
	// Unknown text gives the same result as "NoLogging"; a caller that must tell them apart has to
	// check the text itself.
	return ELogVerbosity::NoLogging;
}

FLogCategoryBase::FLogCategoryBase(const TCHAR* InCategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity)
	: FLogCategoryBase(FName(InCategoryName), InDefaultVerbosity, InCompileTimeVerbosity)
{
}

FLogCategoryBase::FLogCategoryBase(const FLogCategoryName& InCategoryName, ELogVerbosity::Type InDefaultVerbosity, ELogVerbosity::Type InCompileTimeVerbosity)
	: Verbosity(ELogVerbosity::NoLogging)
	, DefaultVerbosity(InDefaultVerbosity)
	, CompileTimeVerbosity(InCompileTimeVerbosity)
	, CategoryName(InCategoryName)
{
	// The default goes in first, so a category without an override still ends up with a valid
	// level. An override found below replaces it.
	ResetFromDefault();
	FCategoryRegistry& Registry = FCategoryRegistry::Get();
	std::lock_guard<std::mutex> Lock(Registry.Mutex);
	const std::u16string Key = FCategoryRegistry::Key(CategoryName.ToString());
	// Adding the entry and reading the override happen under one lock, so other holders of the
	// mutex cannot act between the two steps.
	Registry.Categories.emplace(Key, this);
	const auto Override = Registry.Overrides.find(Key);
	if (Override != Registry.Overrides.end())
	{
		SetVerbosity(Override->second);
	}
}

FLogCategoryBase::~FLogCategoryBase()
{
	FCategoryRegistry& Registry = FCategoryRegistry::Get();
	std::lock_guard<std::mutex> Lock(Registry.Mutex);
	for (auto It = Registry.Categories.begin(); It != Registry.Categories.end(); ++It)
	{
		// The match is on the address, not the name, so an entry belonging to another object with
		// the same name is left alone.
		if (It->second == this)
		{
			Registry.Categories.erase(It);
			break;
		}
	}
}

void FLogCategoryBase::SetVerbosity(ELogVerbosity::Type NewVerbosity)
{
	const ELogVerbosity::Type Level = (ELogVerbosity::Type)(NewVerbosity & ELogVerbosity::VerbosityMask);
	// The compile-time level is an upper bound: asking for Verbose in a category compiled up to
	// Log leaves it at Log.
	Verbosity = Level <= CompileTimeVerbosity ? Level : CompileTimeVerbosity;
	// This reads the unmasked argument, because the mask above has removed the flag from Level.
	// Setting a plain level therefore turns the break off.
	DebugBreakOnLog = (NewVerbosity & ELogVerbosity::BreakOnLog) != 0;
}

void FLogCategoryBase::ResetFromDefault()
{
	SetVerbosity(DefaultVerbosity);
}

void FMsg::LogV(const ANSICHAR* File, int32 Line, const FLogCategoryName& Category, ELogVerbosity::Type Verbosity, const TCHAR* Message)
{
	if ((Verbosity & ELogVerbosity::VerbosityMask) == ELogVerbosity::Fatal)
	{
		// LogFatal ends in abort, so a fatal message does not reach the Serialize call below and
		// is not logged twice.
		LogFatal(File, Line, Category, Message);
	}
	GLog->Serialize(Message, Verbosity, Category);
}

void FMsg::LogFatal(const ANSICHAR* File, int32 Line, const FLogCategoryName& Category, const TCHAR* Message)
{
	GIsCriticalError = true;
	GLog->Serialize(Message, ELogVerbosity::Fatal, Category);
	// Devices must be flushed now, since abort would lose whatever they still hold in buffers.
	GLog->Flush();
	// The console device prints only when it is both registered and enabled. If either fails, the
	// message has not reached stderr that way and is written there directly, so it appears in both
	// cases.
	const bool bConsoleAttached = GLog->IsRedirectingTo(&GetConsoleDevice()) && GetConsoleDevice().bEnabled;
	if (!bConsoleAttached)
	{
		std::fprintf(stderr, "%s\n", standin::format_log_line(Category, ELogVerbosity::Fatal, Message).c_str());
	}
	std::fprintf(stderr, "Fatal error: [File:%s] [Line: %d]\n", File, Line);
	std::fflush(stderr);
	std::abort();
}
