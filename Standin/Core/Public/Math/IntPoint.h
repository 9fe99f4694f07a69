// FIntPoint: a 2D integer point.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Templates/TypeHash.h"

// Does componentwise int32 arithmetic on an X and Y pair, with exact comparison, a length and a
// hash for use as a map key.
struct FIntPoint
{
	int32 X = 0;
	int32 Y = 0;

	constexpr FIntPoint() = default;
	constexpr FIntPoint(int32 InX, int32 InY)
		: X(InX)
		, Y(InY)
	{
	}
	// Explicit, so a lone integer doesn't turn into a point by accident.
	explicit constexpr FIntPoint(int32 InXY)
		: X(InXY)
		, Y(InXY)
	{
	}
	static const FIntPoint ZeroValue;
	static const FIntPoint NoneValue;

	constexpr FIntPoint operator+(const FIntPoint& Other) const
	{
		return FIntPoint(X + Other.X, Y + Other.Y);
	}
	constexpr FIntPoint operator-(const FIntPoint& Other) const
	{
		return FIntPoint(X - Other.X, Y - Other.Y);
	}
	constexpr FIntPoint operator*(int32 Scale) const
	{
		return FIntPoint(X * Scale, Y * Scale);
	}
	// Rounds toward zero, so (-3, 5) / 2 is (-1, 2). Divisor must not be zero.
	constexpr FIntPoint operator/(int32 Divisor) const
	{
		return FIntPoint(X / Divisor, Y / Divisor);
	}
	FIntPoint& operator+=(const FIntPoint& Other)
	{
		X += Other.X;
		Y += Other.Y;
		return *this;
	}
	FIntPoint& operator-=(const FIntPoint& Other)
	{
		X -= Other.X;
		Y -= Other.Y;
		return *this;
	}
	constexpr bool operator==(const FIntPoint& Other) const
	{
		return X == Other.X && Y == Other.Y;
	}
	constexpr bool operator!=(const FIntPoint& Other) const
	{
		return !(*this == Other);
	}
	int32 Size() const;
	int32 SizeSquared() const
	{
		return X * X + Y * Y;
	}
	FString ToString() const
	{
		return FString::Printf(TEXT("X=%d Y=%d"), X, Y);
	}
	friend uint32 GetTypeHash(const FIntPoint& Point)
	{
		return HashCombine(GetTypeHash(Point.X), GetTypeHash(Point.Y));
	}
};

// Defined outside the struct because its type is incomplete until the closing brace; inline allows
// the definition in a header.
inline const FIntPoint FIntPoint::ZeroValue(0, 0);
inline const FIntPoint FIntPoint::NoneValue(-1, -1);

inline int32 FIntPoint::Size() const
{
	// The cast drops the fraction: (2, 2) gives sqrt(8), about 2.83, and so 2.
	return (int32)__builtin_sqrt((double)SizeSquared());
}
