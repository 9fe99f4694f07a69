/*
 * Runs one bone-changing step over an input pose, in two passes that share ActualAlpha. The update
 * pass settles the alpha and, if it counts, lets the subclass advance; the evaluate pass fetches
 * the input pose, asks the subclass for new bone transforms and blends them in by that alpha.
 * Initialize and CacheBones have to come first, since they prepare the input link and the
 * subclass's bones. The input link is served even when the control itself is idle, so the nodes
 * before it keep running.
 */
#include "BoneControllers/AnimNode_SkeletalControlBase.h"

#include "Animation/AnimInstanceProxy.h"
#include "Animation/AnimTypes.h"
#include "standin/unsupported.h"

FAnimNode_SkeletalControlBase::FAnimNode_SkeletalControlBase()
	: LODThreshold(INDEX_NONE)
	, ActualAlpha(0.f)
	, AlphaInputType(EAnimAlphaInputType::Float)
	, bAlphaBoolEnabled(true)
	, Alpha(1.0f)
{
}

void FAnimNode_SkeletalControlBase::Initialize_AnyThread(const FAnimationInitializeContext& Context)
{
	FAnimNode_Base::Initialize_AnyThread(Context);
	ComponentPose.Initialize(Context);
}

void FAnimNode_SkeletalControlBase::CacheBones_AnyThread(const FAnimationCacheBonesContext& Context)
{
	InitializeBoneReferences(Context.AnimInstanceProxy->GetRequiredBones());
	ComponentPose.CacheBones(Context);
}

void FAnimNode_SkeletalControlBase::UpdateInternal(const FAnimationUpdateContext& Context)
{
	(void)Context;
}

void FAnimNode_SkeletalControlBase::UpdateComponentPose_AnyThread(const FAnimationUpdateContext& Context)
{
	ComponentPose.Update(Context);
}

void FAnimNode_SkeletalControlBase::Update_AnyThread(const FAnimationUpdateContext& Context)
{
	UpdateComponentPose_AnyThread(Context);

	// Starting from zero makes a node switched off by its LOD fail the relevance test in the
	// evaluate pass, which then leaves the input pose as it is.
	ActualAlpha = 0.f;
	if (IsLODEnabled(Context.AnimInstanceProxy))
	{
		switch (AlphaInputType)
		{
		case EAnimAlphaInputType::Float:
			ActualAlpha = AlphaScaleBias.ApplyTo(Alpha);
			break;
		case EAnimAlphaInputType::Bool:
			STANDIN_UNSUPPORTED("FAnimNode_SkeletalControlBase: EAnimAlphaInputType::Bool");
		case EAnimAlphaInputType::Curve:
			STANDIN_UNSUPPORTED("FAnimNode_SkeletalControlBase: EAnimAlphaInputType::Curve");
		}
		// Scale and bias can push the value out of range: 0.8 scaled by 2 gives 1.6, cut to 1
		// here.
		ActualAlpha = FMath::Clamp<float>(ActualAlpha, 0.f, 1.f);
		if (FAnimWeight::IsRelevant(ActualAlpha) && IsValidToEvaluate(Context.AnimInstanceProxy->GetSkeleton(), Context.AnimInstanceProxy->GetRequiredBones()))
		{
			UpdateInternal(Context);
		}
	}
}

void FAnimNode_SkeletalControlBase::EvaluateComponentPose_AnyThread(FComponentSpacePoseContext& Output)
{
	ComponentPose.EvaluateComponentSpace(Output);
}

void FAnimNode_SkeletalControlBase::EvaluateComponentSpaceInternal(FComponentSpacePoseContext& Context)
{
	(void)Context;
}

void FAnimNode_SkeletalControlBase::EvaluateComponentSpace_AnyThread(FComponentSpacePoseContext& Output)
{
	EvaluateComponentPose_AnyThread(Output);

	if (FAnimWeight::IsRelevant(ActualAlpha) && IsValidToEvaluate(Output.AnimInstanceProxy->GetSkeleton(), Output.AnimInstanceProxy->GetRequiredBones()))
	{
		EvaluateComponentSpaceInternal(Output);

		// Emptied with its memory kept, so a control that returns the same number of bones each
		// frame does not allocate again.
		BoneTransforms.Reset(BoneTransforms.Num());
		EvaluateSkeletalControl_AnyThread(Output, BoneTransforms);

		if (BoneTransforms.Num() > 0)
		{
			// LocalBlendCSBoneTransforms asserts the parents-first order.
			const float BlendWeight = FMath::Clamp<float>(ActualAlpha, 0.f, 1.f);
			Output.Pose.LocalBlendCSBoneTransforms(BoneTransforms, BlendWeight);
		}
	}
}

void FAnimNode_SkeletalControlBase::EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output, TArray<FBoneTransform>& OutBoneTransforms)
{
	(void)Output;
	(void)OutBoneTransforms;
}

bool FAnimNode_SkeletalControlBase::IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones)
{
	(void)Skeleton;
	(void)RequiredBones;
	return false;
}

void FAnimNode_SkeletalControlBase::InitializeBoneReferences(const FBoneContainer& RequiredBones)
{
	(void)RequiredBones;
}
