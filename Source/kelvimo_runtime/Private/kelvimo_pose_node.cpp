// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_pose_node.h"

FKelvimoPoseNode::FKelvimoPoseNode()
	: current_retarget_asset(nullptr)
{
}

FKelvimoPoseNode::~FKelvimoPoseNode() = default;

void FKelvimoPoseNode::InitBoneMap()
{
	for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
	{
		FBoneReference& Entry = bone_map[Index];
		// The skeleton may have changed since the indices were resolved.
		Entry.BoneIndex = INDEX_NONE;

		const FName& Joint = kelvimo_bones::joint(Index);
		if (!Entry.BoneName.IsNone())
		{
			driven_bones_[Index] = Entry.BoneName;
		}
		else if (current_retarget_asset != nullptr)
		{
			driven_bones_[Index] = current_retarget_asset->GetRemappedBoneName(Joint);
		}
		else
		{
			driven_bones_[Index] = Joint;
		}
	}
}

FName FKelvimoPoseNode::get_driven_bone(const int32 joint_index) const
{
	check(joint_index >= 0 && joint_index < kelvimo_bones::joint_count);
	return driven_bones_[joint_index];
}
