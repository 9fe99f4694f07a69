// Thread priorities, creation flags and the affinity mask that FRunnableThread::Create takes.

#pragma once

#include "CoreTypes.h"
#include "Misc/EnumClassFlags.h"

enum EThreadPriority
{
	TPri_Normal,
	TPri_AboveNormal,
	TPri_BelowNormal,
	TPri_Highest,
	TPri_Lowest,
	TPri_SlightlyBelowNormal,
	TPri_TimeCritical,
	TPri_Num,
};

enum class EThreadCreateFlags : int8
{
	None = 0,
	SMTExclusive = (1 << 0),
};
ENUM_CLASS_FLAGS(EThreadCreateFlags)

struct FPlatformAffinity
{
	// Every bit set: the thread may run on any core.
	static constexpr uint64 GetNoAffinityMask()
	{
		return ~static_cast<uint64>(0);
	}
};
