#include "posed_skeleton.h"

#include <cmath>
#include <set>

namespace HeadlessEditor
{
	namespace
	{
		bool IsFinite(const FPoseVector& Vector)
		{
			return std::isfinite(Vector.X) && std::isfinite(Vector.Y) && std::isfinite(Vector.Z);
		}

		bool IsUsableRotation(const FPoseQuat& Rotation)
		{
			if (!std::isfinite(Rotation.X) || !std::isfinite(Rotation.Y) || !std::isfinite(Rotation.Z) || !std::isfinite(Rotation.W))
			{
				return false;
			}
			// A zero quaternion is no rotation at all; normalising it would make NaN later.
			const double LengthSquared = Rotation.X * Rotation.X + Rotation.Y * Rotation.Y + Rotation.Z * Rotation.Z + Rotation.W * Rotation.W;
			return LengthSquared > 1e-12;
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
			if (!IsFinite(Bone.Transform.Position))
			{
				return Name + " has a position that is not a number";
			}
			if (Pose.bHasRotations && !IsUsableRotation(Bone.Transform.Rotation))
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
		const FPoseQuat& Rotation = Pose.Bones[BoneIndex].Transform.Rotation;
		const double Length = std::sqrt(Rotation.X * Rotation.X + Rotation.Y * Rotation.Y + Rotation.Z * Rotation.Z + Rotation.W * Rotation.W);
		return FPoseQuat{Rotation.X / Length, Rotation.Y / Length, Rotation.Z / Length, Rotation.W / Length};
	}
}
