// The bone hierarchy of a skeleton: names and parents, looked up by name.

#pragma once

#include "CoreMinimal.h"

class USkeleton;

/** One bone of a reference skeleton. */
struct FMeshBoneInfo
{
	FName Name;
	int32 ParentIndex = INDEX_NONE;

	FMeshBoneInfo() = default;
	FMeshBoneInfo(const FName& InName, int32 InParentIndex)
		: Name(InName)
		, ParentIndex(InParentIndex)
	{
	}
};

struct ENGINE_API FReferenceSkeleton
{
	/** The bone's index, or INDEX_NONE when there is no bone of that name (names compare as FName). */
	int32 FindBoneIndex(const FName& BoneName) const;

	/** Same as FindBoneIndex: the stand-in has no virtual bones. */
	int32 FindRawBoneIndex(const FName& BoneName) const
	{
		return FindBoneIndex(BoneName);
	}

	int32 GetNum() const
	{
		return BoneInfo.Num();
	}

	int32 GetRawBoneNum() const
	{
		return BoneInfo.Num();
	}

	FName GetBoneName(const int32 BoneIndex) const
	{
		return BoneInfo[BoneIndex].Name;
	}

	int32 GetParentIndex(const int32 BoneIndex) const
	{
		return BoneInfo[BoneIndex].ParentIndex;
	}

	const TArray<FMeshBoneInfo>& GetRefBoneInfo() const
	{
		return BoneInfo;
	}

private:
	friend class FReferenceSkeletonModifier;

	TArray<FMeshBoneInfo> BoneInfo;
	TMap<FName, int32> NameToIndexMap;
};

/** The one way to add bones to a reference skeleton. */
class ENGINE_API FReferenceSkeletonModifier
{
public:
	FReferenceSkeletonModifier(FReferenceSkeleton& InRefSkel, const USkeleton* InSkeleton)
		: RefSkeleton(InRefSkel)
		, Skeleton(InSkeleton)
	{
	}

	/**
	 * Appends a bone. Its parent must already be there (INDEX_NONE only for the first bone) and its
	 * name must be new to the skeleton; a broken hierarchy is an assertion, as in the engine.
	 */
	void Add(const FMeshBoneInfo& BoneInfo);

	const FReferenceSkeleton& GetReferenceSkeleton() const
	{
		return RefSkeleton;
	}

private:
	FReferenceSkeleton& RefSkeleton;
	const USkeleton* Skeleton;
};
