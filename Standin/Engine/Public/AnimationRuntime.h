// Pose helpers of the animation runtime.

#pragma once

#include "CoreMinimal.h"

struct FReferenceSkeleton;

class ENGINE_API FAnimationRuntime
{
public:
	/** The bone's reference transform in component space: the reference locals multiplied up the parent chain. */
	static FTransform GetComponentSpaceTransformRefPose(const FReferenceSkeleton& RefSkeleton, int32 BoneIndex);
};
