// The base of editor nodes whose runtime node is a skeletal control.

#pragma once

#include "AnimGraphNode_Base.h"
#include "CoreMinimal.h"

#include "AnimGraphNode_SkeletalControlBase.generated.h"

struct FAnimNode_SkeletalControlBase;

UCLASS(Abstract)
class ANIMGRAPH_API UAnimGraphNode_SkeletalControlBase : public UAnimGraphNode_Base
{
	GENERATED_UCLASS_BODY()

public:
	virtual FText GetTooltipText() const override;

protected:
	/** A short name of what the controller does. */
	virtual FText GetControllerDescription() const;

	/** The runtime node this editor node stands for; every concrete node returns its own. */
	virtual const FAnimNode_SkeletalControlBase* GetNode() const PURE_VIRTUAL(UAnimGraphNode_SkeletalControlBase::GetNode, return nullptr;);
};
