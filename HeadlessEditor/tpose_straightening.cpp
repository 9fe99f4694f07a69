/*
 * Works out how far each joint must turn to stand in a T-pose, then applies those turns to a whole
 * skeleton. A fixed table gives each aiming joint its target direction and the joints its present
 * direction is measured towards. TPoseTurns reads that table against a set of joint places;
 * StraightenSkeleton collects the places from mapped bones, finds the body's facing, asks for the
 * turns and carries them down the hierarchy. Both work in one common frame, so a turn is absolute
 * and not relative to a parent.
 */
#include "tpose_straightening.h"

#include "kelvimo_facing.h"

#include <algorithm>
#include <cmath>

namespace HeadlessEditor
{
	namespace
	{
		constexpr int Joint(const char* Name)
		{
			return kelvimo_joints::find_joint(Name);
		}

		struct FAimRow
		{
			int Joint;
			ETPoseAim Aim;
			std::vector<int> Towards;
		};

		// The chains and what measures each of their joints: the next joints down the chain, nearest
		// first, so a joint the skeleton lacks is skipped over.
		const std::vector<FAimRow>& AimRows()
		{
			static const std::vector<FAimRow> Rows = {
				{Joint("spine1"), ETPoseAim::Up, {Joint("spine2"), Joint("spine3"), Joint("neck")}},
				{Joint("spine2"), ETPoseAim::Up, {Joint("spine3"), Joint("neck")}},
				{Joint("spine3"), ETPoseAim::Up, {Joint("neck")}},
				{Joint("neck"), ETPoseAim::Up, {Joint("head")}},
				{Joint("l_collar"), ETPoseAim::Side, {Joint("l_shoulder")}},
				{Joint("l_shoulder"), ETPoseAim::Side, {Joint("l_elbow")}},
				{Joint("l_elbow"), ETPoseAim::Side, {Joint("l_wrist")}},
				{Joint("l_wrist"), ETPoseAim::Side, {Joint("l_hand")}},
				{Joint("r_collar"), ETPoseAim::Side, {Joint("r_shoulder")}},
				{Joint("r_shoulder"), ETPoseAim::Side, {Joint("r_elbow")}},
				{Joint("r_elbow"), ETPoseAim::Side, {Joint("r_wrist")}},
				{Joint("r_wrist"), ETPoseAim::Side, {Joint("r_hand")}},
				{Joint("l_hip"), ETPoseAim::Down, {Joint("l_knee")}},
				{Joint("l_knee"), ETPoseAim::Down, {Joint("l_ankle")}},
				{Joint("r_hip"), ETPoseAim::Down, {Joint("r_knee")}},
				{Joint("r_knee"), ETPoseAim::Down, {Joint("r_ankle")}},
			};
			return Rows;
		}

		// Returns null for a joint without a row, which TPoseAim reports as Keep and TPoseTowards
		// as an empty list.
		const FAimRow* FindRow(int JointIndex)
		{
			for (const FAimRow& Row : AimRows())
			{
				if (Row.Joint == JointIndex)
				{
					return &Row;
				}
			}
			return nullptr;
		}

		bool IsWrist(int JointIndex)
		{
			return JointIndex == Joint("l_wrist") || JointIndex == Joint("r_wrist");
		}

		// Asked only about joints that aim sideways, whose names start with l_ or r_, so a false
		// answer means the left side.
		bool IsRightSide(int JointIndex)
		{
			return kelvimo_joints::joints[JointIndex].name[0] == 'r' && kelvimo_joints::joints[JointIndex].name[1] == '_';
		}
	}

	ETPoseAim TPoseAim(int JointIndex)
	{
		const FAimRow* Row = FindRow(JointIndex);
		return Row != nullptr ? Row->Aim : ETPoseAim::Keep;
	}

	const std::vector<int>& TPoseTowards(int JointIndex)
	{
		// Static, because the function returns a reference that must outlive the call.
		static const std::vector<int> None;
		const FAimRow* Row = FindRow(JointIndex);
		return Row != nullptr ? Row->Towards : None;
	}

	FJointTurns TPoseTurns(const FJointPlaces& Rest, const FPoseVector& Up, const FPoseVector& Left, bool bStraightenHands)
	{
		FJointTurns Turns;
		for (const FAimRow& Row : AimRows())
		{
			// A joint skipped here keeps bTurned false, which tells StraightenSkeleton to leave
			// its bone's turn to the parent.
			if (!Rest.bHas[Row.Joint] || (IsWrist(Row.Joint) && !bStraightenHands))
			{
				continue;
			}
			FPoseVector Aim = Up;
			if (Row.Aim == ETPoseAim::Down)
			{
				Aim = -Up;
			}
			else if (Row.Aim == ETPoseAim::Side)
			{
				Aim = IsRightSide(Row.Joint) ? -Left : Left;
			}
			for (const int Towards : Row.Towards)
			{
				FPoseVector Direction;
				// A candidate that is absent, or gives no direction, passes the search on to the
				// next. Without spine2, spine1 is measured towards spine3; if no candidate serves,
				// the joint is not turned.
				if (Rest.bHas[Towards] && kelvimo_math::direction(Rest.Place[Towards] - Rest.Place[Row.Joint], Direction))
				{
					Turns.Turn[Row.Joint] = kelvimo_math::rotation_between(Direction, Aim);
					Turns.bTurned[Row.Joint] = true;
					break;
				}
			}
		}
		return Turns;
	}

	FStraightenedSkeleton StraightenSkeleton(const std::vector<int>& Parents, const std::vector<FRigidTransform>& Rest,
		const std::array<int, kelvimo_joints::joint_count>& JointBones)
	{
		FStraightenedSkeleton Result;
		// Starting from the rest pose leaves roots in place, since the loop below moves only bones
		// that have an earlier parent or a turn.
		Result.ComponentSpace = Rest;
		Result.JointBones.fill(-1);
		const int BoneCount = static_cast<int>(std::min(Parents.size(), Rest.size()));

		FJointPlaces Places;
		// The bone each straightened joint turns; a bone two joints name is the first one's.
		std::vector<int> JointOfBone(static_cast<std::size_t>(BoneCount), -1);
		for (int JointIndex = 0; JointIndex < kelvimo_joints::joint_count; ++JointIndex)
		{
			const int Bone = JointBones[JointIndex];
			// A joint that is skipped keeps bone -1 and has no place, so other joints are not
			// measured towards it either.
			if (Bone < 0 || Bone >= BoneCount || JointOfBone[static_cast<std::size_t>(Bone)] >= 0)
			{
				continue;
			}
			JointOfBone[static_cast<std::size_t>(Bone)] = JointIndex;
			Result.JointBones[JointIndex] = Bone;
			Places.Place[JointIndex] = Rest[static_cast<std::size_t>(Bone)].translation;
			Places.bHas[JointIndex] = true;
		}

		// Gives null for an unmapped joint; the pointers refer into Places, which outlives the
		// call to find_facing.
		const auto Place = [&](const char* Name) -> const FPoseVector* {
			const int JointIndex = Joint(Name);
			return Places.bHas[JointIndex] ? &Places.Place[JointIndex] : nullptr;
		};
		Result.Facing = kelvimo_facing::find_facing(Place("l_hip"), Place("r_hip"), Place("pelvis"), Place("head"));
		const FJointTurns Turns = TPoseTurns(Places, FPoseVector{0.0, 0.0, 1.0}, kelvimo_facing::left_of(Result.Facing), false);

		// Parents first: a bone that is straightened takes its turn on top of its rest orientation;
		// any other keeps its place and turn relative to its parent.
		for (int Bone = 0; Bone < BoneCount; ++Bone)
		{
			const std::size_t Index = static_cast<std::size_t>(Bone);
			const int Parent = Parents[Index];
			FRigidTransform& Out = Result.ComponentSpace[Index];
			// ParentNow must already be final when it is read, hence the test that the parent
			// comes earlier in the list.
			if (Parent >= 0 && Parent < Bone)
			{
				const FRigidTransform& ParentRest = Rest[static_cast<std::size_t>(Parent)];
				const FRigidTransform& ParentNow = Result.ComponentSpace[static_cast<std::size_t>(Parent)];
				// Carries the bone along with its parent: its rest offset from the parent is
				// reapplied to the parent's new transform.
				Out = kelvimo_math::compose(ParentNow, kelvimo_math::relative_to(ParentRest, Rest[Index]));
			}
			const int JointIndex = JointOfBone[Index];
			if (JointIndex >= 0 && Turns.bTurned[JointIndex])
			{
				// Replaces the rotation inherited from the parent but keeps the inherited
				// position. The turn is measured from the rest pose in component space, so it
				// multiplies the rest rotation from the left. For an arm drooping 45 degrees in a
				// straight line, shoulder and elbow each get 45 degrees; adding the elbow's turn
				// to the inherited one would make 90.
				Out.rotation = kelvimo_math::normalized_or_identity(Turns.Turn[JointIndex] * Rest[Index].rotation);
			}
			if (JointIndex >= 0)
			{
				// Also measured for mapped bones without a turn of their own, such as a hand that
				// followed its forearm.
				Result.TurnedDegrees[JointIndex] = RotationDegrees(Out.rotation * kelvimo_math::conjugate(Rest[Index].rotation));
			}
		}
		return Result;
	}

	double RotationDegrees(const FPoseQuat& Rotation)
	{
		const FPoseQuat Unit = kelvimo_math::normalized_or_identity(Rotation);
		const double Vector = std::sqrt(Unit.x * Unit.x + Unit.y * Unit.y + Unit.z * Unit.z);
		// A quaternion and its negative are the same rotation, so the sign of w is dropped to get
		// the shorter angle. With w = -0.7071 and a vector length of 0.7071, atan2 gives 45
		// degrees and the result is 90, not 270.
		return 2.0 * std::atan2(Vector, std::fabs(Unit.w)) * 180.0 / 3.14159265358979323846;
	}
}
