/*
 * Turns a bone's parent-relative reference transform into component space by walking up the parent
 * chain to the root.
 */
#include "AnimationRuntime.h"

#include "ReferenceSkeleton.h"

FTransform FAnimationRuntime::GetComponentSpaceTransformRefPose(const FReferenceSkeleton& RefSkeleton, int32 BoneIndex)
{
	check(RefSkeleton.IsValidIndex(BoneIndex));
	const TArray<FTransform>& RefPose = RefSkeleton.GetRefBonePose();
	FTransform Result = RefPose[BoneIndex];
	for (int32 Parent = RefSkeleton.GetParentIndex(BoneIndex); Parent != INDEX_NONE; Parent = RefSkeleton.GetParentIndex(Parent))
	{
		// The child stays on the left, as FTransform applies the left operand first; swapping them
		// would give wrong results under rotation.
		Result = Result * RefPose[Parent];
	}
	return Result;
}
