// What feeds a blueprint's pose node, as the file's "input_pose" says: nothing (the node then gets the
// skeleton's reference pose), a model file's reference pose (bones matched by name), or the T-pose
// that `tpose` straightens the skeleton to. The node takes the pose it receives as the character's
// T-pose, so an A-posed character is fed one.

#pragma once

#include "CoreMinimal.h"
#include "kelvimo_joints.h"

#include <array>
#include <string>

class USkeleton;

namespace HeadlessEditor
{
	struct FInputPose
	{
		// False when nothing feeds the node: it gets the reference pose.
		bool bGiven = false;
		// Per bone of the skeleton, its local (parent-relative) transform in the pose.
		TArray<FTransform> Local;
		// What the pose is, for the user ("the reference pose of ue5_tpose.glb (47 of 47 bones by name)").
		std::string Description;
	};

	// InputPose as the blueprint file gives it (empty, "tpose" or a model file's path). JointBones: per
	// joint, the bone the node drives, or empty; the straightening turns those bones' chains. False with
	// OutError one sentence naming the file when a model file cannot be read or shares no bone name with
	// the skeleton.
	bool MakeInputPose(const std::string& InputPose, const USkeleton& Skeleton, const std::array<std::string, kelvimo_joints::joint_count>& JointBones,
		FInputPose& OutPose, std::string& OutError);
}
