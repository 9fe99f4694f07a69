// The T-pose a capture stream's rotations are relative to, made from a skeleton's rest pose: per
// mapped chain, spine and neck straight up, collar bones and arms level to the body's side, legs
// straight down. Used for a character (`tpose`, and a blueprint whose node is fed "tpose") and for a
// clip (`stream play` sends a capture's rotations relative to the T-pose its rest pose straightens to).
// Plain numbers, no engine.

#pragma once

#include "kelvimo_joints.h"
#include "kelvimo_math.h"

#include <array>
#include <string>
#include <vector>

namespace HeadlessEditor
{
	using kelvimo_math::FPoseQuat;
	using kelvimo_math::FPoseVector;
	using kelvimo_math::FRigidTransform;

	// How a joint's bone stands in the T-pose.
	enum class ETPoseAim
	{
		// As it stands in the rest pose relative to its parent: the pelvis, the head, hands and feet.
		Keep,
		Up,
		Down,
		// Level, towards the body's side the joint is on.
		Side,
	};

	// The aim of each joint, in the joint table's order. A joint that aims is measured from its own
	// place to the first of its chain's next joints that has one (the spine's first joint towards the
	// second, or the third, or the neck).
	ETPoseAim TPoseAim(int Joint);
	const std::vector<int>& TPoseTowards(int Joint);

	// The places of the joints (of those the skeleton or clip has), in one frame.
	struct FJointPlaces
	{
		std::array<FPoseVector, kelvimo_joints::joint_count> Place{};
		std::array<bool, kelvimo_joints::joint_count> bHas{};
	};

	// Per joint, the turn that takes its rest direction onto its T-pose direction, in the places'
	// frame; the identity, and bTurned false, for a joint that keeps its rest turn, or that lacks
	// what its direction is measured by.
	struct FJointTurns
	{
		std::array<FPoseQuat, kelvimo_joints::joint_count> Turn{};
		std::array<bool, kelvimo_joints::joint_count> bTurned{};
	};

	// Up and Left are unit vectors of the places' frame: the body's up, and its left, level. Hands
	// (the wrist joints) are straightened towards the middle finger's first bone only when asked: a
	// character's hand keeps its turn relative to the forearm, which is how its rig was drawn; a
	// capture's hand is sent relative to a flat, level hand.
	FJointTurns TPoseTurns(const FJointPlaces& Rest, const FPoseVector& Up, const FPoseVector& Left, bool bStraightenHands);

	// A skeleton straightened into its T-pose. Facing is in quarter turns about +Z (kelvimo_facing).
	struct FStraightenedSkeleton
	{
		int Facing = 0;
		// Per bone, its component-space transform in the T-pose.
		std::vector<FRigidTransform> ComponentSpace;
		// Per joint: its bone (or -1), and how far that bone turned from the rest pose, in degrees.
		std::array<int, kelvimo_joints::joint_count> JointBones{};
		std::array<double, kelvimo_joints::joint_count> TurnedDegrees{};
	};

	// Straightens a skeleton given in the engine's frame (Z up): per bone its parent (-1 for a root,
	// parents first) and its rest-pose component-space transform; per joint the bone it drives (-1 for
	// none). The body's facing is read from the rest pose (kelvimo_facing::find_facing) and the arms
	// go level to its left and right. Every bone that is not straightened keeps its transform relative
	// to its parent; the root bones stay where they are.
	FStraightenedSkeleton StraightenSkeleton(const std::vector<int>& Parents, const std::vector<FRigidTransform>& Rest,
		const std::array<int, kelvimo_joints::joint_count>& JointBones);

	// The angle of a rotation, in degrees (0 to 180).
	double RotationDegrees(const FPoseQuat& Rotation);
}
