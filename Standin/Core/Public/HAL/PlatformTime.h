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
};
