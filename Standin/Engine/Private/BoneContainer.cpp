/*
 * Builds and queries the tables that relate skeleton, mesh and compact pose bones. The builder
 * includes every bone in skeleton order, so the three numberings agree. A name is looked up in the
 * reference skeleton, and the resulting index goes through MeshToCompact, with INDEX_NONE for no
 * match.
 */
#include "BoneContainer.h"

#include "Animation/Skeleton.h"
#include "standin/bone_containers.h"

bool FBoneContainer::IsValid() const
{
	// RefSkeleton is a raw pointer into the skeleton asset and does not turn null when the asset
	// dies, so the weak AssetSkeleton has to vouch for it.
	return AssetSkeleton.IsValid() && RefSkeleton != nullptr && BoneIndicesArray.Num() > 0;
}

USkeleton* FBoneContainer::GetSkeletonAsset(bool bEvenIfUnreachable) const
{
	return bEvenIfUnreachable ? AssetSkeleton.GetEvenIfUnreachable() : AssetSkeleton.Get();
}

int32 FBoneContainer::GetPoseBoneIndexForBoneName(const FName& BoneName) const
{
	check(RefSkeleton != nullptr);
	return RefSkeleton->FindBoneIndex(BoneName);
}

FCompactPoseBoneIndex FBoneContainer::MakeCompactPoseIndex(const FMeshPoseBoneIndex& MeshIndex) const
{
	return FCompactPoseBoneIndex(MeshToCompact.IsValidIndex(MeshIndex.GetInt()) ? MeshToCompact[MeshIndex.GetInt()] : INDEX_NONE);
}

FCompactPoseBoneIndex FBoneContainer::GetCompactPoseIndexFromSkeletonIndex(const int32 SkeletonIndex) const
{
	// Without meshes the skeleton's bone order is the mesh's.
	return MakeCompactPoseIndex(FMeshPoseBoneIndex(SkeletonIndex));
}

namespace standin
{
	struct FBoneContainerAccess
	{
		static FBoneContainer Make(USkeleton& Skeleton)
		{
			FBoneContainer Container;
			const FReferenceSkeleton& Reference = Skeleton.GetReferenceSkeleton();
			const int32 NumBones = Reference.GetNum();
			// Indices are narrowed to FBoneIndexType below; at the limit of 65535 bones the
			// highest index is 65534.
			checkf(NumBones <= 0xFFFF, TEXT("a skeleton of %d bones does not fit FBoneIndexType"), NumBones);
			Container.AssetSkeleton = &Skeleton;
			Container.RefSkeleton = &Reference;
			Container.BoneSwitchArray.Init(true, NumBones);
			for (int32 Index = 0; Index < NumBones; ++Index)
			{
				Container.BoneIndicesArray.Add(static_cast<FBoneIndexType>(Index));
				Container.MeshToCompact.Add(Index);
				// Parent indices need no remapping because the numbering is the same, and a root
				// keeps INDEX_NONE.
				Container.CompactPoseParentBones.Add(FCompactPoseBoneIndex(Reference.GetParentIndex(Index)));
				// The pose is copied, so bones added to the skeleton later do not appear until a
				// new container is made.
				Container.CompactPoseRefPoseBones.Add(Reference.GetRefBonePose()[Index]);
			}
			return Container;
		}
	};

	FBoneContainer make_full_bone_container(USkeleton& Skeleton)
	{
		return FBoneContainerAccess::Make(Skeleton);
	}
}
