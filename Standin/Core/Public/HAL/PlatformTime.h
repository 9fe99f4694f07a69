// FPlatformTime: monotonic clock readings.

#pragma once

#include "CoreTypes.h"

#include <chrono>

struct FPlatformTime
{
	// Seconds since an arbitrary start, from a monotonic clock.
	static double Seconds()
	{
		return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}
	static uint32 Cycles()
	{
		return (uint32)Cycles64();
	}
	static uint64 Cycles64()
	{
		return (uint64)std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
	}
};
