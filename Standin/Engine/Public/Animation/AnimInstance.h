// The object that runs a skeletal mesh's animation graph.

#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "AnimInstance.generated.h"

class USkeleton;

/**
 * The stand-in's animation instance only names the skeleton it animates; it is made by the
 * evaluation harness (standin/anim_evaluation.h), which also plays its proxy's part.
 */
UCLASS(Transient, Blueprintable, BlueprintType)
class ENGINE_API UAnimInstance : public UObject
{
	GENERATED_UCLASS_BODY()

public:
	/** The skeleton the graph animates. */
	UPROPERTY(Transient)
	USkeleton* CurrentSkeleton;
};
