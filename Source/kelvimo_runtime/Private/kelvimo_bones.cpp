// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_bones.h"

// The constants in the joint table's order, written once: they are defined from this list, and the
// build checks it against the table (as many names, the same names, the same order).
// clang-format off
#define KELVIMO_BONES_IN_TABLE_ORDER(Each) \
	Each(pelvis) Each(l_hip) Each(r_hip) Each(spine1) Each(l_knee) Each(r_knee) \
	Each(spine2) Each(l_ankle) Each(r_ankle) Each(spine3) Each(l_foot) Each(r_foot) \
	Each(neck) Each(l_collar) Each(r_collar) Each(head) Each(l_shoulder) Each(r_shoulder) \
	Each(l_elbow) Each(r_elbow) Each(l_wrist) Each(r_wrist) Each(l_hand) Each(r_hand)
// clang-format on

namespace kelvimo_bones_private
{
#define KELVIMO_BONE_TEXT(Name) #Name,
	constexpr const char* listed_names[] = {KELVIMO_BONES_IN_TABLE_ORDER(KELVIMO_BONE_TEXT)};
#undef KELVIMO_BONE_TEXT

	constexpr bool lists_the_table()
	{
		if (UE_ARRAY_COUNT(listed_names) != kelvimo_joints::joint_count)
		{
			return false;
		}
		for (int32 Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
		{
			if (kelvimo_joints::find_joint(listed_names[Joint]) != Joint)
			{
				return false;
			}
		}
		return true;
	}

	static_assert(lists_the_table(), "kelvimo_bones must name every joint of the joint table, in the table's order");
} // namespace kelvimo_bones_private

namespace kelvimo_bones
{
#define KELVIMO_DEFINE_BONE(Name) const FName Name(#Name);
	KELVIMO_BONES_IN_TABLE_ORDER(KELVIMO_DEFINE_BONE)
#undef KELVIMO_DEFINE_BONE

	const FName& joint(const int32 index)
	{
#define KELVIMO_BONE_ADDRESS(Name) &Name,
		static const FName* const order[] = {KELVIMO_BONES_IN_TABLE_ORDER(KELVIMO_BONE_ADDRESS)};
#undef KELVIMO_BONE_ADDRESS
		check(index >= 0 && index < joint_count);
		return *order[index];
	}
} // namespace kelvimo_bones

#undef KELVIMO_BONES_IN_TABLE_ORDER
