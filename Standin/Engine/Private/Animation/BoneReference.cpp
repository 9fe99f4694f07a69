/*
 * Resolves a bone name to an index in one of two ways: against a bone container, which also caches
 * the compact pose index, or against a skeleton alone, which leaves that index to be looked up at
 * each query. bUseSkeletonIndex records which way was taken. A cached index fits only the
 * container it came from, so initialize again when the required bones change.
 */
#include "Animation/BoneReference.h"

#include "Animation/Skeleton.h"
#include "EngineLogs.h"

namespace
{
	FName Trimmed(const FName& Name)
	{
		// Names typed into the editor's details panel may carry blanks around them.
		return Name.IsNone() ? Name : FName(*Name.ToString().TrimStartAndEnd());
	}
}

bool FBoneReference::Initialize(const FBoneContainer& RequiredBones)
{
	// The trimmed name is stored back, so the lookup, the log line and later calls agree on it.
	BoneName = Trimmed(BoneName);
	BoneIndex = RequiredBones.GetPoseBoneIndexForBoneName(BoneName);
	bUseSkeletonIndex = false;
	if (BoneIndex == INDEX_NONE && !BoneName.IsNone())
	{
		const USkeleton* Skeleton = RequiredBones.GetSkeletonAsset();
		UE_LOG(LogAnimation, Log, TEXT("FBoneReference::Initialize BoneIndex for Bone '%s' does not exist in Skeleton '%s'"),
			*BoneName.ToString(), Skeleton != nullptr ? *Skeleton->GetName() : TEXT("None"));
	}
	// Needs no test for a missing bone: INDEX_NONE is not a valid table index, so the result is
	// INDEX_NONE too.
	CachedCompactPoseIndex = RequiredBones.MakeCompactPoseIndex(GetMeshPoseIndex(RequiredBones));
	return BoneIndex != INDEX_NONE;
}

bool FBoneReference::Initialize(const USkeleton* Skeleton)
{
	if (Skeleton != nullptr && !BoneName.IsNone())
	{
		BoneName = Trimmed(BoneName);
		BoneIndex = Skeleton->GetReferenceSkeleton().FindBoneIndex(BoneName);
		bUseSkeletonIndex = true;
	}
	else
	{
		// bUseSkeletonIndex keeps its old value here, which is harmless because both branches of
		// GetCompactPoseIndex then give INDEX_NONE.
		BoneIndex = INDEX_NONE;
	}
	CachedCompactPoseIndex = FCompactPoseBoneIndex(INDEX_NONE);
	return BoneIndex != INDEX_NONE;
}

FMeshPoseBoneIndex FBoneReference::GetMeshPoseIndex(const FBoneContainer& RequiredBones) const
{
	(void)RequiredBones;
	return FMeshPoseBoneIndex(BoneIndex);
}

FCompactPoseBoneIndex FBoneReference::GetCompactPoseIndex(const FBoneContainer& RequiredBones) const
{
	if (bUseSkeletonIndex)
	{
		return BoneIndex != INDEX_NONE ? RequiredBones.GetCompactPoseIndexFromSkeletonIndex(BoneIndex) : FCompactPoseBoneIndex(INDEX_NONE);
	}
	return CachedCompactPoseIndex;
}
