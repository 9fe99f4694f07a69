// The base of runtime nodes that change bones of a pose in component space.

#pragma once

#include "Animation/AnimNodeBase.h"
#include "Animation/InputScaleBias.h"
#include "BonePose.h"
#include "CoreMinimal.h"

#include "AnimNode_SkeletalControlBase.generated.h"

class USkeleton;
struct FBoneContainer;

/** Where a node's alpha comes from. The stand-in supports Float only; the others stop the program. */
enum class EAnimAlphaInputType : uint8
{
	Float,
	Bool,
	Curve
};

/**
 * A skeletal control reads its input pose in component space, computes new component-space
 * transforms for some bones (EvaluateSkeletalControl_AnyThread) and blends them in by its alpha.
 * A subclass overrides IsValidToEvaluate (the base says no, so the input passes through),
 * InitializeBoneReferences and EvaluateSkeletalControl_AnyThread.
 */
USTRUCT(BlueprintInternalUseOnly)
struct ANIMGRAPHRUNTIME_API FAnimNode_SkeletalControlBase : public FAnimNode_Base
{
	GENERATED_BODY()

	/** Input link. */
	UPROPERTY(EditAnywhere, Category = Links)
	FComponentSpacePoseLink ComponentPose;

	/** The highest LOD at which the node runs; INDEX_NONE runs it at every LOD. */
	UPROPERTY(EditAnywhere, Category = Performance, meta = (DisplayName = "LOD Threshold"))
	int32 LODThreshold;

	/** The alpha of the last update, after scale, bias and clamping. */
	UPROPERTY(Transient)
	float ActualAlpha;

	/** Where the alpha comes from (the stand-in evaluates Float only). */
	EAnimAlphaInputType AlphaInputType;

	UPROPERTY(EditAnywhere, Category = Alpha, meta = (PinShownByDefault, DisplayName = "bEnabled"))
	bool bAlphaBoolEnabled;

	/** Current strength of the skeletal control. */
	UPROPERTY(EditAnywhere, Category = Alpha, meta = (PinShownByDefault))
	float Alpha;

	UPROPERTY(EditAnywhere, Category = Alpha)
	FInputScaleBias AlphaScaleBias;

	FAnimNode_SkeletalControlBase();
	FAnimNode_SkeletalControlBase(const FAnimNode_SkeletalControlBase&) = default;
	FAnimNode_SkeletalControlBase& operator=(const FAnimNode_SkeletalControlBase&) = default;
	virtual ~FAnimNode_SkeletalControlBase() override = default;

	virtual void Initialize_AnyThread(const FAnimationInitializeContext& Context) override;
	virtual void CacheBones_AnyThread(const FAnimationCacheBonesContext& Context) override;
	virtual void Update_AnyThread(const FAnimationUpdateContext& Context) override final;
	virtual void EvaluateComponentSpace_AnyThread(FComponentSpacePoseContext& Output) override final;

	virtual int32 GetLODThreshold() const override
	{
		return LODThreshold;
	}

	float GetAlpha() const
	{
		return ActualAlpha;
	}

protected:
	/** Per-update work of the control; called only when the node is active this frame. */
	virtual void UpdateInternal(const FAnimationUpdateContext& Context);

	/** Updates the input link. */
	virtual void UpdateComponentPose_AnyThread(const FAnimationUpdateContext& Context);

	/** Evaluates the input link into Output. */
	virtual void EvaluateComponentPose_AnyThread(FComponentSpacePoseContext& Output);

	/** Called before EvaluateSkeletalControl_AnyThread when the control runs. */
	virtual void EvaluateComponentSpaceInternal(FComponentSpacePoseContext& Context);

	/**
	 * The control's result: new component-space transforms, sorted by compact bone index (parents
	 * before children), one per bone at most. They are blended in after this returns, so a control
	 * that moves a parent and a child computes the child from the parent's new transform itself.
	 */
	virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output, TArray<FBoneTransform>& OutBoneTransforms);

	/** Whether the control can run on these bones. The base says no: the input pose passes through. */
	virtual bool IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones);

	/** Resolve the control's bone references against the required bones here. */
	virtual void InitializeBoneReferences(const FBoneContainer& RequiredBones);

private:
	TArray<FBoneTransform> BoneTransforms;
};
