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
} // namespace kelvimo_pose_private

namespace kelvimo_pose
{
	using namespace kelvimo_pose_private;

	FPlanSize build_solve_plan(const FSkeletonDesc& Skeleton, FSolveStep* OutSteps, int32_t* Scratch)
	{
		FPlanSize Size;
		const int32_t BoneCount = Skeleton.bone_count;
		if (BoneCount < 0 || (BoneCount > 0 && (Skeleton.parents == nullptr || Skeleton.reference_rotations == nullptr || OutSteps == nullptr || Scratch == nullptr)))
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
		Size.bValid = true;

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
			Step.bCarries = false;
			if (ParentStep != none)
			{
				OutSteps[ParentStep].bCarries = true;
			}
			Step.reference_rotation = Joint == none ? FPoseQuat{} : normalized_or_identity(Skeleton.reference_rotations[Bone]);
			Scratch[Bone] = StepCount;
			++StepCount;
			if (Joint != none)
			{
				++Size.driven_count;
			}
		}
		Size.step_count = StepCount;
		return Size;
	}

	int32_t solve_pose(const FSolveStep* Steps, const int32_t StepCount, const FJointFrame& Frame, const FPoseTransform* InputPose, FStepState* State, FBoneResult* OutResults)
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

			// Both factors are unit quaternions, so the product is one too, to rounding.
			const FPoseQuat Rotation = Global[Step.joint] * Step.reference_rotation;
			if (Frame.parents[Step.joint] == none && is_finite(Frame.translations[Step.joint]))
			{
				Translation = Frame.translations[Step.joint];
			}
			if (Step.bCarries)
			{
				Out.delta = Rotation * conjugate(normalized_or_identity(Input.rotation));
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
