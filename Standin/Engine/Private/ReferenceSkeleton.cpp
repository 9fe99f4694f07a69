#include "ReferenceSkeleton.h"

#include "Animation/Skeleton.h"
#include "standin/skeleton_building.h"

int32 FReferenceSkeleton::FindBoneIndex(const FName& BoneName) const
{
	if (BoneName.IsNone())
	{
		return INDEX_NONE;
	}
	const int32* Found = NameToIndexMap.Find(BoneName);
	return Found ? *Found : INDEX_NONE;
}

void FReferenceSkeletonModifier::Add(const FMeshBoneInfo& BoneInfo)
{
	(void)Skeleton;
	const int32 NewIndex = RefSkeleton.BoneInfo.Num();
	checkf(!BoneInfo.Name.IsNone(), TEXT("FReferenceSkeletonModifier::Add: a bone needs a name"));
	checkf(!RefSkeleton.NameToIndexMap.Contains(BoneInfo.Name), TEXT("FReferenceSkeletonModifier::Add: duplicate bone %s"), *BoneInfo.Name.ToString());
	checkf(NewIndex == 0 ? BoneInfo.ParentIndex == INDEX_NONE : (BoneInfo.ParentIndex >= 0 && BoneInfo.ParentIndex < NewIndex),
		TEXT("FReferenceSkeletonModifier::Add: bone %s needs a parent added before it"), *BoneInfo.Name.ToString());
	RefSkeleton.BoneInfo.Add(BoneInfo);
	RefSkeleton.NameToIndexMap.Add(BoneInfo.Name, NewIndex);
}

USkeleton::USkeleton(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

struct FSkeletonBonesAccess
{
	static FReferenceSkeleton& Of(USkeleton& Skeleton)
	{
		return Skeleton.ReferenceSkeleton;
	}
};

namespace standin
{
	void set_skeleton_bones(USkeleton& skeleton, const TArray<bone_spec>& bones)
	{
		FReferenceSkeleton& Reference = FSkeletonBonesAccess::Of(skeleton);
		Reference = FReferenceSkeleton();
		FReferenceSkeletonModifier Modifier(Reference, &skeleton);
		for (const bone_spec& Bone : bones)
		{
			Modifier.Add(FMeshBoneInfo(Bone.name, Bone.parent_index));
		}
	}
}
