// Copyright kelvimo. All Rights Reserved.

#include "pose_solver.h"

namespace kelvimo_pose_private
{
	using kelvimo_math::conjugate;
	using kelvimo_math::is_finite;
	using kelvimo_math::normalized_or_identity;
	using kelvimo_math::rotate;

	// The scratch word of a bone while the plan is built: its joint + 1 in the low byte, and whether
	// a driven bone lies below it.
	constexpr int32_t joint_mask = 0xff;
	constexpr int32_t carries_driven_bit = 0x100;

	// The joints the character's facing is read from.
	constexpr int32_t pelvis_joint = kelvimo_joints::find_joint("pelvis");
	constexpr int32_t left_hip_joint = kelvimo_joints::find_joint("l_hip");
	constexpr int32_t right_hip_joint = kelvimo_joints::find_joint("r_hip");
	constexpr int32_t head_joint = kelvimo_joints::find_joint("head");
	static_assert(pelvis_joint != kelvimo_joints::none && left_hip_joint != kelvimo_joints::none && right_hip_joint != kelvimo_joints::none && head_joint != kelvimo_joints::none,
		"the facing is read from joints of the table");
} // namespace kelvimo_pose_private

namespace kelvimo_pose
{
	using namespace kelvimo_pose_private;

	FPlanSize build_solve_plan(const FSkeletonDesc& Skeleton, FSolveStep* OutSteps, int32_t* Scratch)
	{
		FPlanSize Size;
		const int32_t BoneCount = Skeleton.bone_count;
		if (BoneCount < 0 || (BoneCount > 0 && (Skeleton.parents == nullptr || OutSteps == nullptr || Scratch == nullptr)))
		{
			return Size;
		}
		for (int32_t Bone = 0; Bone < BoneCount; ++Bone)
		{
			const int32_t Parent = Skeleton.parents[Bone];
			if (Parent < none || Parent >= Bone)
			{
				return Size;
			}
			Scratch[Bone] = 0;
		}
		Size.b_valid = true;

		if (Skeleton.joint_bones != nullptr)
		{
			for (int32_t Joint = 0; Joint < joint_count; ++Joint)
			{
				const int32_t Bone = Skeleton.joint_bones[Joint];
				// The first joint in joint order keeps a bone two joints name.
				if (Bone >= 0 && Bone < BoneCount && (Scratch[Bone] & joint_mask) == 0)
				{
					Scratch[Bone] = Joint + 1;
				}
			}
		}
		for (int32_t Bone = BoneCount - 1; Bone >= 0; --Bone)
		{
			const int32_t Parent = Skeleton.parents[Bone];
			if (Parent != none && Scratch[Bone] != 0)
			{
				Scratch[Parent] |= carries_driven_bit;
			}
		}

		// An undriven bone needs a step only when it moves (its parent has a step) and a driven bone
		// below it must be placed from its new transform. Each bone's scratch word becomes its step.
		int32_t StepCount = 0;
		for (int32_t Bone = 0; Bone < BoneCount; ++Bone)
		{
			const int32_t Word = Scratch[Bone];
			const int32_t Joint = (Word & joint_mask) - 1;
			const int32_t Parent = Skeleton.parents[Bone];
			const int32_t ParentStep = Parent == none ? none : Scratch[Parent];
			if (Joint == none && !((Word & carries_driven_bit) != 0 && ParentStep != none))
			{
				Scratch[Bone] = none;
				continue;
			}
			FSolveStep& Step = OutSteps[StepCount];
			Step.bone = Bone;
			Step.parent = Parent;
			Step.parent_step = ParentStep;
			Step.joint = Joint;
			Step.b_carries = false;
			if (ParentStep != none)
			{
				OutSteps[ParentStep].b_carries = true;
			}
			Scratch[Bone] = StepCount;
			++StepCount;
			if (Joint == none)
			{
				continue;
			}
			++Size.driven_count;
			FFacingBones& Facing = Size.facing_bones;
			int32_t* const FacingBone = Joint == pelvis_joint ? &Facing.pelvis
				: Joint == left_hip_joint                     ? &Facing.left_hip
				: Joint == right_hip_joint                    ? &Facing.right_hip
				: Joint == head_joint                         ? &Facing.head
															  : nullptr;
			if (FacingBone != nullptr)
			{
				*FacingBone = Bone;
			}
		}
		Size.step_count = StepCount;
		return Size;
	}

	kelvimo_facing::FQuarterTurns find_facing(const FFacingBones& Bones, const FPoseTransform* InputPose)
	{
		const auto Place = [InputPose](const int32_t Bone) -> const FPoseVector* {
			return Bone == none ? nullptr : &InputPose[Bone].translation;
		};
		return kelvimo_facing::find_facing(Place(Bones.left_hip), Place(Bones.right_hip), Place(Bones.pelvis), Place(Bones.head));
	}

	int32_t solve_pose(const FSolveStep* Steps, const int32_t StepCount, const FJointFrame& Frame, const FPoseTransform* InputPose, const kelvimo_facing::FQuarterTurns Facing,
		FStepState* State, FBoneResult* OutResults)
	{
		// Each joint's rotation relative to the T-pose in the performer's frame: the product of the
		// parent-relative rotations from the root down, whether a bone is mapped to them or not.
		FPoseQuat Global[joint_count];
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			const int32_t Parent = Frame.parents[Joint];
			if (Parent < none || Parent >= Joint)
			{
				return 0;
			}
			const FPoseQuat Local = normalized_or_identity(Frame.rotations[Joint]);
			Global[Joint] = Parent == none ? Local : Global[Parent] * Local;
		}
		// The performer faces +X; seen from a character facing elsewhere, each rotation's axis turns
		// with it. Facing +X leaves the numbers untouched.
		if ((Facing & 3) != 0)
		{
			for (FPoseQuat& Rotation : Global)
			{
				Rotation = kelvimo_facing::turn(Facing, Rotation);
			}
		}

		int32_t ResultCount = 0;
		for (int32_t Index = 0; Index < StepCount; ++Index)
		{
			const FSolveStep& Step = Steps[Index];
			const FPoseTransform& Input = InputPose[Step.bone];
			FStepState& Out = State[Index];

			// A child keeps its offset from its parent, turned by the parent's rotation change. This is
			// Local * NewParent without dividing by the parent's scale, which may be zero.
			FPoseQuat ParentDelta;
			FPoseVector Translation = Input.translation;
			if (Step.parent_step != none)
			{
				const FStepState& Parent = State[Step.parent_step];
				const FPoseVector& ParentInput = InputPose[Step.parent].translation;
				Translation = Parent.translation + rotate(Parent.delta, Translation - ParentInput);
				ParentDelta = Parent.delta;
			}

			if (Step.joint == none)
			{
				Out.delta = ParentDelta;
				Out.translation = Translation;
				continue;
			}

			// The input orientation is the bone's T-pose one. Both factors are unit quaternions, so the
			// product is one too, to rounding.
			const FPoseQuat Basis = normalized_or_identity(Input.rotation);
			const FPoseQuat Rotation = Global[Step.joint] * Basis;
			if (Frame.parents[Step.joint] == none && is_finite(Frame.translations[Step.joint]))
			{
				Translation = kelvimo_facing::turn(Facing, Frame.translations[Step.joint]);
			}
			if (Step.b_carries)
			{
				Out.delta = Rotation * conjugate(Basis);
				Out.translation = Translation;
			}

			FBoneResult& Result = OutResults[ResultCount];
			Result.bone = Step.bone;
			Result.transform.rotation = Rotation;
			Result.transform.translation = Translation;
			Result.transform.scale = Input.scale;
			++ResultCount;
		}
		return ResultCount;
	}
} // namespace kelvimo_pose
