// Scale and bias applied to a node's alpha input before it is clamped to [0, 1].

#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

#include "InputScaleBias.generated.h"

USTRUCT(BlueprintType)
struct ENGINE_API FInputScaleBias
{
	GENERATED_BODY()

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Settings)
	float Scale = 1.f;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = Settings)
	float Bias = 0.f;

	/** Value * Scale + Bias, clamped to [0, 1]. */
	float ApplyTo(float Value) const
	{
		return FMath::Clamp<float>(Value * Scale + Bias, 0.f, 1.f);
	}
};
