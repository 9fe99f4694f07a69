// Slate's bridge between the single-precision vectors it stores and the double-precision ones
// older call sites still pass.

#pragma once

#include "CoreMinimal.h"

namespace UE::Slate
{
	// What Slate getters hand back: a single-precision vector that still converts to FVector2D.
	struct FDeprecateVector2DResult : public FVector2f
	{
		FDeprecateVector2DResult() = default;
		FDeprecateVector2DResult(const FVector2f& InValue)
			: FVector2f(InValue)
		{
		}
		operator FVector2D() const
		{
			return FVector2D(static_cast<double>(X), static_cast<double>(Y));
		}
	};

	// What Slate takes: every constructor is implicit, so a size may be given as FVector2f,
	// FVector2D, a float pair or a double pair. The float and double pairs are both present on
	// purpose: a pair of int literals is ambiguous, as it is in the engine.
	struct FDeprecateVector2DParameter : public FVector2f
	{
		FDeprecateVector2DParameter(float InX, float InY)
			: FVector2f(InX, InY)
		{
		}
		FDeprecateVector2DParameter(double InX, double InY)
			: FVector2f(static_cast<float>(InX), static_cast<float>(InY))
		{
		}
		FDeprecateVector2DParameter(const FVector2f& InValue)
			: FVector2f(InValue)
		{
		}
		FDeprecateVector2DParameter(const FDeprecateVector2DResult& InValue)
			: FVector2f(InValue.X, InValue.Y)
		{
		}
		FDeprecateVector2DParameter(const FVector2D& InValue)
			: FVector2f(static_cast<float>(InValue.X), static_cast<float>(InValue.Y))
		{
		}
		FDeprecateVector2DParameter(const FIntPoint& InValue)
			: FVector2f(static_cast<float>(InValue.X), static_cast<float>(InValue.Y))
		{
		}
	};
}
