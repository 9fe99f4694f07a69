/*
 * Forwards each phase of a graph run from a link to the node it points at; going further up the
 * graph is left to that node's own override. An unlinked link does nothing, except that
 * component-space evaluation falls back to the reference pose. Debug lines collect in one
 * FNodeDebugData and are flattened afterwards.
 */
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
	// Passes the address of the proxy's own container, not a copy, so the proxy should outlive the
	// pose.
	Pose.InitPose(&AnimInstanceProxy->GetRequiredBones());
}

void FNodeDebugData::AddDebugItem(FString DebugData, bool bPoseSource)
{
	NodeChain.Add(FDebugItem{MoveTemp(DebugData), bPoseSource});
}

void FNodeDebugData::GetFlattenedDebugData(TArray<FFlattenedDebugData>& FlattenedDebugData, int32 Indent, int32& ChainID)
{
	// Takes the current ID and advances the caller's counter: starting from 0, every line of this
	// chain gets 0 and the counter leaves as 1.
	const int32 ThisChainID = ChainID++;
	for (const FDebugItem& Item : NodeChain)
	{
		FlattenedDebugData.Add(FFlattenedDebugData(Item.DebugData, AbsoluteWeight, Indent, ThisChainID, Item.bPoseSource));
	}
}

void FPoseLinkBase::GatherDebugData(FNodeDebugData& DebugData)
{
	if (LinkedNode != nullptr)
	{
		LinkedNode->GatherDebugData(DebugData);
	}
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
		// Output may already hold another pose, so an unlinked input has to overwrite it.
		Output.ResetToRefPose();
	}
}

void FAnimNode_Base::Initialize_AnyThread(const FAnimationInitializeContext& Context)
{
	(void)Context;
}

void FAnimNode_Base::GatherDebugData(FNodeDebugData& DebugData)
{
	// GetNodeName empties the pending node description after using it.
	DebugData.AddDebugItem(FString::Printf(TEXT("Non Overriden GatherDebugData! (%s)"), *DebugData.GetNodeName(this)));
}

bool FAnimNode_Base::IsLODEnabled(FAnimInstanceProxy* AnimInstanceProxy)
{
	const int32 NodeLODThreshold = GetLODThreshold();
	// A threshold of 2 admits LODs 0 to 2 and rejects 3. INDEX_NONE is tested first, so the proxy
	// is not read in that case.
	return NodeLODThreshold == INDEX_NONE || AnimInstanceProxy->GetLODLevel() <= NodeLODThreshold;
}
