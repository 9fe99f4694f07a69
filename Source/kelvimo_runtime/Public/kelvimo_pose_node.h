// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "Animation/BoneReference.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "CoreMinimal.h"
#include "LiveLinkRemapAsset.h"
#include "LiveLinkTypes.h"
#include "Templates/SubclassOf.h"
#include "Templates/UniquePtr.h"
#include "kelvimo_bones.h"

#include "kelvimo_pose_node.generated.h"

class ILiveLinkClient;
class UAnimInstance;
class USkeleton;
struct FBoneContainer;
struct FBoneTransform;
struct FComponentSpacePoseContext;
struct FKelvimoPoseSolveState;
struct FNodeDebugData;

/**
 * The pose node's solve buffers, made when the bones are resolved. A copied node never shares them
 * with the node it was copied from (both may evaluate at once on different threads): the copy starts
 * without and makes its own when its bones are resolved.
 */
struct KELVIMO_RUNTIME_API FKelvimoPoseSolveSlot
{
	FKelvimoPoseSolveSlot();
	FKelvimoPoseSolveSlot(const FKelvimoPoseSolveSlot& Other);
	FKelvimoPoseSolveSlot& operator=(const FKelvimoPoseSolveSlot& Other);
	~FKelvimoPoseSolveSlot();

	TUniquePtr<FKelvimoPoseSolveState> state;
};

/**
 * Poses the character from the live capture stream: each of the 24 joints drives one bone of the
 * skeleton, the one named in the bone map or, when that is empty, the one the remap asset gives.
 *
 * It reads the latest frame of the subject of the plug-in's current Kelvimo source and sets, in
 * component space, the rotation of every driven bone to the performer's joint rotation on top of the
 * bone's orientation in the pose the node receives, and places the bone the pelvis drives at the
 * performer's position. What it assumes of the character:
 * - the pose it receives is the character's T-pose: with nothing linked to its input that is the
 *   reference pose, so an A-posed character (the UE5 mannequin, a MetaHuman) is fed a T-pose
 *   animation (the headless editor's tpose makes one);
 * - it faces a quarter turn about +Z, found each frame from the received pose (the hips give its
 *   left, pelvis to head its up): +X as the engine's glTF import leaves a character, +Y as its FBX
 *   import does; the performer's rotations and position are turned to face the same way;
 * - the subject's origin is the component's origin: the position set is absolute, in centimetres.
 * Every other driven bone keeps its offset from its parent, so the character keeps its proportions;
 * bones no joint drives move with their parents. Two joints mapped to one bone: the first in joint
 * order drives it. With no source, no subject or no frame yet, the pose passes through unchanged.
 * Alpha is ignored: the transforms are set in full whatever the alpha (pin, scale, bias) gives. The
 * base blends by ActualAlpha, which it works out from the alpha at each update; the node sets it to 1
 * once its input pose is evaluated, just before the base looks at it, at every LOD the node runs at.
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

	// FAnimNode_Base
	virtual bool HasPreUpdate() const override;
	virtual void PreUpdate(const UAnimInstance* InAnimInstance) override;
	virtual void GatherDebugData(FNodeDebugData& DebugData) override;

protected:
	// FAnimNode_SkeletalControlBase
	virtual void EvaluateComponentPose_AnyThread(FComponentSpacePoseContext& Output) override;
	virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output, TArray<FBoneTransform>& OutBoneTransforms) override;
	virtual bool IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones) override;
	virtual void InitializeBoneReferences(const FBoneContainer& RequiredBones) override;

private:
	void prepare_driven_bones(const ULiveLinkRemapAsset* Remap);

	FName driven_bones_[kelvimo_bones::joint_count];

	// The driven bones resolved against the required bones of the last bone caching.
	FBoneReference driven_references_[kelvimo_bones::joint_count];

	// Written on the game thread by PreUpdate, read by the evaluation that follows it.
	FLiveLinkSubjectName subject_name_;
	ILiveLinkClient* live_link_client_ = nullptr;

	// What the last evaluation read and found, for the debug display: the frame's time on the engine's
	// clock (negative before any frame), and the character's facing in quarter turns about +Z.
	double last_frame_time_ = -1.0;
	int32 last_facing_ = 0;

	FKelvimoPoseSolveSlot solve_;
};
