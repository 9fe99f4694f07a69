// FTimespan: a time interval in 100-nanosecond ticks.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

namespace ETimespan
{
	inline constexpr int64 MaxTicks = 9223372036854775807LL;
	// Built as a subtraction because 9223372036854775808 does not fit in a signed 64-bit literal,
	// even with a minus sign in front.
	inline constexpr int64 MinTicks = -9223372036854775807LL - 1;
	inline constexpr int64 NanosecondsPerTick = 100;
	inline constexpr int64 TicksPerDay = 864000000000LL;
	inline constexpr int64 TicksPerHour = 36000000000LL;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerMinute = 600000000LL;
	inline constexpr int64 TicksPerSecond = 10000000LL;
}

struct FTimespan
{
	constexpr FTimespan() = default;
	// Explicit, so that a bare integer cannot pass for a time span by accident.
	constexpr explicit FTimespan(int64 InTicks)
		: Ticks(InTicks)
	{
	}
	// The int64 constants widen each product before it can overflow int32. Parts are not limited
	// to their usual range: (1, 30, 0) and (0, 90, 0) both give 54000000000 ticks.
	constexpr FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
		: Ticks(ETimespan::TicksPerHour * Hours + ETimespan::TicksPerMinute * Minutes + ETimespan::TicksPerSecond * Seconds)
	{
	}
	constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
		: Ticks(ETimespan::TicksPerDay * Days + ETimespan::TicksPerHour * Hours + ETimespan::TicksPerMinute * Minutes + ETimespan::TicksPerSecond * Seconds)
	{
	}
	// The division is in whole ticks and drops the remainder: a FractionNano of 250 adds 2 ticks,
	// and anything under 100 adds none.
	constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
		: Ticks(ETimespan::TicksPerDay * Days + ETimespan::TicksPerHour * Hours + ETimespan::TicksPerMinute * Minutes + ETimespan::TicksPerSecond * Seconds + FractionNano / ETimespan::NanosecondsPerTick)
	{
	}

	// Rounds to the nearest tick: 1.5 ms gives 15000 ticks, while 0.00004 ms is 0.4 of a tick and
	// gives zero.
	static FTimespan FromMilliseconds(double Milliseconds)
	{
		return FTimespan((int64)FMath::RoundToDouble(Milliseconds * ETimespan::TicksPerMillisecond));
	}
	static constexpr FTimespan Zero()
	{
		return FTimespan(0);
	}
	static constexpr FTimespan MaxValue()
	{
		return FTimespan(ETimespan::MaxTicks);
	}
	static constexpr FTimespan MinValue()
	{
		return FTimespan(ETimespan::MinTicks);
	}

	// Converts before dividing to keep the fraction: 15000 ticks give 1.5. Tick counts beyond 2^53
	// may lose their lowest digits in the double.
	double GetTotalMilliseconds() const
	{
		return (double)Ticks / ETimespan::TicksPerMillisecond;
	}

	// Nothing here saturates: callers must keep results within int64, so MaxValue() and MinValue()
	// are limits to compare with, not to add to.
	constexpr FTimespan operator+(const FTimespan& Other) const
	{
		return FTimespan(Ticks + Other.Ticks);
	}
	constexpr FTimespan operator-(const FTimespan& Other) const
	{
		return FTimespan(Ticks - Other.Ticks);
	}
	// MinValue() has no positive counterpart in int64 and must not be negated.
	constexpr FTimespan operator-() const
	{
		return FTimespan(-Ticks);
	}
	// The cast cuts towards zero, unlike the rounding in FromMilliseconds: 3 ticks times 0.5 is
	// 1.5 and gives 1 tick.
	FTimespan operator*(double Scalar) const
	{
		return FTimespan((int64)((double)Ticks * Scalar));
	}
	FTimespan& operator+=(const FTimespan& Other)
	{
		Ticks += Other.Ticks;
		return *this;
	}
	FTimespan& operator-=(const FTimespan& Other)
	{
		Ticks -= Other.Ticks;
		return *this;
	}
	constexpr bool operator==(const FTimespan& Other) const
	{
		return Ticks == Other.Ticks;
	}
	constexpr bool operator!=(const FTimespan& Other) const
	{
		return Ticks != Other.Ticks;
	}
	constexpr bool operator<(const FTimespan& Other) const
	{
		return Ticks < Other.Ticks;
	}
	constexpr bool operator<=(const FTimespan& Other) const
	{
		return Ticks <= Other.Ticks;
	}
	constexpr bool operator>(const FTimespan& Other) const
	{
		return Ticks > Other.Ticks;
	}
	constexpr bool operator>=(const FTimespan& Other) const
	{
		return Ticks >= Other.Ticks;
	}
	friend uint32 GetTypeHash(const FTimespan& Timespan)
	{
		return GetTypeHash(Timespan.Ticks);
	}

private:
	// Signed, so subtracting a longer span from a shorter one gives a negative interval.
	int64 Ticks = 0;
};
