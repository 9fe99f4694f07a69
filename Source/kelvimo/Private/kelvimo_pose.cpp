// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_pose.h"

#include "Animation/Skeleton.h"
#include "Kismet2/CompilerResultsLog.h"
#include "UObject/LinkerLoad.h"
#include "UObject/Package.h"

// Gives the body pose node its editor side: its texts, the early load of its remap class and the
// checks made when its Blueprint compiles. All of it works on node_, the runtime node embedded in
// this graph node. Validation makes a remap object from the picked class, lets node_ resolve its
// bone names through it, then compares the bone map's entries with the skeleton. What it finds
// goes to the message log as notes and warnings, never as errors.
#define LOCTEXT_NAMESPACE "KelvimoPose"

UKelvimoPose::UKelvimoPose(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, node_()
{
}

UKelvimoPose::UKelvimoPose(FVTableHelper& Helper)
	: Super(Helper)
	, node_()
{
}

FText UKelvimoPose::GetNodeTitle(ENodeTitleType::Type /*TitleType*/) const
{
	return GetControllerDescription();
}

FText UKelvimoPose::GetTooltipText() const
{
	return LOCTEXT("KelvimoPose_Tooltip", "This node will make the character pose the same as the live feed from the defined Kelvimo.");
}

FText UKelvimoPose::GetControllerDescription() const
{
	return LOCTEXT("Kelvimo Pose", "Kelvimo Body Pose");
}

const FAnimNode_SkeletalControlBase* UKelvimoPose::GetNode() const
{
	// Points into this object, so the result is valid only as long as the graph node lives.
	return &node_;
}

void UKelvimoPose::CopyPinDefaultsToNodeData(UEdGraphPin* /*InPin*/)
{
	// The node has no pins whose defaults feed node_.
}

void UKelvimoPose::CopyNodeDataToPreviewNode(FAnimNode_Base* InPreviewNode)
{
	// The preview must show the remap class the user picked on this node, so the pick flows into
	// the preview's runtime node and never back.
	if (InPreviewNode == nullptr)
	{
		return;
	}
	// The cast is unchecked: the caller must pass the preview counterpart of node_, which is a
	// FKelvimoPoseNode.
	FKelvimoPoseNode* PreviewNode = static_cast<FKelvimoPoseNode*>(InPreviewNode);
	// When the preview node holds no remap object of its own, its InitializeBoneReferences reads
	// the bone names from this class's defaults.
	PreviewNode->retarget_asset = node_.retarget_asset;
}

void UKelvimoPose::PreloadRequiredAssets()
{
	UClass* const RetargetClass = node_.retarget_asset.Get();
	// RF_NeedLoad marks a class whose data has not been read from its package yet; validation
	// later creates an object from that class, so it has to be loaded by then.
	if (RetargetClass == nullptr || !RetargetClass->HasAnyFlags(RF_NeedLoad))
	{
		return;
	}
	if (FLinkerLoad* Linker = RetargetClass->GetLinker())
	{
		Linker->Preload(RetargetClass);
	}
}

void UKelvimoPose::ValidateAnimNodeDuringCompilation(USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	Super::ValidateAnimNodeDuringCompilation(ForSkeleton, MessageLog);

	UClass* const RetargetClass = node_.retarget_asset.Get();
	// Without a usable class no remap object is made and the bone map is not checked; the usage
	// note at the end is still logged.
	if (!IsValid(RetargetClass))
	{
		MessageLog.Warning(TEXT("could not get retarget asset!"), this);
		MessageLog.Warning(TEXT("Bone map override appears to not be set.  If is set, try recompiling"), this);
	}
	else
	{
		const FString RetargetNote = FString(TEXT("retarget asset: ")) + RetargetClass->GetFName().ToString();
		MessageLog.Note(*RetargetNote, this);

		// The object made by the previous compile is left to garbage collection.
		node_.current_retarget_asset = NewObject<ULiveLinkRemapAsset>(GetTransientPackage(), RetargetClass);
		if (node_.current_retarget_asset != nullptr)
		{
			// Has to come before InitBoneMap, which asks this object for the bone name of each
			// joint without an override.
			node_.current_retarget_asset->Initialize();
		}

		if (node_.current_retarget_asset == nullptr || !node_.current_retarget_asset->IsValidLowLevel())
		{
			MessageLog.Warning(TEXT("Bone map override appears to not be set.  If is set, try recompiling"), this);
		}
		else
		{
			node_.InitBoneMap();

			// A skeleton still waiting for its post-load may not have its bones yet.
			if (ForSkeleton != nullptr && !ForSkeleton->HasAnyFlags(RF_NeedPostLoad))
			{
				// Joint index and bone_map index are the same number, so entry 0 is checked as
				// pelvis and entry 4 as l_knee.
				for (int32 JointIndex = 0; JointIndex < kelvimo_bones::joint_count; ++JointIndex)
				{
					check_for_warnings(kelvimo_bones::joint(JointIndex), node_.bone_map[JointIndex], ForSkeleton, MessageLog);
				}
			}
		}
	}

	const FText UsageNote = LOCTEXT("UsageNote",
		"@@ - For this animation node to work properly the character needs to be in T-pose when this node is evaluating the pose and all bones in Bone Map need to be specified. This node will change the body position of the character to match that of the Vestiro, assuming the character is in TPose, which means it will set an absolute position of the character. If you want to change the position of the character is better to do it after this node. The alpha value of this node is ignored at the moment.");
	MessageLog.Note(*UsageNote.ToString(), this);
}

// Warns about one bone map entry, in one of two ways: the entry is empty, or it names a bone the
// skeleton lacks. For joint l_knee, an entry of None gives the first warning and an entry of
// "calf" on a skeleton without that bone gives the second. ForSkeleton must not be null, as it is
// used unchecked once an override is set.
void UKelvimoPose::check_for_warnings(FName BoneName, FBoneReference BoneReference, USkeleton* ForSkeleton, FCompilerResultsLog& MessageLog)
{
	const bool bHasOverride = !BoneReference.BoneName.IsNone();
	if (bHasOverride && ForSkeleton->GetReferenceSkeleton().FindBoneIndex(BoneReference.BoneName) != INDEX_NONE)
	{
		return;
	}

	FFormatNamedArguments Args;
	Args.Add(TEXT("BoneName"), FText::FromName(BoneName));

	if (!bHasOverride)
	{
		const FText Message = FText::Format(LOCTEXT("NoBoneFoundToModify", "@@ - Bone {BoneName} override in the bone override map is not set"), Args);
		MessageLog.Warning(*Message.ToString(), this);
		return;
	}

	Args.Add(TEXT("OverrideName"), FText::FromName(BoneReference.BoneName));
	const FText Message = FText::Format(
		LOCTEXT("NoBoneFoundToModify", "@@ - Bone override of \"{OverrideName}\" for \"{BoneName}\" in the bone override map wasn't found in the skeleton"),
		Args);
	MessageLog.Warning(*Message.ToString(), this);
}

#undef LOCTEXT_NAMESPACE
