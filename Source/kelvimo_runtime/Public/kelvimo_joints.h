// Copyright kelvimo. All Rights Reserved.

#pragma once

#include <array>
#include <cstdint>

namespace kelvimo_joints_private
{
	struct FJointRow
	{
		const char* name;
		const char* parent;
		const char* humanoid_bone;
	};

	// Written with parents by name so that a reader can check it against the body; their places are
	// worked out below. UpperChest and the middle fingers' first bones are optional in a humanoid: a
	// sender without them leaves spine3 and the hands at the T-pose.
	inline constexpr FJointRow rows[] = {
		{"pelvis", nullptr, "Hips"},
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

	constexpr bool same_text(const char* A, const char* B)
	{
		while (*A != '\0' && *A == *B)
		{
			++A;
			++B;
		}
		return *A == *B;
	}
} // namespace kelvimo_joints_private

/**
 * The 24 joints of the capture stream, in the order of the SMPL body model: each joint's name, its
 * parent and the Unity humanoid bone a VMC sender sends for it. This is the one list of the joints:
 * kelvimo_bones, the decoder, the pose node, the tools and the tests all read it. Plain C++ without
 * engine types, all of it known while compiling.
 */
namespace kelvimo_joints
{
	/** Marks no joint: the parent of the root, or a name the table does not hold. */
	constexpr int32_t none = -1;

	/** How many joints there are. */
	constexpr int32_t joint_count = int32_t(sizeof(kelvimo_joints_private::rows) / sizeof(kelvimo_joints_private::rows[0]));

	struct FJoint
	{
		/** The joint's name, as kelvimo_bones and the Live Link subject give it ("l_hip"). */
		const char* name = nullptr;
		/** The place of the joint's parent, always before the joint; none for the root (pelvis). */
		int32_t parent = none;
		/** The Unity humanoid bone a VMC sender sends for the joint ("LeftUpperLeg"). */
		const char* humanoid_bone = nullptr;
	};

	/** The place of the joint of this name (exact, case-sensitive), or none. */
	constexpr int32_t find_joint(const char* Name)
	{
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			if (kelvimo_joints_private::same_text(kelvimo_joints_private::rows[Joint].name, Name))
			{
				return Joint;
			}
		}
		return none;
	}

	/** The place of the joint a Unity humanoid bone of this name (exact, case-sensitive) is read into, or none. */
	constexpr int32_t find_humanoid_bone(const char* Name)
	{
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			if (kelvimo_joints_private::same_text(kelvimo_joints_private::rows[Joint].humanoid_bone, Name))
			{
				return Joint;
			}
		}
		return none;
	}
} // namespace kelvimo_joints

namespace kelvimo_joints_private
{
	using FJointList = std::array<kelvimo_joints::FJoint, kelvimo_joints::joint_count>;

	constexpr FJointList make_joints()
	{
		FJointList Joints{};
		for (int32_t Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
		{
			const FJointRow& Row = rows[Joint];
			Joints[Joint] = kelvimo_joints::FJoint{Row.name, Row.parent == nullptr ? kelvimo_joints::none : kelvimo_joints::find_joint(Row.parent), Row.humanoid_bone};
		}
		return Joints;
	}

	// The root first and alone; every other joint's parent in the table and before it; no name twice.
	constexpr bool is_well_formed(const FJointList& Joints)
	{
		for (int32_t Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
		{
			const int32_t Parent = Joints[Joint].parent;
			const bool bParentInPlace = Joint == 0 ? Parent == kelvimo_joints::none : Parent >= 0 && Parent < Joint;
			if (!bParentInPlace || kelvimo_joints::find_joint(Joints[Joint].name) != Joint || kelvimo_joints::find_humanoid_bone(Joints[Joint].humanoid_bone) != Joint)
			{
				return false;
			}
		}
		return true;
	}
} // namespace kelvimo_joints_private

namespace kelvimo_joints
{
	/** The joints in their order: pelvis first, every parent before its children. */
	inline constexpr kelvimo_joints_private::FJointList joints = kelvimo_joints_private::make_joints();

	static_assert(joint_count > 0 && kelvimo_joints_private::is_well_formed(joints), "the joint table needs the root first and alone, parents before their children and no name twice");
} // namespace kelvimo_joints
