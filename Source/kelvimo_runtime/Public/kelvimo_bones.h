// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "kelvimo_joints.h"

// The 24 joints of the capture stream as names, in the order of the joint table (kelvimo_joints.h),
// the SMPL body model's. The pose node's bone map holds one entry per joint in this order.
namespace kelvimo_bones
{
	extern KELVIMO_RUNTIME_API const FName pelvis;
	extern KELVIMO_RUNTIME_API const FName l_hip;
	extern KELVIMO_RUNTIME_API const FName r_hip;
	extern KELVIMO_RUNTIME_API const FName spine1;
	extern KELVIMO_RUNTIME_API const FName l_knee;
	extern KELVIMO_RUNTIME_API const FName r_knee;
	extern KELVIMO_RUNTIME_API const FName spine2;
	extern KELVIMO_RUNTIME_API const FName l_ankle;
	extern KELVIMO_RUNTIME_API const FName r_ankle;
	extern KELVIMO_RUNTIME_API const FName spine3;
	extern KELVIMO_RUNTIME_API const FName l_foot;
	extern KELVIMO_RUNTIME_API const FName r_foot;
	extern KELVIMO_RUNTIME_API const FName neck;
	extern KELVIMO_RUNTIME_API const FName l_collar;
	extern KELVIMO_RUNTIME_API const FName r_collar;
	extern KELVIMO_RUNTIME_API const FName head;
	extern KELVIMO_RUNTIME_API const FName l_shoulder;
	extern KELVIMO_RUNTIME_API const FName r_shoulder;
	extern KELVIMO_RUNTIME_API const FName l_elbow;
	extern KELVIMO_RUNTIME_API const FName r_elbow;
	extern KELVIMO_RUNTIME_API const FName l_wrist;
	extern KELVIMO_RUNTIME_API const FName r_wrist;
	extern KELVIMO_RUNTIME_API const FName l_hand;
	extern KELVIMO_RUNTIME_API const FName r_hand;

	/** How many joints there are. */
	constexpr int32 joint_count = kelvimo_joints::joint_count;

	/** The joint at this place of the joint order (0 is pelvis, 23 is r_hand). */
	KELVIMO_RUNTIME_API const FName& joint(int32 index);
} // namespace kelvimo_bones
