// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "kelvimo_facing.h"
#include "kelvimo_joints.h"
#include "kelvimo_math.h"

#include <cstdint>

/**
 * The pose math of the pose node: from one frame of the capture stream (24 joints, each a rotation
 * relative to its parent joint and to the performer's T-pose) to new component-space transforms of the
 * skeleton bones the joints drive. Plain C++: no engine types, no allocation, no exceptions. The caller
 * owns every buffer; build_solve_plan runs when the bones are (re)resolved, solve_pose once a frame.
 *
 * What it assumes of the character and the stream:
 * - The pose the node receives (its input) is the character's T-pose: for every driven bone, its
 *   component-space rotation in that pose is the orientation the performer's T-pose stands for. A joint's
 *   rotation relative to the T-pose is a rotation about the stream's axes, and a bone takes it on top of
 *   its input orientation: new rotation = JointGlobal * InputCS (the engine's quaternion order: the right
 *   factor applies first). With nothing fed in, the input is the reference pose, so a character whose
 *   reference pose is a T-pose needs nothing more; an A-posed one is fed a T-pose animation.
 * - The character may face any quarter turn about +Z (find_facing reads it from the input pose); the
 *   performer faces +X, so the joint rotations and the pelvis position are turned into the character's
 *   facing first. Facing +X turns nothing: the numbers are used as they come, bit for bit.
 * - The subject's origin is the component's origin: the bone a root joint (pelvis) drives is placed at
 *   the joint's translation (turned into the character's facing), in centimetres, as an absolute
 *   component-space position.
 * - Every other bone keeps its translation relative to its parent's new transform, so bone lengths and
 *   the character's proportions never change, whatever the performer's proportions are. Bones that no
 *   joint drives keep their transform relative to their parent: the engine moves them with it.
 * - Scales are never changed: every bone keeps its input component-space scale.
 * - Joints no bone is mapped to still take part in the rotations below them: a joint's rotation is the
 *   product of the parent-relative rotations of all its ancestors in the frame, mapped or not.
 * - Two joints mapped to one bone: the first in joint order (the one nearer the pelvis) drives it; the
 *   other drives nothing. Refusing the whole map would leave the character frozen for one slip.
 *
 * Degenerate input never yields NaN: a joint rotation that is zero-length or not finite counts as the
 * identity, a root translation that is not finite leaves the bone where the input pose has it, and input
 * component-space rotations are normalised before use (zero-length: identity).
 */
namespace kelvimo_pose
{
	/** How many joints a frame has, in the order of the joint table (pelvis first). */
	using kelvimo_joints::joint_count;

	/** Marks no bone, no joint or no parent. */
	constexpr int32_t none = -1;

	using kelvimo_math::FPoseQuat;
	using kelvimo_math::FPoseVector;

	/** A transform in the engine's frame (X forward, Y right, Z up, centimetres), as FTransform holds it. */
	struct FPoseTransform
	{
		FPoseQuat rotation;
		FPoseVector translation;
		FPoseVector scale{1.0, 1.0, 1.0};
	};

	/** One frame of the stream: per joint, its parent joint and its transform relative to that parent. */
	struct FJointFrame
	{
		/** The parent of each joint, none for a root; a parent always comes before its children. */
		int32_t parents[joint_count];
		/** Each joint's rotation relative to its parent joint, relative to the performer's T-pose. */
		FPoseQuat rotations[joint_count];
		/** Each joint's translation relative to its parent; only a root's (the performer's position) is used. */
		FPoseVector translations[joint_count];
	};

	/** One bone the solve visits, in bone order. Written by build_solve_plan; opaque to callers. */
	struct FSolveStep
	{
		int32_t bone = none;
		int32_t parent = none;
		/** The step of the parent bone when the parent moves too, else none (the parent keeps its input). */
		int32_t parent_step = none;
		/** The joint that drives the bone, or none for a bone that only carries a driven descendant. */
		int32_t joint = none;
		/** Whether a later step is placed from this one's new transform. */
		bool b_carries = false;
	};

	/** What the solve keeps of one step while it runs: the step's new translation and rotation change. */
	struct FStepState
	{
		FPoseQuat delta;
		FPoseVector translation;
	};

	/** One driven bone's new component-space transform. */
	struct FBoneResult
	{
		int32_t bone = none;
		FPoseTransform transform;
	};

	/** The skeleton the plan is built for, in the engine's compact bone order. */
	struct FSkeletonDesc
	{
		int32_t bone_count = 0;
		/** Per bone, its parent bone, none for a root; every parent comes before its children. */
		const int32_t* parents = nullptr;
		/** Per joint (joint_count entries), the bone it drives, or none. */
		const int32_t* joint_bones = nullptr;
	};

	/** The bones the character's facing is read from: those the pelvis, the hips and the head drive, or none. */
	struct FFacingBones
	{
		int32_t pelvis = none;
		int32_t left_hip = none;
		int32_t right_hip = none;
		int32_t head = none;
	};

	/** The size of a plan: the buffers build_solve_plan and solve_pose need, and the bones find_facing reads. */
	struct FPlanSize
	{
		/** Steps written (the driven bones and the undriven bones between two driven ones). */
		int32_t step_count = 0;
		/** Driven bones: the number of results solve_pose writes. */
		int32_t driven_count = 0;
		/** False when the skeleton is malformed (a parent after its child or out of range); nothing is then driven. */
		bool b_valid = false;
		/** Driven bones all, so solve_pose's input holds their places. */
		FFacingBones facing_bones;
	};

	/**
	 * Works out which bones a frame moves and in what order. OutSteps must hold Skeleton.bone_count
	 * entries (the most a plan can take), and so must Scratch. A joint's bone outside the skeleton counts
	 * as unmapped.
	 */
	FPlanSize build_solve_plan(const FSkeletonDesc& Skeleton, FSolveStep* OutSteps, int32_t* Scratch);

	/**
	 * The character's facing in the input pose (indexed by bone, as solve_pose takes it), from the bones
	 * the plan found for it: see kelvimo_facing::find_facing. A bone the plan has none for is left out.
	 */
	kelvimo_facing::FQuarterTurns find_facing(const FFacingBones& Bones, const FPoseTransform* InputPose);

	/**
	 * Poses the driven bones from one frame. InputPose holds the input component-space transforms indexed
	 * by bone; only the bones of the steps are read. Facing is the character's (from
	 * find_facing on the same input). State needs StepCount entries and OutResults the plan's
	 * driven_count. Results come in bone order, parents first. Returns how many results were written: the
	 * plan's driven_count, or 0 when the frame's joint hierarchy is malformed (a parent not before its
	 * child), so the pose passes through untouched.
	 */
	int32_t solve_pose(const FSolveStep* Steps, int32_t StepCount, const FJointFrame& Frame, const FPoseTransform* InputPose, kelvimo_facing::FQuarterTurns Facing,
		FStepState* State, FBoneResult* OutResults);
} // namespace kelvimo_pose
