// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_bones.h"

namespace kelvimo_bones
{
	const FName pelvis(TEXT("pelvis"));
	const FName l_hip(TEXT("l_hip"));
	const FName r_hip(TEXT("r_hip"));
	const FName spine1(TEXT("spine1"));
	const FName l_knee(TEXT("l_knee"));
	const FName r_knee(TEXT("r_knee"));
	const FName spine2(TEXT("spine2"));
	const FName l_ankle(TEXT("l_ankle"));
	const FName r_ankle(TEXT("r_ankle"));
	const FName spine3(TEXT("spine3"));
	const FName l_foot(TEXT("l_foot"));
	const FName r_foot(TEXT("r_foot"));
	const FName neck(TEXT("neck"));
	const FName l_collar(TEXT("l_collar"));
	const FName r_collar(TEXT("r_collar"));
	const FName head(TEXT("head"));
	const FName l_shoulder(TEXT("l_shoulder"));
	const FName r_shoulder(TEXT("r_shoulder"));
	const FName l_elbow(TEXT("l_elbow"));
	const FName r_elbow(TEXT("r_elbow"));
	const FName l_wrist(TEXT("l_wrist"));
	const FName r_wrist(TEXT("r_wrist"));
	const FName l_hand(TEXT("l_hand"));
	const FName r_hand(TEXT("r_hand"));

	const FName& joint(const int32 index)
	{
		static const FName* const order[joint_count] = {
			&pelvis,
			&l_hip,
			&r_hip,
			&spine1,
			&l_knee,
			&r_knee,
			&spine2,
			&l_ankle,
			&r_ankle,
			&spine3,
			&l_foot,
			&r_foot,
			&neck,
			&l_collar,
			&r_collar,
			&head,
			&l_shoulder,
			&r_shoulder,
			&l_elbow,
			&r_elbow,
			&l_wrist,
			&r_wrist,
			&l_hand,
			&r_hand,
		};
		check(index >= 0 && index < joint_count);
		return *order[index];
	}
} // namespace kelvimo_bones
