// Poses of the bones an animation evaluates: local (parent-relative) poses and component-space
// poses computed from them on demand.

#pragma once

#include "Animation/AnimTypes.h"
#include "BoneContainer.h"
#include "BoneIndices.h"
#include "CoreMinimal.h"

/** A new component-space transform for one bone, as skeletal controls produce them. */
struct FBoneTransform
{
	FCompactPoseBoneIndex BoneIndex;
	FTransform Transform;

	FBoneTransform()
		: BoneIndex(INDEX_NONE)
	{
	}

	FBoneTransform(FCompactPoseBoneIndex InBoneIndex, const FTransform& InTransform)
		: BoneIndex(InBoneIndex)
		, Transform(InTransform)
	{
	}
};

/** Orders bone transforms parents first, as LocalBlendCSBoneTransforms needs them. */
struct FCompareBoneTransformIndex
{
	bool operator()(const FBoneTransform& A, const FBoneTransform& B) const
	{
		return A.BoneIndex < B.BoneIndex;
	}
};

/** One local (parent-relative) transform per bone of a bone container, in compact order. */
struct ENGINE_API FCompactPose
{
	/** Sizes the pose for the container's bones (their values are not set). */
	void SetBoneContainer(const FBoneContainer* InBoneContainer);

	const FBoneContainer& GetBoneContainer() const
	{
		check(BoneContainer != nullptr);
		return *BoneContainer;
	}

	bool IsValid() const
	{
		return BoneContainer != nullptr && BoneContainer->IsValid();
	}

	/** Every bone to its reference transform. */
	void ResetToRefPose();

	int32 GetNumBones() const
	{
		return Bones.Num();
	}

	bool IsValidIndex(const FCompactPoseBoneIndex& BoneIndex) const
	{
		return Bones.IsValidIndex(BoneIndex.GetInt());
	}

	FCompactPoseBoneIndex GetParentBoneIndex(const FCompactPoseBoneIndex& BoneIndex) const
	{
		return GetBoneContainer().GetParentBoneIndex(BoneIndex);
	}

	FTransform& operator[](FCompactPoseBoneIndex BoneIndex)
	{
		return Bones[BoneIndex.GetInt()];
	}

	const FTransform& operator[](FCompactPoseBoneIndex BoneIndex) const
	{
		return Bones[BoneIndex.GetInt()];
	}

private:
	const FBoneContainer* BoneContainer = nullptr;
	TArray<FTransform> Bones;
};

/**
 * A pose whose bones are read and written in component space. The pose starts as local
 * transforms; a bone's component-space transform, Local * ParentComponentSpace, is computed the
 * first time it is asked for and then kept in place of the local one (GetPose() therefore holds a
 * mix of both once component-space transforms have been read or set).
 */
template <class PoseType>
struct FCSPose
{
	/** The reference pose of the container's bones. */
	void InitPose(const FBoneContainer* InBoneContainer)
	{
		Pose.SetBoneContainer(InBoneContainer);
		Pose.ResetToRefPose();
		ResetFlags();
	}

	/** Starts from these local transforms. */
	void InitPose(const PoseType& SrcPose)
	{
		Pose = SrcPose;
		ResetFlags();
	}

	const PoseType& GetPose() const
	{
		return Pose;
	}

	/** The bone's component-space transform, computed from the local pose on first use. */
	const FTransform& GetComponentSpaceTransform(FCompactPoseBoneIndex BoneIndex)
	{
		check(Pose.IsValidIndex(BoneIndex));
		if (!ComponentSpaceFlags[BoneIndex.GetInt()])
		{
			CalculateComponentSpaceTransform(BoneIndex);
		}
		return Pose[BoneIndex];
	}

	/** Sets one bone's component-space transform; bones below it already in component space stay where they are. */
	void SetComponentSpaceTransform(FCompactPoseBoneIndex BoneIndex, const FTransform& NewTransform)
	{
		check(Pose.IsValidIndex(BoneIndex));
		Pose[BoneIndex] = NewTransform;
		ComponentSpaceFlags[BoneIndex.GetInt()] = 1;
	}

	/** Computes the bone's component-space transform (and its parents', as needed). */
	void CalculateComponentSpaceTransform(FCompactPoseBoneIndex BoneIndex)
	{
		check(!ComponentSpaceFlags[BoneIndex.GetInt()]);
		const FCompactPoseBoneIndex Parent = Pose.GetParentBoneIndex(BoneIndex);
		if (Parent.IsValid())
		{
			if (!ComponentSpaceFlags[Parent.GetInt()])
			{
				CalculateComponentSpaceTransform(Parent);
			}
			Pose[BoneIndex] = Pose[BoneIndex] * Pose[Parent];
		}
		ComponentSpaceFlags[BoneIndex.GetInt()] = 1;
	}

	/**
	 * Sets these component-space transforms, parents first; bones below them that are not in the
	 * list keep their local transforms, so they move with their parents.
	 */
	void SafeSetCSBoneTransforms(const TArray<FBoneTransform>& BoneTransforms)
	{
		if (BoneTransforms.Num() == 0)
		{
			return;
		}
		const int32 NumBones = Pose.GetNumBones();
		TArray<uint8>& Listed = ScratchListed;
		Listed.Init(0, NumBones);
		for (const FBoneTransform& BoneTransform : BoneTransforms)
		{
			Listed[BoneTransform.BoneIndex.GetInt()] = 1;
		}
		// Below a listed bone, a bone already in component space goes back to local space while its
		// parent still holds its old transform: children first, so each sees its parent unchanged.
		const int32 FirstListed = BoneTransforms[0].BoneIndex.GetInt();
		TArray<uint8>& Below = ScratchBelow;
		Below.Init(0, NumBones);
		for (int32 Index = FirstListed + 1; Index < NumBones; ++Index)
		{
			const FCompactPoseBoneIndex Parent = Pose.GetParentBoneIndex(FCompactPoseBoneIndex(Index));
			Below[Index] = Parent.IsValid() && (Listed[Parent.GetInt()] || Below[Parent.GetInt()]) ? 1 : 0;
		}
		for (int32 Index = NumBones - 1; Index > FirstListed; --Index)
		{
			if (Below[Index] && !Listed[Index] && ComponentSpaceFlags[Index])
			{
				const FCompactPoseBoneIndex Bone(Index);
				const FTransform& ParentTransform = GetComponentSpaceTransform(Pose.GetParentBoneIndex(Bone));
				Pose[Bone] = Pose[Bone].GetRelativeTransform(ParentTransform);
				ComponentSpaceFlags[Index] = 0;
			}
		}
		for (const FBoneTransform& BoneTransform : BoneTransforms)
		{
			SetComponentSpaceTransform(BoneTransform.BoneIndex, BoneTransform.Transform);
		}
	}

	/**
	 * Blends these component-space transforms into the pose with the weight Alpha. The list must be
	 * sorted parents first (asserted). Nothing happens at a weight that is not relevant; at full
	 * weight the transforms are set as they are and bones below them that are not in the list
	 * follow their parents. In between, each bone's local transform is blended towards the one
	 * that puts it at its target under its parent's (already blended) transform.
	 */
	void LocalBlendCSBoneTransforms(const TArray<FBoneTransform>& BoneTransforms, float Alpha)
	{
		if (!FAnimWeight::IsRelevant(Alpha) || BoneTransforms.Num() == 0)
		{
			return;
		}
		for (int32 Index = 1; Index < BoneTransforms.Num(); ++Index)
		{
			checkf(BoneTransforms[Index - 1].BoneIndex <= BoneTransforms[Index].BoneIndex,
				TEXT("LocalBlendCSBoneTransforms: bone transforms must be sorted parents first (index %d comes after %d)"),
				BoneTransforms[Index].BoneIndex.GetInt(), BoneTransforms[Index - 1].BoneIndex.GetInt());
		}
		if (FAnimWeight::IsFullWeight(Alpha))
		{
			SafeSetCSBoneTransforms(BoneTransforms);
			return;
		}
		TArray<FBoneTransform> One;
		One.SetNum(1);
		for (const FBoneTransform& Target : BoneTransforms)
		{
			const FCompactPoseBoneIndex Parent = Pose.GetParentBoneIndex(Target.BoneIndex);
			const FTransform ParentTransform = Parent.IsValid() ? GetComponentSpaceTransform(Parent) : FTransform::Identity;
			const FTransform CurrentLocal = GetComponentSpaceTransform(Target.BoneIndex).GetRelativeTransform(ParentTransform);
			const FTransform TargetLocal = Target.Transform.GetRelativeTransform(ParentTransform);
			One[0] = FBoneTransform(Target.BoneIndex, BlendLocal(CurrentLocal, TargetLocal, Alpha) * ParentTransform);
			SafeSetCSBoneTransforms(One);
		}
	}

private:
	void ResetFlags()
	{
		ComponentSpaceFlags.Init(0, Pose.GetNumBones());
		// The root's local transform is its component-space transform.
		if (ComponentSpaceFlags.Num() > 0)
		{
			ComponentSpaceFlags[0] = 1;
		}
	}

	// Translation and scale linearly, rotation along the shorter arc, renormalised.
	static FTransform BlendLocal(const FTransform& A, const FTransform& B, float Alpha)
	{
		const FQuat QA = A.GetRotation();
		FQuat QB = B.GetRotation();
		const double Dot = QA.X * QB.X + QA.Y * QB.Y + QA.Z * QB.Z + QA.W * QB.W;
		const double Sign = Dot < 0.0 ? -1.0 : 1.0;
		FQuat Rotation(QA.X + (Sign * QB.X - QA.X) * Alpha, QA.Y + (Sign * QB.Y - QA.Y) * Alpha,
			QA.Z + (Sign * QB.Z - QA.Z) * Alpha, QA.W + (Sign * QB.W - QA.W) * Alpha);
		Rotation.Normalize();
		return FTransform(Rotation, FMath::Lerp(A.GetTranslation(), B.GetTranslation(), (double)Alpha),
			FMath::Lerp(A.GetScale3D(), B.GetScale3D(), (double)Alpha));
	}

	PoseType Pose;
	TArray<uint8> ComponentSpaceFlags;
	TArray<uint8> ScratchListed;
	TArray<uint8> ScratchBelow;
};
