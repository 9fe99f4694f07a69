// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "AnimGraphNode_SkeletalControlBase.h"
#include "CoreMinimal.h"
#include "kelvimo_pose_node.h"

#include "kelvimo_pose.generated.h"

// Declares the animation graph node that wraps the runtime FKelvimoPoseNode for the editor. The
// user edits node_ in the details panel, and compiling the graph validates it and prepares its
// bone names.
class FCompilerResultsLog;
class UEdGraphPin;
class USkeleton;
struct FAnimNode_Base;
struct FBoneReference;

// clang-format on
UCLASS(meta = (Keywords = "Kelvimo Pose"))
class KELVIMO_API UKelvimoPose : public UAnimGraphNode_SkeletalControlBase
{
	GENERATED_BODY()

public:
	// Its retarget_asset and bone_map are the inputs of validation, which also writes
	// current_retarget_asset and the resolved bone names back into it.
	UPROPERTY(EditAnywhere, Category = Settings)
	FKelvimoPoseNode node_;

	UKelvimoPose(const FObjectInitializer& ObjectInitializer);
	// Used by the engine to obtain the class's virtual table on hot reload, not to make working
	// nodes.
	UKelvimoPose(FVTableHelper& Helper);

private:
	virtual FText GetNodeTitle(ENodeTitleType::Type TitleType) const override;
	virtual FText GetTooltipText() const override;
	virtual void PreloadRequiredAssets() override;
	virtual void ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog) override;
	virtual void CopyPinDefaultsToNodeData(UEdGraphPin* InPin) override;
	virtual void CopyNodeDataToPreviewNode(FAnimNode_Base* InPreviewNode) override;
	virtual FText GetControllerDescription() const override;
	virtual const FAnimNode_SkeletalControlBase* GetNode() const override;

	void check_for_warnings(FName BoneName, FBoneReference BoneReference, USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog);
};
