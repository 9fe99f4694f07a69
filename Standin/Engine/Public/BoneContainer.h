// The bones an animation evaluates: which bones of the asset's reference skeleton are required,
// in compact order (parents before children), with their reference pose.

#pragma once

#include "BoneIndices.h"
#include "CoreMinimal.h"
#include "ReferenceSkeleton.h"
#include "UObject/WeakObjectPtrTemplates.h"

class USkeleton;
class USkeletalMesh;

namespace standin
{
	struct FBoneContainerAccess;
}

/**
 * The stand-in has no skeletal meshes and no LODs: a container is made for a skeleton with every
 * bone required (see standin/bone_containers.h), so compact, mesh and skeleton indices coincide.
 * The container copies the bone list when made; a skeleton changed later needs a new container,
 * and nodes re-cache their bone references from it (CacheBones_AnyThread).
 */
struct ENGINE_API FBoneContainer
{
	FBoneContainer() = default;

	/** Whether the container has an asset and at least one required bone. */
	bool IsValid() const;

	/** The asset's reference skeleton. */
	const FReferenceSkeleton& GetReferenceSkeleton() const
	{
		check(RefSkeleton != nullptr);
		return *RefSkeleton;
	}

	USkeleton* GetSkeletonAsset(bool bEvenIfUnreachable = false) const;

	/** Bones of the reference skeleton. */
	int32 GetNumBones() const
	{
		return RefSkeleton != nullptr ? RefSkeleton->GetNum() : 0;
	}

	/** Bones of the compact pose (the required ones). */
	int32 GetCompactPoseNumBones() const
	{
		return BoneIndicesArray.Num();
	}

	/** Whether this mesh bone index is required. */
	bool Contains(FBoneIndexType NewIndex) const
	{
		return BoneSwitchArray.IsValidIndex(NewIndex) && BoneSwitchArray[NewIndex];
	}

	/** The mesh (reference-skeleton) index of the bone, or INDEX_NONE. */
	int32 GetPoseBoneIndexForBoneName(const FName& BoneName) const;

	FCompactPoseBoneIndex MakeCompactPoseIndex(const FMeshPoseBoneIndex& MeshIndex) const;
	FCompactPoseBoneIndex GetCompactPoseIndexFromSkeletonIndex(const int32 SkeletonIndex) const;

	/** The compact index of the bone's parent, INDEX_NONE for the root. */
	FCompactPoseBoneIndex GetParentBoneIndex(const FCompactPoseBoneIndex& BoneIndex) const
	{
		return CompactPoseParentBones[BoneIndex.GetInt()];
	}

	/** The bone's reference transform, relative to its parent. */
	const FTransform& GetRefPoseTransform(const FCompactPoseBoneIndex& BoneIndex) const
	{
		return CompactPoseRefPoseBones[BoneIndex.GetInt()];
	}

	const TArray<FTransform>& GetRefPoseArray() const
	{
		return CompactPoseRefPoseBones;
	}

private:
	friend struct standin::FBoneContainerAccess;

	TWeakObjectPtr<USkeleton> AssetSkeleton;
	const FReferenceSkeleton* RefSkeleton = nullptr;
	TArray<FBoneIndexType> BoneIndicesArray;
	TArray<bool> BoneSwitchArray;
	TArray<int32> MeshToCompact;
	TArray<FCompactPoseBoneIndex> CompactPoseParentBones;
	TArray<FTransform> CompactPoseRefPoseBones;
};
