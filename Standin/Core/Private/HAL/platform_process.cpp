// Shared libraries through dlopen, as the engine's Unix platform layer does it.

#include "HAL/PlatformProcess.h"

#include "Containers/StringConv.h"
#include "Containers/UnrealString.h"
#include "Logging/LogMacros.h"
#include "Misc/AssertionMacros.h"
#include "standin/call_trace.h"

#include <dlfcn.h>
#include <link.h>

#include <chrono>
#include <thread>

// Loads and frees shared libraries, looks up their symbols and puts the calling thread to sleep.
// Loads and frees are also noted in the engine-call trace. A failed load logs a warning and
// returns null, while a failed lookup returns null without logging.
DEFINE_LOG_CATEGORY_STATIC(LogLinuxPlatformProcess, Log, All);

namespace
{
	// The file a handle came from, for the engine-call trace.
	FString LibraryFileName(void* DllHandle)
	{
		struct link_map* Map = nullptr;
		if (dlinfo(DllHandle, RTLD_DI_LINKMAP, &Map) == 0 && Map && Map->l_name)
		{
			return FString(FUTF8ToTCHAR(Map->l_name).Get());
		}
		return FString();
	}
}

void* FLinuxPlatformProcess::GetDllHandle(const TCHAR* Filename)
{
	check(Filename);
	standin::record_engine_call(TEXT("FPlatformProcess::GetDllHandle"), Filename);
	// RTLD_LOCAL keeps the library's symbols from resolving references in libraries loaded later;
	// RTLD_LAZY puts off binding functions until they are first called.
	void* Handle = dlopen(FTCHARToUTF8(Filename).Get(), RTLD_LAZY | RTLD_LOCAL);
	if (!Handle)
	{
		// Reading dlerror also clears it, so the text is fetched once and kept.
		const char* Reason = dlerror();
		UE_LOG(LogLinuxPlatformProcess, Warning, TEXT("dlopen failed: %s"), FUTF8ToTCHAR(Reason ? Reason : "unknown error").Get());
	}
	return Handle;
}

void FLinuxPlatformProcess::FreeDllHandle(void* DllHandle)
{
	check(DllHandle);
	// The name has to be read before dlclose, while the handle is still valid.
	standin::record_engine_call(TEXT("FPlatformProcess::FreeDllHandle"), *LibraryFileName(DllHandle));
	dlclose(DllHandle);
}

void* FLinuxPlatformProcess::GetDllExport(void* DllHandle, const TCHAR* ProcName)
{
	check(DllHandle);
	check(ProcName);
	return dlsym(DllHandle, FTCHARToUTF8(ProcName).Get());
}

void FLinuxPlatformProcess::Sleep(float Seconds)
{
	if (Seconds > 0.0f)
	{
		std::this_thread::sleep_for(std::chrono::duration<float>(Seconds));
	}
}
