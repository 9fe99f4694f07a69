// A skeleton in one pose, as the pictures and glTF files of the headless editor show it. Plain
// numbers in the engine's frame, so drawing and writing files need no engine.

#pragma once

#include <string>
#include <vector>

namespace HeadlessEditor
{
	// The engine's frame: X forward, Y right, Z up (left-handed), in centimetres.
	struct FPoseVector
	{
		double X = 0.0;
		double Y = 0.0;
		double Z = 0.0;
	};

	// A rotation as a unit quaternion (x y z w) with the engine's composition order.
	struct FPoseQuat
	{
		double X = 0.0;
		double Y = 0.0;
		double Z = 0.0;
		double W = 1.0;
	};

	// A bone's component-space transform (relative to the skeleton's root space, not its parent).
	struct FPoseTransform
	{
		FPoseVector Position;
		FPoseQuat Rotation;
	};

	struct FPosedBone
	{
		std::string Name;
		// Index of the parent in the bone list, or -1 for the root; parents come before children.
		int ParentIndex = -1;
		FPoseTransform Transform;
	};

	struct FPosedSkeleton
	{
		std::vector<FPosedBone> Bones;
		// False when only positions are known: every rotation is then taken as none.
		bool bHasRotations = true;
	};

	// Empty when the pose can be drawn and written; otherwise one sentence saying what is wrong
	// (no bones, a parent out of order, two bones of one name, a position or rotation that is not a
	// number).
	std::string FindPoseProblem(const FPosedSkeleton& Pose);

	// The bone's rotation, or none when the pose has no rotations.
	FPoseQuat GetBoneRotation(const FPosedSkeleton& Pose, int BoneIndex);
}
