#include "AnimGraphNode_Base.h"

#include "AnimGraphNode_SkeletalControlBase.h"
#include "standin/call_trace.h"

UAnimGraphNode_Base::UAnimGraphNode_Base(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

void UAnimGraphNode_Base::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	// The engine checks the node's function bindings here; nodes of the stand-in have none. The call
	// is recorded so tests can see that a node ran its base check.
	(void)ForSkeleton;
	(void)MessageLog;
	standin::record_engine_call(TEXT("UAnimGraphNode_Base::ValidateAnimNodeDuringCompilation"), GetName());
}

UAnimGraphNode_SkeletalControlBase::UAnimGraphNode_SkeletalControlBase(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
}

FText UAnimGraphNode_SkeletalControlBase::GetTooltipText() const
{
	return GetControllerDescription();
}

FText UAnimGraphNode_SkeletalControlBase::GetControllerDescription() const
{
	return FText::FromString(TEXT("Skeletal Control Base"));
}
