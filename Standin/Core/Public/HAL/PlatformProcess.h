// Process-level services of the platform layer: shared libraries and sleeping.

#pragma once

#include "CoreTypes.h"

struct FLinuxPlatformProcess
{
	// Loads a shared library with dlopen. On failure logs a Warning "dlopen failed: ..." and
	// returns null.
	static CORE_API void* GetDllHandle(const TCHAR* Filename);

	// Releases a handle from GetDllHandle with dlclose. As on every Unix platform of the engine, a
	// null handle is a fatal assertion (Windows accepts it).
	static CORE_API void FreeDllHandle(void* DllHandle);

	// Looks an exported symbol up in a loaded library; both arguments are checked. Null when the
	// library has no such export.
	static CORE_API void* GetDllExport(void* DllHandle, const TCHAR* ProcName);

	// Blocks the calling thread for the given number of seconds.
	static CORE_API void Sleep(float Seconds);
};

typedef FLinuxPlatformProcess FPlatformProcess;
