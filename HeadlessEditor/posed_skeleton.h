// A skeleton in one pose, as the pictures and glTF files of the headless editor show it. Plain
// numbers in the engine's frame, so drawing and writing files need no engine.

#pragma once

#include "kelvimo_math.h"

#include <string>
#include <vector>

namespace HeadlessEditor
{
	using kelvimo_math::FPoseQuat;
	using kelvimo_math::FPoseVector;
	using kelvimo_math::FRigidTransform;

	struct FPosedBone
	{
		std::string Name;
		// Index of the parent in the bone list, or -1 for the root; parents come before children.
		int ParentIndex = -1;
		// The bone's component-space transform (relative to the skeleton's root space, not its parent),
		// in the engine's frame: X forward, Y right, Z up (left-handed), in centimetres.
		FRigidTransform Transform;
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
