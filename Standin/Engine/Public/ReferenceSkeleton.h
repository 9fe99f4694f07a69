// The bone hierarchy of a skeleton and its reference pose: names, parents and each bone's
// transform relative to its parent, looked up by name.

#pragma once

#include "CoreMinimal.h"

class USkeleton;

/** One bone of a reference skeleton. */
struct FMeshBoneInfo
{
	FName Name;

	/** INDEX_NONE for the root. */
	int32 ParentIndex = INDEX_NONE;

#if WITH_EDITORONLY_DATA
	/** The bone's name as the source file wrote it. */
	FString ExportName;
#endif

	FMeshBoneInfo() = default;

	FMeshBoneInfo(const FName& InName, const FString& InExportName, int32 InParentIndex)
		: Name(InName)
		, ParentIndex(InParentIndex)
#if WITH_EDITORONLY_DATA
		, ExportName(InExportName)
#endif
	{
	}

	bool operator==(const FMeshBoneInfo& B) const
	{
		return Name == B.Name;
	}
};

/**
 * Bones in an order that puts every parent before its children. The modifier edits the raw bone
 * list; the final list (what GetNum, GetRefBonePose and FindBoneIndex read) is rebuilt from it
 * when the modifier goes away. The stand-in has no virtual bones, so the two lists hold the same
 * bones once rebuilt.
 */
struct ENGINE_API FReferenceSkeleton
{
	explicit FReferenceSkeleton(bool bInOnlyOneRootAllowed = true)
		: bOnlyOneRootAllowed(bInOnlyOneRootAllowed)
	{
	}

	/** The bone's index, or INDEX_NONE when there is no bone of that name (names compare as FName). */
	int32 FindBoneIndex(const FName& BoneName) const;

	/** The same lookup in the raw bone list, which sees bones a modifier added before its rebuild. */
	int32 FindRawBoneIndex(const FName& BoneName) const;

	int32 GetNum() const
	{
		return FinalRefBoneInfo.Num();
	}

	int32 GetRawBoneNum() const
	{
		return RawRefBoneInfo.Num();
	}

	bool IsValidIndex(int32 Index) const
	{
		return FinalRefBoneInfo.IsValidIndex(Index);
	}

	FName GetBoneName(const int32 BoneIndex) const
	{
		return FinalRefBoneInfo[BoneIndex].Name;
	}

	int32 GetParentIndex(const int32 BoneIndex) const
	{
		return FinalRefBoneInfo[BoneIndex].ParentIndex;
	}

	const TArray<FMeshBoneInfo>& GetRefBoneInfo() const
	{
		return FinalRefBoneInfo;
	}

	const TArray<FMeshBoneInfo>& GetRawRefBoneInfo() const
	{
		return RawRefBoneInfo;
	}

	/** Each bone's reference transform relative to its parent (the root's is component space). */
	const TArray<FTransform>& GetRefBonePose() const
	{
		return FinalRefBonePose;
	}

private:
	friend class FReferenceSkeletonModifier;

	void RebuildRefSkeleton();

	bool bOnlyOneRootAllowed;

	TArray<FMeshBoneInfo> RawRefBoneInfo;
	TArray<FTransform> RawRefBonePose;
	TMap<FName, int32> RawNameToIndexMap;

	TArray<FMeshBoneInfo> FinalRefBoneInfo;
	TArray<FTransform> FinalRefBonePose;
	TMap<FName, int32> FinalNameToIndexMap;
};

/** The way to add bones to a reference skeleton; the skeleton sees them once the modifier is gone. */
class ENGINE_API FReferenceSkeletonModifier
{
public:
	FReferenceSkeletonModifier(FReferenceSkeleton& InRefSkel, const USkeleton* InSkeleton)
		: RefSkeleton(InRefSkel)
		, Skeleton(InSkeleton)
	{
	}

	/** Edits the skeleton's own reference skeleton. */
	FReferenceSkeletonModifier(USkeleton* InSkeleton);

	~FReferenceSkeletonModifier();

	FReferenceSkeletonModifier(const FReferenceSkeletonModifier&) = delete;
	FReferenceSkeletonModifier& operator=(const FReferenceSkeletonModifier&) = delete;

	/**
	 * Appends a bone with its reference transform (relative to its parent; the rotation is
	 * normalised). Its parent must already be there, its name must be new to the skeleton, and
	 * only the first bone may be a root unless multiple roots are allowed; a broken hierarchy is
	 * an assertion, as in the engine.
	 */
	void Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose, const bool bAllowMultipleRoots = false);

	/** Looks in the raw bone list, so it finds bones added through this modifier. */
	int32 FindBoneIndex(const FName& BoneName) const
	{
		return RefSkeleton.FindRawBoneIndex(BoneName);
	}

	const TArray<FMeshBoneInfo>& GetRefBoneInfo() const
	{
		return RefSkeleton.GetRawRefBoneInfo();
	}

	const FReferenceSkeleton& GetReferenceSkeleton() const
	{
		return RefSkeleton;
	}

private:
	FReferenceSkeleton& RefSkeleton;
	const USkeleton* Skeleton;
};
