// A reference to a bone of a skeleton by name, with the bone's index cached once resolved.

#pragma once

#include "BoneContainer.h"
#include "BoneIndices.h"
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

#include "BoneReference.generated.h"

class USkeleton;

USTRUCT()
struct ENGINE_API FBoneReference
{
	GENERATED_BODY()

	/** Name of the bone to control. */
	UPROPERTY(EditAnywhere, Category = BoneReference)
	FName BoneName;

	/** Index of the bone in the skeleton it was last resolved against, INDEX_NONE when unresolved. */
	int32 BoneIndex : 31;

	/** Whether BoneIndex is a skeleton index rather than a mesh index. */
	uint32 bUseSkeletonIndex : 1;

	/** The bone's compact pose index, cached by Initialize(const FBoneContainer&). */
	FCompactPoseBoneIndex CachedCompactPoseIndex;

	FBoneReference()
		: BoneName(NAME_None)
		, BoneIndex(INDEX_NONE)
		, bUseSkeletonIndex(false)
		, CachedCompactPoseIndex(INDEX_NONE)
	{
	}

	FBoneReference(const FName& InBoneName)
		: BoneName(InBoneName)
		, BoneIndex(INDEX_NONE)
		, bUseSkeletonIndex(false)
		, CachedCompactPoseIndex(INDEX_NONE)
	{
	}

	bool operator==(const FBoneReference& Other) const
	{
		return BoneName == Other.BoneName;
	}

	/**
	 * Resolves the name against these bones: the mesh index and the compact pose index. A name that
	 * is not in the skeleton is logged (LogAnimation, Log) and leaves both invalid.
	 */
	bool Initialize(const FBoneContainer& RequiredBones);

	/** Resolves the name against the skeleton's bones; no compact index is cached. */
	bool Initialize(const USkeleton* Skeleton);

	/** Whether the bone was found when last initialised. */
	bool HasValidSetup() const
	{
		return BoneIndex != INDEX_NONE;
	}

	/** Whether the bone was found and is among these required bones. */
	bool IsValidToEvaluate(const FBoneContainer& RequiredBones) const
	{
		return HasValidSetup() && RequiredBones.IsValid() && RequiredBones.Contains(static_cast<FBoneIndexType>(BoneIndex));
	}

	/** Whether a compact pose index is cached (initialised from a bone container, not a skeleton). */
	bool IsValidToEvaluate() const
	{
		return !bUseSkeletonIndex && CachedCompactPoseIndex != INDEX_NONE;
	}

	/** Forgets the resolved indices; the reference must be initialised again before use. */
	void InvalidateCachedBoneIndex()
	{
		BoneIndex = INDEX_NONE;
		CachedCompactPoseIndex = FCompactPoseBoneIndex(INDEX_NONE);
	}

	FMeshPoseBoneIndex GetMeshPoseIndex(const FBoneContainer& RequiredBones) const;

	/** The cached compact index (or, when resolved against a skeleton, the one the container gives). */
	FCompactPoseBoneIndex GetCompactPoseIndex(const FBoneContainer& RequiredBones) const;
};
