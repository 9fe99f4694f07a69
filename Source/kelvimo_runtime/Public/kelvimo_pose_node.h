// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "CoreMinimal.h"
#include "LiveLinkRemapAsset.h"
#include "Templates/SubclassOf.h"
#include "kelvimo_bones.h"

#include "kelvimo_pose_node.generated.h"

/**
 * Poses the character from the live capture stream: each of the 24 joints drives one bone of the
 * skeleton, the one named in the bone map or, when that is empty, the one the remap asset gives.
 */
USTRUCT(BlueprintInternalUseOnly)
struct KELVIMO_RUNTIME_API FKelvimoPoseNode : public FAnimNode_SkeletalControlBase
{
	GENERATED_BODY()

	/** For each joint, in the joint order of kelvimo_bones, the skeleton bone it drives. */
	UPROPERTY(EditAnywhere, Category = "Bone Map")
	FBoneReference bone_map[24];

	/** The remap object made from retarget_asset when the blueprint last compiled. */
	UPROPERTY(Transient)
	ULiveLinkRemapAsset* current_retarget_asset;

	/** The remap class that names the bones of joints left empty in the bone map. */
	UPROPERTY(EditAnywhere, Category = "Retarget")
	TSubclassOf<ULiveLinkRemapAsset> retarget_asset;

	FKelvimoPoseNode();
	virtual ~FKelvimoPoseNode() override;

	/**
	 * Prepares the bone map for a new compile: works out, per joint, the bone the node will drive
	 * and forgets the bone indices cached for an earlier skeleton. Leaves the overrides as the user
	 * set them.
	 */
	void InitBoneMap();

	/** The bone the joint drives after InitBoneMap: the override, else the remapped joint name. */
	FName get_driven_bone(int32 joint_index) const;

private:
	FName driven_bones_[kelvimo_bones::joint_count];
};
