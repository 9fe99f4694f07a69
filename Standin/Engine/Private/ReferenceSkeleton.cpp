/*
 * Keeps a skeleton's bones in a raw and a final copy. FReferenceSkeletonModifier appends to the
 * raw one, and its destructor copies that over the final one. A new bone is therefore found by
 * FindRawBoneIndex at once, but by FindBoneIndex only after the modifier is destroyed.
 */
#include "ReferenceSkeleton.h"

#include "Animation/Skeleton.h"

namespace
{
	int32 FindIn(const TMap<FName, int32>& Map, const FName& BoneName)
	{
		if (BoneName.IsNone())
		{
			return INDEX_NONE;
		}
		const int32* Found = Map.Find(BoneName);
		return Found ? *Found : INDEX_NONE;
	}
}

int32 FReferenceSkeleton::FindBoneIndex(const FName& BoneName) const
{
	return FindIn(FinalNameToIndexMap, BoneName);
}

int32 FReferenceSkeleton::FindRawBoneIndex(const FName& BoneName) const
{
	return FindIn(RawNameToIndexMap, BoneName);
}

void FReferenceSkeleton::RebuildRefSkeleton()
{
	FinalRefBoneInfo = RawRefBoneInfo;
	FinalRefBonePose = RawRefBonePose;
	FinalNameToIndexMap = RawNameToIndexMap;
}

FReferenceSkeletonModifier::FReferenceSkeletonModifier(USkeleton* InSkeleton)
	: RefSkeleton(InSkeleton->ReferenceSkeleton)
	, Skeleton(InSkeleton)
{
}

FReferenceSkeletonModifier::~FReferenceSkeletonModifier()
{
	// Publishes the added bones; until this runs, readers of the final arrays see the old
	// skeleton.
	RefSkeleton.RebuildRefSkeleton();
}

void FReferenceSkeletonModifier::Add(const FMeshBoneInfo& BoneInfo, const FTransform& BonePose, const bool bAllowMultipleRoots)
{
	(void)Skeleton;
	// The bone's index is its position in the array, so it is taken before the append.
	const int32 NewIndex = RefSkeleton.RawRefBoneInfo.Num();
	checkf(!BoneInfo.Name.IsNone(), TEXT("FReferenceSkeletonModifier::Add: a bone needs a name"));
	checkf(!RefSkeleton.RawNameToIndexMap.Contains(BoneInfo.Name), TEXT("FReferenceSkeletonModifier::Add: duplicate bone %s"), *BoneInfo.Name.ToString());
	const bool bIsRoot = BoneInfo.ParentIndex == INDEX_NONE;
	// The third bone (NewIndex 2) may name parent 0 or 1, but not 2 or above. Parents thus precede
	// children, which keeps parent chains free of cycles. A second root needs bAllowMultipleRoots
	// or a skeleton that permits several.
	checkf(bIsRoot ? (NewIndex == 0 || bAllowMultipleRoots || !RefSkeleton.bOnlyOneRootAllowed) : (BoneInfo.ParentIndex >= 0 && BoneInfo.ParentIndex < NewIndex),
		TEXT("FReferenceSkeletonModifier::Add: bone %s needs a parent added before it"), *BoneInfo.Name.ToString());
	RefSkeleton.RawRefBoneInfo.Add(BoneInfo);
	FTransform Pose = BonePose;
	// Composing transforms relies on unit quaternions, so the rotation is normalized in a local
	// copy.
	Pose.NormalizeRotation();
	RefSkeleton.RawRefBonePose.Add(Pose);
	RefSkeleton.RawNameToIndexMap.Add(BoneInfo.Name, NewIndex);
}

USkeleton::USkeleton(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}
