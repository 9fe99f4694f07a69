/*
 * Checks a posed skeleton before use and reads bone rotations out of it. FindPoseProblem walks the
 * bones in order and returns the first problem as a sentence, or an empty string when there is
 * none.
 */
#include "posed_skeleton.h"

#include <set>

namespace HeadlessEditor
{
	namespace
	{
		// A zero quaternion is no rotation at all; normalising it would make NaN later.
		bool IsUsableRotation(const FPoseQuat& Rotation)
		{
			FPoseQuat Unit;
			return kelvimo_math::normalize(Rotation, Unit);
		}
	}

	std::string FindPoseProblem(const FPosedSkeleton& Pose)
	{
		if (Pose.Bones.empty())
		{
			return "the pose has no bones";
		}
		std::set<std::string> Names;
		for (std::size_t Index = 0; Index < Pose.Bones.size(); ++Index)
		{
			const FPosedBone& Bone = Pose.Bones[Index];
			const std::string Name = "bone \"" + Bone.Name + "\"";
			// A parent must have a smaller index, so bone 0 can only have -1 and no cycle can
			// form: bone 3 may name 0 to 2, not 3.
			if (Bone.ParentIndex >= static_cast<int>(Index) || Bone.ParentIndex < -1)
			{
				return Name + " has no parent before it in the bone list";
			}
			if (!Names.insert(Bone.Name).second)
			{
				return "two bones are named \"" + Bone.Name + "\"";
			}
			if (Bone.ParentIndex == -1 && Index != 0)
			{
				return Name + " is a second root; a skeleton has one";
			}
			if (!kelvimo_math::is_finite(Bone.Transform.translation))
			{
				return Name + " has a position that is not a number";
			}
			if (Pose.bHasRotations && !IsUsableRotation(Bone.Transform.rotation))
			{
				return Name + " has a rotation that is not a usable quaternion";
			}
		}
		return std::string();
	}

	FPoseQuat GetBoneRotation(const FPosedSkeleton& Pose, int BoneIndex)
	{
		if (!Pose.bHasRotations)
		{
			return FPoseQuat{};
		}
		// BoneIndex must be a valid index into Bones; it is not checked here.
		return kelvimo_math::normalized_or_identity(Pose.Bones[BoneIndex].Transform.rotation);
	}
}
