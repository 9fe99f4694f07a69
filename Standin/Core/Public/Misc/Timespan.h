// FTimespan: a time interval in 100-nanosecond ticks.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

namespace ETimespan
{
	inline constexpr int64 MaxTicks = 9223372036854775807LL;
	inline constexpr int64 MinTicks = -9223372036854775807LL - 1;
	inline constexpr int64 NanosecondsPerTick = 100;
	inline constexpr int64 TicksPerDay = 864000000000LL;
	inline constexpr int64 TicksPerHour = 36000000000LL;
	inline constexpr int64 TicksPerMicrosecond = 10;
	inline constexpr int64 TicksPerMillisecond = 10000;
	inline constexpr int64 TicksPerMinute = 600000000LL;
	inline constexpr int64 TicksPerSecond = 10000000LL;
	inline constexpr int64 TicksPerWeek = 6048000000000LL;
	inline constexpr int64 TicksPerYear = 365 * TicksPerDay;
}

struct FTimespan
{
	constexpr FTimespan() = default;
	constexpr explicit FTimespan(int64 InTicks)
		: Ticks(InTicks)
	{
	}
	constexpr FTimespan(int32 Hours, int32 Minutes, int32 Seconds)
		: Ticks(ETimespan::TicksPerHour * Hours + ETimespan::TicksPerMinute * Minutes + ETimespan::TicksPerSecond * Seconds)
	{
	}
	constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds)
		: Ticks(ETimespan::TicksPerDay * Days + ETimespan::TicksPerHour * Hours + ETimespan::TicksPerMinute * Minutes + ETimespan::TicksPerSecond * Seconds)
	{
	}
	constexpr FTimespan(int32 Days, int32 Hours, int32 Minutes, int32 Seconds, int32 FractionNano)
		: Ticks(ETimespan::TicksPerDay * Days + ETimespan::TicksPerHour * Hours + ETimespan::TicksPerMinute * Minutes + ETimespan::TicksPerSecond * Seconds + FractionNano / ETimespan::NanosecondsPerTick)
	{
	}

	static FTimespan FromDays(double Days)
	{
		return FTimespan((int64)FMath::RoundToDouble(Days * ETimespan::TicksPerDay));
	}
	static FTimespan FromHours(double Hours)
	{
		return FTimespan((int64)FMath::RoundToDouble(Hours * ETimespan::TicksPerHour));
	}
	static FTimespan FromMinutes(double Minutes)
	{
		return FTimespan((int64)FMath::RoundToDouble(Minutes * ETimespan::TicksPerMinute));
	}
	static FTimespan FromSeconds(double Seconds)
	{
		return FTimespan((int64)FMath::RoundToDouble(Seconds * ETimespan::TicksPerSecond));
	}
	static FTimespan FromMilliseconds(double Milliseconds)
	{
		return FTimespan((int64)FMath::RoundToDouble(Milliseconds * ETimespan::TicksPerMillisecond));
	}
	static FTimespan FromMicroseconds(double Microseconds)
	{
		return FTimespan((int64)FMath::RoundToDouble(Microseconds * ETimespan::TicksPerMicrosecond));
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

	constexpr int64 GetTicks() const
	{
		return Ticks;
	}
	double GetTotalDays() const
	{
		return (double)Ticks / ETimespan::TicksPerDay;
	}
	double GetTotalHours() const
	{
		return (double)Ticks / ETimespan::TicksPerHour;
	}
	double GetTotalMinutes() const
	{
		return (double)Ticks / ETimespan::TicksPerMinute;
	}
	double GetTotalSeconds() const
	{
		return (double)Ticks / ETimespan::TicksPerSecond;
	}
	double GetTotalMilliseconds() const
	{
		return (double)Ticks / ETimespan::TicksPerMillisecond;
	}
	double GetTotalMicroseconds() const
	{
		return (double)Ticks / ETimespan::TicksPerMicrosecond;
	}
	int32 GetDays() const
	{
		return (int32)(Ticks / ETimespan::TicksPerDay);
	}
	int32 GetHours() const
	{
		return (int32)((Ticks / ETimespan::TicksPerHour) % 24);
	}
	int32 GetMinutes() const
	{
		return (int32)((Ticks / ETimespan::TicksPerMinute) % 60);
	}
	int32 GetSeconds() const
	{
		return (int32)((Ticks / ETimespan::TicksPerSecond) % 60);
	}
	int32 GetFractionMilli() const
	{
		return (int32)((Ticks % ETimespan::TicksPerSecond) / ETimespan::TicksPerMillisecond);
	}
	bool IsZero() const
	{
		return Ticks == 0;
	}

	constexpr FTimespan operator+(const FTimespan& Other) const
	{
		return FTimespan(Ticks + Other.Ticks);
	}
	constexpr FTimespan operator-(const FTimespan& Other) const
	{
		return FTimespan(Ticks - Other.Ticks);
	}
	constexpr FTimespan operator-() const
	{
		return FTimespan(-Ticks);
	}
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
	int64 Ticks = 0;
};
