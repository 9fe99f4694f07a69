#include "Animation/AnimNodeBase.h"

#include "Animation/AnimInstanceProxy.h"

FComponentSpacePoseContext::FComponentSpacePoseContext(FAnimInstanceProxy* InAnimInstanceProxy)
	: FAnimationBaseContext(InAnimInstanceProxy)
{
	ResetToRefPose();
}

void FComponentSpacePoseContext::ResetToRefPose()
{
	check(AnimInstanceProxy != nullptr);
	Pose.InitPose(&AnimInstanceProxy->GetRequiredBones());
}

void FPoseLinkBase::Initialize(const FAnimationInitializeContext& Context)
{
	if (LinkedNode != nullptr)
	{
		LinkedNode->Initialize_AnyThread(Context);
	}
}

void FPoseLinkBase::CacheBones(const FAnimationCacheBonesContext& Context)
{
	if (LinkedNode != nullptr)
	{
		LinkedNode->CacheBones_AnyThread(Context);
	}
}

void FPoseLinkBase::Update(const FAnimationUpdateContext& Context)
{
	if (LinkedNode != nullptr)
	{
		LinkedNode->Update_AnyThread(Context);
	}
}

void FComponentSpacePoseLink::EvaluateComponentSpace(FComponentSpacePoseContext& Output)
{
	if (LinkedNode != nullptr)
	{
		LinkedNode->EvaluateComponentSpace_AnyThread(Output);
	}
	else
	{
		Output.ResetToRefPose();
	}
}

void FAnimNode_Base::Initialize_AnyThread(const FAnimationInitializeContext& Context)
{
	(void)Context;
}

bool FAnimNode_Base::IsLODEnabled(FAnimInstanceProxy* AnimInstanceProxy)
{
	const int32 NodeLODThreshold = GetLODThreshold();
	return NodeLODThreshold == INDEX_NONE || AnimInstanceProxy->GetLODLevel() <= NodeLODThreshold;
}
