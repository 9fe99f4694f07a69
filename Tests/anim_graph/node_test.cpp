// The node as the animation-graph editor sees it: texts, its runtime node, pin and preview copies.

#include "anim_graph_fixture.h"
#include "test_remap_classes.h"

#include "EdGraph/EdGraphPin.h"

using namespace kelvimo_tests;

namespace
{
	/** Reaches the protected operations of the skeletal-control base, as the engine does. */
	struct skeletal_control_access : UAnimGraphNode_SkeletalControlBase
	{
		static const FAnimNode_SkeletalControlBase* node_of(const UAnimGraphNode_SkeletalControlBase& GraphNode)
		{
			// The member pointer is named through the derived struct, which satisfies the
			// protected access, but its type belongs to the base that declares the function. It
			// can therefore be applied to any node of that base, and the virtual call still
			// reaches the node's own override. No skeletal_control_access object is ever created.
			return (GraphNode.*(&skeletal_control_access::GetNode))();
		}

		static FText description_of(const UAnimGraphNode_SkeletalControlBase& GraphNode)
		{
			return (GraphNode.*(&skeletal_control_access::GetControllerDescription))();
		}
	};

	// Compares the shown text as well as the namespace and key used to look up translations. A
	// text without a namespace or key yields an empty string here and fails the comparison instead
	// of stopping the test.
	void expect_localised(const FText& Text, const char* Key, const char* Source)
	{
		EXPECT_EQ(standin::to_utf8(Text), Source);
		EXPECT_EQ(standin::to_utf8(FTextInspector::GetNamespace(Text).Get(FString())), "KelvimoPose");
		EXPECT_EQ(standin::to_utf8(FTextInspector::GetKey(Text).Get(FString())), Key);
	}

	/** A bone map and remap choice a user could have set, to see that nothing else touches them. */
	void fill_user_settings(FKelvimoPoseNode& PoseNode)
	{
		for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
		{
			// The prefix makes each entry differ from both the unset name and the joint's own
			// name, so a reset or a refill with joint names would show up.
			PoseNode.bone_map[Index].BoneName = FName(*(FString(TEXT("bone_")) + kelvimo_bones::joint(Index).ToString()));
		}
		PoseNode.retarget_asset = UTestRigRemap::StaticClass();
	}

	// Covers the bone map and the two remap fields only; other fields of the pose node are not
	// compared.
	void expect_same_settings(const FKelvimoPoseNode& Actual, const FKelvimoPoseNode& Expected)
	{
		for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
		{
			EXPECT_EQ(Actual.bone_map[Index].BoneName, Expected.bone_map[Index].BoneName) << "joint " << Index;
		}
		EXPECT_EQ(Actual.retarget_asset.Get(), Expected.retarget_asset.Get());
		EXPECT_EQ(Actual.current_retarget_asset, Expected.current_retarget_asset);
	}
}

TEST(KelvimoPoseNode, EveryTitleTypeShowsTheBodyPoseTitle)
{
	UKelvimoPose* Node = new_node();
	const UEdGraphNode* AsGraphNode = Node;
	for (const ENodeTitleType::Type TitleType :
		{ENodeTitleType::FullTitle, ENodeTitleType::ListView, ENodeTitleType::EditableTitle, ENodeTitleType::MenuTitle})
	{
		SCOPED_TRACE(static_cast<int>(TitleType));
		expect_localised(AsGraphNode->GetNodeTitle(TitleType), "Kelvimo Pose", "Kelvimo Body Pose");
	}
	expect_localised(skeletal_control_access::description_of(*Node), "Kelvimo Pose", "Kelvimo Body Pose");
	expect_localised(AsGraphNode->GetTooltipText(), "KelvimoPose_Tooltip",
		"This node will make the character pose the same as the live feed from the defined Kelvimo.");
}

TEST(KelvimoPoseNode, GetNodeIsTheEmbeddedPoseNodeForTheNodesLife)
{
	UKelvimoPose* Node = new_node();
	const FAnimNode_SkeletalControlBase* First = skeletal_control_access::node_of(*Node);
	// The cast turns the member's address into one of its base type, so both sides compare as the
	// same pointer type.
	EXPECT_EQ(First, static_cast<const FAnimNode_SkeletalControlBase*>(&Node->node_));
	fill_user_settings(Node->node_);
	// Editing the settings must not move or replace the runtime node, so a pointer taken earlier
	// stays good while the node lives.
	EXPECT_EQ(skeletal_control_access::node_of(*Node), First);
}

TEST(KelvimoPoseNode, NewNodeStartsFromThePoseNodeDefaults)
{
	UKelvimoPose* Node = new_node();
	for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
	{
		EXPECT_TRUE(Node->node_.bone_map[Index].BoneName.IsNone()) << "joint " << Index;
	}
	EXPECT_EQ(Node->node_.current_retarget_asset, nullptr);
	EXPECT_EQ(Node->node_.retarget_asset.Get(), nullptr);
}

TEST(KelvimoPoseNode, PinDefaultsNeverReachThePoseNode)
{
	UKelvimoPose* Node = new_node();
	fill_user_settings(Node->node_);
	// A copy by value, so later changes to the node cannot alter what it is compared with.
	const FKelvimoPoseNode Before = Node->node_;

	UEdGraphPin Pin(Node, FName(TEXT("Alpha")));
	Pin.DefaultValue = TEXT("0.5");
	UAnimGraphNode_Base* AsAnimNode = Node;
	// The null pin goes first, then a real pin with a default value; neither call may change the
	// compared settings.
	for (UEdGraphPin* Edited : {static_cast<UEdGraphPin*>(nullptr), &Pin})
	{
		SCOPED_TRACE(Edited ? "a pin" : "no pin");
		AsAnimNode->CopyPinDefaultsToNodeData(Edited);
		expect_same_settings(Node->node_, Before);
	}
}

TEST(KelvimoPoseNode, PreviewNodeGetsTheRemapClassPickedOnTheNode)
{
	UKelvimoPose* Node = new_node();
	fill_user_settings(Node->node_);
	const FKelvimoPoseNode NodeBefore = Node->node_;

	// The preview instance still runs with what the node held before the user's last edit.
	FKelvimoPoseNode Preview;
	Preview.retarget_asset = ULiveLinkRemapAsset::StaticClass();
	Preview.bone_map[3].BoneName = FName(TEXT("preview_spine"));

	UAnimGraphNode_Base* AsAnimNode = Node;
	// Only the remap class is expected to cross over. The preview started with a different class,
	// so the copy is visible.
	AsAnimNode->CopyNodeDataToPreviewNode(&Preview);

	EXPECT_EQ(Preview.retarget_asset.Get(), UTestRigRemap::StaticClass());
	// Entry 3 keeps the preview's own name and entry 0 stays unset, although the node has names
	// for both. Together they show that the bone map is not copied.
	EXPECT_EQ(Preview.bone_map[3].BoneName, FName(TEXT("preview_spine")));
	EXPECT_TRUE(Preview.bone_map[0].BoneName.IsNone());
	expect_same_settings(Node->node_, NodeBefore);

	// A null preview must be accepted and leave the node as it was.
	AsAnimNode->CopyNodeDataToPreviewNode(nullptr);
	expect_same_settings(Node->node_, NodeBefore);
}
