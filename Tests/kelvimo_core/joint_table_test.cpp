// Copyright kelvimo. All Rights Reserved.

// The joint table against the capture stream's table as it is published for senders (joint, parent
// joint, humanoid bone), written out here by hand, and its look-ups by name.

#include "kelvimo_joints.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	struct FPublishedJoint
	{
		const char* name;
		const char* parent;
		const char* humanoid_bone;
	};

	const FPublishedJoint published[] = {
		{"pelvis", "", "Hips"},
		{"l_hip", "pelvis", "LeftUpperLeg"},
		{"r_hip", "pelvis", "RightUpperLeg"},
		{"spine1", "pelvis", "Spine"},
		{"l_knee", "l_hip", "LeftLowerLeg"},
		{"r_knee", "r_hip", "RightLowerLeg"},
		{"spine2", "spine1", "Chest"},
		{"l_ankle", "l_knee", "LeftFoot"},
		{"r_ankle", "r_knee", "RightFoot"},
		{"spine3", "spine2", "UpperChest"},
		{"l_foot", "l_ankle", "LeftToes"},
		{"r_foot", "r_ankle", "RightToes"},
		{"neck", "spine3", "Neck"},
		{"l_collar", "spine3", "LeftShoulder"},
		{"r_collar", "spine3", "RightShoulder"},
		{"head", "neck", "Head"},
		{"l_shoulder", "l_collar", "LeftUpperArm"},
		{"r_shoulder", "r_collar", "RightUpperArm"},
		{"l_elbow", "l_shoulder", "LeftLowerArm"},
		{"r_elbow", "r_shoulder", "RightLowerArm"},
		{"l_wrist", "l_elbow", "LeftHand"},
		{"r_wrist", "r_elbow", "RightHand"},
		{"l_hand", "l_wrist", "LeftMiddleProximal"},
		{"r_hand", "r_wrist", "RightMiddleProximal"},
	};
} // namespace

TEST(JointTable, IsThePublishedTableInItsOrder)
{
	ASSERT_EQ(kelvimo_joints::joint_count, 24);
	ASSERT_EQ(std::size(published), kelvimo_joints::joints.size());
	for (int32_t Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
	{
		const kelvimo_joints::FJoint& Actual = kelvimo_joints::joints[Joint];
		const FPublishedJoint& Expected = published[Joint];
		SCOPED_TRACE(Expected.name);
		EXPECT_EQ(std::string(Actual.name), Expected.name);
		EXPECT_EQ(std::string(Actual.humanoid_bone), Expected.humanoid_bone);
		const std::string Parent = Actual.parent == kelvimo_joints::none ? "" : kelvimo_joints::joints[Actual.parent].name;
		EXPECT_EQ(Parent, Expected.parent);
	}
}

TEST(JointTable, FindsNamesExactlyAndNothingElse)
{
	struct FRow
	{
		const char* name;
		int32_t joint;
		int32_t humanoid_joint;
	};
	const FRow Rows[] = {
		{"pelvis", 0, kelvimo_joints::none},
		{"r_hand", 23, kelvimo_joints::none},
		{"Hips", kelvimo_joints::none, 0},
		{"RightMiddleProximal", kelvimo_joints::none, 23},
		{"LeftUpperArm", kelvimo_joints::none, 16},
		// Case, a prefix, a longer name and the empty name find nothing.
		{"Pelvis", kelvimo_joints::none, kelvimo_joints::none},
		{"hips", kelvimo_joints::none, kelvimo_joints::none},
		{"l_han", kelvimo_joints::none, kelvimo_joints::none},
		{"LeftUpperArmX", kelvimo_joints::none, kelvimo_joints::none},
		{"", kelvimo_joints::none, kelvimo_joints::none},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		EXPECT_EQ(kelvimo_joints::find_joint(Row.name), Row.joint);
		EXPECT_EQ(kelvimo_joints::find_humanoid_bone(Row.name), Row.humanoid_joint);
	}
	// Usable while compiling, as the code that names joints in constants relies on.
	static_assert(kelvimo_joints::find_joint("l_elbow") == 18);
	static_assert(kelvimo_joints::find_humanoid_bone("UpperChest") == 9);
}
