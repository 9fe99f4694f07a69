/*
 * Binds a compact pose to a bone container and fills it with reference transforms;
 * SetBoneContainer must come first, because it sets the size that ResetToRefPose checks.
 */
#include "BonePose.h"

void FCompactPose::SetBoneContainer(const FBoneContainer* InBoneContainer)
{
	check(InBoneContainer != nullptr && InBoneContainer->IsValid());
	BoneContainer = InBoneContainer;
	Bones.SetNum(InBoneContainer->GetCompactPoseNumBones());
}

void FCompactPose::ResetToRefPose()
{
	const TArray<FTransform>& RefPose = GetBoneContainer().GetRefPoseArray();
	check(RefPose.Num() == Bones.Num());
	Bones = RefPose;
}
