// The base of runtime nodes that change bones of a pose in component space.

#pragma once

#include "Animation/AnimNodeBase.h"
#include "CoreMinimal.h"

#include "AnimNode_SkeletalControlBase.generated.h"

USTRUCT(BlueprintInternalUseOnly)
struct ANIMGRAPHRUNTIME_API FAnimNode_SkeletalControlBase : public FAnimNode_Base
{
	GENERATED_BODY()

	FAnimNode_SkeletalControlBase() = default;
	FAnimNode_SkeletalControlBase(const FAnimNode_SkeletalControlBase&) = default;
	FAnimNode_SkeletalControlBase& operator=(const FAnimNode_SkeletalControlBase&) = default;
	virtual ~FAnimNode_SkeletalControlBase() override = default;
};
