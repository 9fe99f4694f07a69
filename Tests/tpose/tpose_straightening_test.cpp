// Copyright kelvimo. All Rights Reserved.

// Straightening a rest pose into the T-pose: what each chain is turned to, what keeps its turn, and
// that nothing else changes. The skeletons are laid out here bone by bone, with directions worked
// out by hand; the expectations are read off the result's places, not its rotations' arithmetic.

#include "kelvimo_joints.h"
#include "tpose_straightening.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace
{
	using HeadlessEditor::FJointPlaces;
	using HeadlessEditor::FPoseQuat;
	using HeadlessEditor::FPoseVector;
	using HeadlessEditor::FRigidTransform;
	using kelvimo_math::rotate;

	constexpr double pi = 3.14159265358979323846;

	constexpr int joint(const char* Name)
	{
		return kelvimo_joints::find_joint(Name);
	}

	FPoseQuat about(const FPoseVector& Axis, double Degrees)
	{
		FPoseVector Unit;
		kelvimo_math::direction(Axis, Unit);
		const double Half = Degrees * pi / 360.0;
		return FPoseQuat{Unit.x * std::sin(Half), Unit.y * std::sin(Half), Unit.z * std::sin(Half), std::cos(Half)};
	}

	FPoseVector unit(const FPoseVector& V)
	{
		FPoseVector Unit;
		kelvimo_math::direction(V, Unit);
		return Unit;
	}

	double degrees_between(const FPoseVector& A, const FPoseVector& B)
	{
		return std::acos(std::fmax(-1.0, std::fmin(1.0, kelvimo_math::dot(unit(A), unit(B))))) * 180.0 / pi;
	}

	// A skeleton laid out by component-space places; each bone's orientation is along the bone to the
	// child named (bone-aligned axes, as a production rig has), or a turn of its own for a leaf.
	struct FSkeleton
	{
		std::vector<std::string> names;
		std::vector<int> parents;
		std::vector<FRigidTransform> rest;
		std::map<std::string, int> index;

		void add(const std::string& Name, const std::string& Parent, const FPoseVector& Place, const FPoseQuat& Rotation)
		{
			index[Name] = int(names.size());
			names.push_back(Name);
			parents.push_back(Parent.empty() ? -1 : index.at(Parent));
			rest.push_back(FRigidTransform{Place, Rotation});
		}

		const FPoseVector& place(const std::string& Name) const
		{
			return rest[std::size_t(index.at(Name))].translation;
		}
	};

	// X along the bone from From to To.
	FPoseQuat along(const FPoseVector& From, const FPoseVector& To)
	{
		return kelvimo_math::rotation_between(FPoseVector{1, 0, 0}, unit(To - From));
	}

	// An A-posed body facing +Y (its left at +X), centimetres: arms 45 degrees down, a bent elbow, a hand
	// bent at the wrist, a curved spine, legs apart; a twist bone and a finger no joint drives.
	FSkeleton a_posed_facing_plus_y()
	{
		// Laid out facing +X (left at -Y), then turned a quarter about +Z: (x, y) -> (-y, x).
		const auto T = [](double X, double Y, double Z) {
			return FPoseVector{-Y, X, Z};
		};
		struct FRow
		{
			const char* name;
			const char* parent;
			FPoseVector place;
			const char* towards;
		};
		const double D = std::sqrt(0.5);
		const std::vector<FRow> Rows = {
			{"root", "", T(0, 0, 0), nullptr},
			{"pelvis", "root", T(0, 0, 95), "spine_01"},
			{"spine_01", "pelvis", T(-2, 0, 105), "spine_02"},
			{"spine_02", "spine_01", T(-3, 0, 118), "spine_03"},
			{"spine_03", "spine_02", T(-1, 0, 131), "neck"},
			{"neck", "spine_03", T(2, 0, 148), "head"},
			{"head", "neck", T(3, 0, 158), nullptr},
			{"clavicle_l", "spine_03", T(2, -3, 142), "upperarm_l"},
			{"upperarm_l", "clavicle_l", T(-1, -16, 145), "lowerarm_l"},
			{"lowerarm_l", "upperarm_l", T(-1, -16 - 28 * D, 145 - 28 * D), "hand_l"},
			{"twist_l", "lowerarm_l", T(2, -16 - 40 * D, 145 - 40 * D), nullptr},
			{"hand_l", "lowerarm_l", T(5, -16 - 53 * D, 145 - 53 * D), "finger_l"},
			{"finger_l", "hand_l", T(9, -16 - 58 * D, 145 - 62 * D), nullptr},
			{"clavicle_r", "spine_03", T(2, 3, 142), "upperarm_r"},
			{"upperarm_r", "clavicle_r", T(-1, 16, 145), "lowerarm_r"},
			{"lowerarm_r", "upperarm_r", T(-1, 16 + 28 * D, 145 - 28 * D), "hand_r"},
			{"hand_r", "lowerarm_r", T(-1, 16 + 54 * D, 145 - 54 * D), nullptr},
			{"thigh_l", "pelvis", T(0, -9, 92), "calf_l"},
			{"calf_l", "thigh_l", T(2, -13, 50), "foot_l"},
			{"foot_l", "calf_l", T(-1, -16, 8), "ball_l"},
			{"ball_l", "foot_l", T(12, -17, 1), nullptr},
			{"thigh_r", "pelvis", T(0, 9, 92), "calf_r"},
			{"calf_r", "thigh_r", T(2, 13, 50), "foot_r"},
			{"foot_r", "calf_r", T(-1, 16, 8), nullptr},
		};
		std::map<std::string, FPoseVector> Places;
		for (const FRow& Row : Rows)
		{
			Places[Row.name] = Row.place;
		}
		FSkeleton Skeleton;
		int Leaf = 0;
		for (const FRow& Row : Rows)
		{
			const FPoseQuat Rotation = Row.towards != nullptr ? along(Row.place, Places.at(Row.towards)) : about(FPoseVector{1, 2, 3}, 20.0 + 15.0 * Leaf++);
			Skeleton.add(Row.name, Row.parent, Row.place, Rotation);
		}
		return Skeleton;
	}

	std::array<int, kelvimo_joints::joint_count> joint_bones(const FSkeleton& Skeleton, const std::map<std::string, std::string>& Map)
	{
		std::array<int, kelvimo_joints::joint_count> Bones;
		Bones.fill(-1);
		for (const auto& [Joint, Bone] : Map)
		{
			Bones[std::size_t(joint(Joint.c_str()))] = Skeleton.index.at(Bone);
		}
		return Bones;
	}

	const std::map<std::string, std::string> body_map = {
		{"pelvis", "pelvis"},
		{"spine1", "spine_01"},
		{"spine2", "spine_02"},
		{"spine3", "spine_03"},
		{"neck", "neck"},
		{"head", "head"},
		{"l_collar", "clavicle_l"},
		{"l_shoulder", "upperarm_l"},
		{"l_elbow", "lowerarm_l"},
		{"l_wrist", "hand_l"},
		{"l_hand", "finger_l"},
		{"r_collar", "clavicle_r"},
		{"r_shoulder", "upperarm_r"},
		{"r_elbow", "lowerarm_r"},
		{"r_wrist", "hand_r"},
		{"l_hip", "thigh_l"},
		{"l_knee", "calf_l"},
		{"l_ankle", "foot_l"},
		{"l_foot", "ball_l"},
		{"r_hip", "thigh_r"},
		{"r_knee", "calf_r"},
		{"r_ankle", "foot_r"},
	};

	TEST(TPoseStraightening, ChainsStandUpLevelAndDownForTheWayTheBodyFaces)
	{
		const FSkeleton Skeleton = a_posed_facing_plus_y();
		const HeadlessEditor::FStraightenedSkeleton Straight = HeadlessEditor::StraightenSkeleton(Skeleton.parents, Skeleton.rest, joint_bones(Skeleton, body_map));
		EXPECT_EQ(Straight.Facing, 1);

		const auto Place = [&](const char* Bone) {
			return Straight.ComponentSpace[std::size_t(Skeleton.index.at(Bone))].translation;
		};
		const FPoseVector Up{0, 0, 1};
		const FPoseVector Down{0, 0, -1};
		// Facing +Y, the body's left is +X.
		const FPoseVector Left{1, 0, 0};
		const FPoseVector Right{-1, 0, 0};
		struct FSegment
		{
			const char* from;
			const char* to;
			FPoseVector direction;
		};
		const std::vector<FSegment> Segments = {
			{"spine_01", "spine_02", Up},
			{"spine_02", "spine_03", Up},
			{"spine_03", "neck", Up},
			{"neck", "head", Up},
			{"clavicle_l", "upperarm_l", Left},
			{"upperarm_l", "lowerarm_l", Left},
			{"lowerarm_l", "hand_l", Left},
			{"clavicle_r", "upperarm_r", Right},
			{"upperarm_r", "lowerarm_r", Right},
			{"lowerarm_r", "hand_r", Right},
			{"thigh_l", "calf_l", Down},
			{"calf_l", "foot_l", Down},
			{"thigh_r", "calf_r", Down},
			{"calf_r", "foot_r", Down},
		};
		for (const FSegment& Segment : Segments)
		{
			SCOPED_TRACE(std::string(Segment.from) + " to " + Segment.to);
			EXPECT_LT(degrees_between(Place(Segment.to) - Place(Segment.from), Segment.direction), 1e-9);
		}
	}

	// Hands and feet keep their turn relative to the forearm and the shin, the head to the neck; bones
	// no joint drives keep theirs to their parent; the pelvis and the root stay put. Every bone keeps
	// its length.
	TEST(TPoseStraightening, WhatIsNotStraightenedKeepsItsTurnToItsParentAndEveryBoneItsLength)
	{
		const FSkeleton Skeleton = a_posed_facing_plus_y();
		const HeadlessEditor::FStraightenedSkeleton Straight = HeadlessEditor::StraightenSkeleton(Skeleton.parents, Skeleton.rest, joint_bones(Skeleton, body_map));
		for (const char* Bone : {"hand_l", "finger_l", "twist_l", "hand_r", "foot_l", "ball_l", "foot_r", "head"})
		{
			SCOPED_TRACE(Bone);
			const std::size_t Index = std::size_t(Skeleton.index.at(Bone));
			const std::size_t Parent = std::size_t(Skeleton.parents[Index]);
			const FRigidTransform Before = kelvimo_math::relative_to(Skeleton.rest[Parent], Skeleton.rest[Index]);
			const FRigidTransform After = kelvimo_math::relative_to(Straight.ComponentSpace[Parent], Straight.ComponentSpace[Index]);
			EXPECT_NEAR(std::fabs(kelvimo_math::dot(Before.rotation, After.rotation)), 1.0, 1e-12);
			EXPECT_LT(kelvimo_math::length(Before.translation - After.translation), 1e-9);
		}
		for (const char* Bone : {"root", "pelvis"})
		{
			SCOPED_TRACE(Bone);
			const std::size_t Index = std::size_t(Skeleton.index.at(Bone));
			EXPECT_LT(kelvimo_math::length(Straight.ComponentSpace[Index].translation - Skeleton.rest[Index].translation), 1e-12);
			EXPECT_NEAR(std::fabs(kelvimo_math::dot(Straight.ComponentSpace[Index].rotation, Skeleton.rest[Index].rotation)), 1.0, 1e-12);
		}
		for (std::size_t Bone = 1; Bone < Skeleton.names.size(); ++Bone)
		{
			SCOPED_TRACE(Skeleton.names[Bone]);
			const std::size_t Parent = std::size_t(Skeleton.parents[Bone]);
			EXPECT_NEAR(kelvimo_math::length(Straight.ComponentSpace[Bone].translation - Straight.ComponentSpace[Parent].translation),
				kelvimo_math::length(Skeleton.rest[Bone].translation - Skeleton.rest[Parent].translation), 1e-9);
		}
		// How far each bone turned: an upper arm 45 degrees below level, raised to it; the hand with it.
		EXPECT_NEAR(Straight.TurnedDegrees[std::size_t(joint("l_shoulder"))], 45.0, 1e-6);
		EXPECT_NEAR(Straight.TurnedDegrees[std::size_t(joint("pelvis"))], 0.0, 1e-9);
		EXPECT_GT(Straight.TurnedDegrees[std::size_t(joint("l_wrist"))], 30.0);
		EXPECT_EQ(Straight.JointBones[std::size_t(joint("r_hand"))], -1);
	}

	// The turns themselves, on places alone: each joint measured towards the next joint of its chain
	// that the places have and that stands apart from it.
	TEST(TPoseStraightening, EachJointIsMeasuredTowardsTheNextJointOfItsChainThatStandsApart)
	{
		const FPoseVector Up{0, 1, 0};
		const FPoseVector Left{1, 0, 0};
		struct FCase
		{
			const char* name;
			std::map<std::string, FPoseVector> places;
			const char* joint;
			bool straighten_hands;
			bool turned;
			FPoseVector rest_direction;
			FPoseVector t_pose_direction;
		};
		const std::vector<FCase> Cases = {
			{"an upper arm 45 degrees down, to its side", {{"l_shoulder", {10, 140, 0}}, {"l_elbow", {30, 120, 0}}}, "l_shoulder", false, true, {1, -1, 0}, Left},
			{"a right forearm, to the other side", {{"r_elbow", {-30, 120, 0}}, {"r_wrist", {-50, 100, 5}}}, "r_elbow", false, true, {-20, -20, 5}, {-1, 0, 0}},
			{"a thigh apart, straight down", {{"l_hip", {9, 92, 0}}, {"l_knee", {15, 50, 2}}}, "l_hip", false, true, {6, -42, 2}, {0, -1, 0}},
			{"the first spine joint, the second missing: towards the third", {{"spine1", {0, 100, 0}}, {"spine3", {0, 130, 10}}, {"neck", {0, 150, 0}}}, "spine1", false, true,
				{0, 30, 10}, Up},
			{"the second spine joint where the first is: towards the next apart", {{"spine1", {0, 100, 0}}, {"spine2", {0, 100, 0}}, {"spine3", {3, 120, 0}}}, "spine1",
				false, true, {3, 20, 0}, Up},
			{"a hand, kept for a character", {{"l_wrist", {60, 140, 0}}, {"l_hand", {70, 135, 0}}}, "l_wrist", false, false, {}, {}},
			{"a hand, levelled for a clip", {{"l_wrist", {60, 140, 0}}, {"l_hand", {70, 135, 0}}}, "l_wrist", true, true, {10, -5, 0}, Left},
			{"a forearm whose hand is missing", {{"l_elbow", {30, 120, 0}}}, "l_elbow", false, false, {}, {}},
			{"a foot keeps its turn", {{"l_ankle", {9, 8, 0}}, {"l_foot", {9, 1, 12}}}, "l_ankle", false, false, {}, {}},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.name);
			FJointPlaces Places;
			for (const auto& [Name, Place] : Case.places)
			{
				Places.Place[std::size_t(joint(Name.c_str()))] = Place;
				Places.bHas[std::size_t(joint(Name.c_str()))] = true;
			}
			const HeadlessEditor::FJointTurns Turns = HeadlessEditor::TPoseTurns(Places, Up, Left, Case.straighten_hands);
			const std::size_t Joint = std::size_t(joint(Case.joint));
			ASSERT_EQ(Turns.bTurned[Joint], Case.turned);
			if (Case.turned)
			{
				EXPECT_LT(degrees_between(rotate(Turns.Turn[Joint], unit(Case.rest_direction)), Case.t_pose_direction), 1e-9);
			}
			else
			{
				EXPECT_EQ(Turns.Turn[Joint].w, 1.0);
			}
		}
	}
} // namespace
