// The engine's own check of a graph node during a compile, which runs before the node's: every bone
// reference among the node's properties, however deep, that names a bone the skeleton lacks is a
// warning. The Kelvimo node holds its bone map there, so a missing bone is reported twice: by the
// engine, then by the node in its own words.

#include "anim_graph_fixture.h"
#include "test_graph_nodes.h"

#include "UObject/UObjectGlobals.h"

using namespace kelvimo_tests;

namespace
{
	std::string engine_warning(const std::string& Bone)
	{
		return "@@ - Bone " + Bone + " not found in Skeleton";
	}

	std::vector<std::string> formats(const FCompilerResultsLog& Log)
	{
		std::vector<std::string> Out;
		for (const seen_message& Message : read_messages(Log))
		{
			EXPECT_EQ(Message.severity, EMessageSeverity::Warning);
			Out.push_back(Message.format());
		}
		return Out;
	}

	class BaseCheck : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Skeleton = make_skeleton({FName(TEXT("pelvis")), FName(TEXT("spine")), FName(TEXT("head"))});
			Skeleton->AddToRoot();
		}

		void TearDown() override
		{
			Skeleton->RemoveFromRoot();
		}

		USkeleton* Skeleton = nullptr;
	};
}

TEST_F(BaseCheck, EveryMissingBoneAmongTheNodesPropertiesIsAWarningInPropertyOrder)
{
	UTestBoneReferenceNode* Node = NewObject<UTestBoneReferenceNode>(GetTransientPackage());
	Node->Direct.BoneName = FName(TEXT("direct_missing"));
	Node->Nested.Inner.BoneName = FName(TEXT("Spine"));
	Node->Nested.Pair[0].BoneName = NAME_None;
	Node->Nested.Pair[1].BoneName = FName(TEXT("pair_missing"));
	Node->Many[0].Inner.BoneName = FName(TEXT("head"));
	Node->Many[1].Inner.BoneName = FName(TEXT("many_inner_missing"));
	Node->Many[1].Pair[0].BoneName = FName(TEXT("many_pair_missing"));
	Node->Hidden.BoneName = FName(TEXT("hidden_missing"));

	FCompilerResultsLog Log;
	Node->ValidateAnimNodeDuringCompilation(Skeleton, Log);

	// A bone the skeleton has (in any letter case) and an unset reference are no finding; the
	// reference that is not a property is not seen.
	const std::vector<std::string> Expected = {engine_warning("direct_missing"), engine_warning("pair_missing"), engine_warning("many_inner_missing"),
		engine_warning("many_pair_missing")};
	EXPECT_EQ(formats(Log), Expected);
	EXPECT_EQ(Log.NumWarnings, 4);
	for (const seen_message& Message : read_messages(Log))
	{
		ASSERT_EQ(Message.tokens.size(), 3u);
		EXPECT_EQ(Message.tokens[1].object, Node);
	}
}

TEST_F(BaseCheck, NothingIsCheckedWithoutASkeletonOrWhileItWaitsForPostLoad)
{
	UTestBoneReferenceNode* Node = NewObject<UTestBoneReferenceNode>(GetTransientPackage());
	Node->Direct.BoneName = FName(TEXT("direct_missing"));

	FCompilerResultsLog WithoutSkeleton;
	Node->ValidateAnimNodeDuringCompilation(nullptr, WithoutSkeleton);
	EXPECT_EQ(WithoutSkeleton.Messages.Num(), 0);

	Skeleton->SetFlags(RF_NeedPostLoad);
	FCompilerResultsLog Waiting;
	Node->ValidateAnimNodeDuringCompilation(Skeleton, Waiting);
	EXPECT_EQ(Waiting.Messages.Num(), 0);
	Skeleton->ClearFlags(RF_NeedPostLoad);

	FCompilerResultsLog Loaded;
	Node->ValidateAnimNodeDuringCompilation(Skeleton, Loaded);
	EXPECT_EQ(formats(Loaded), std::vector<std::string>{engine_warning("direct_missing")});
}

// The Kelvimo node's bone map is a fixed array inside its runtime node: the engine finds it there,
// and its warning comes before all of the node's own messages.
TEST_F(BaseCheck, AMissingOverrideOfTheKelvimoNodeIsReportedByTheEngineAndByTheNode)
{
	UKelvimoPose* Node = new_node();
	Node->node_.retarget_asset = ULiveLinkRemapAsset::StaticClass();
	Node->node_.bone_map[0].BoneName = FName(TEXT("pelvis"));
	Node->node_.bone_map[15].BoneName = FName(TEXT("Head_01"));

	FCompilerResultsLog Log;
	compile(Node, Skeleton, Log);

	const std::vector<seen_message> Seen = read_messages(Log);
	ASSERT_GE(Seen.size(), 3u);
	EXPECT_EQ(Seen[0].severity, EMessageSeverity::Warning);
	EXPECT_EQ(Seen[0].format(), engine_warning("Head_01"));
	EXPECT_EQ(Seen[1].format(), "retarget asset: LiveLinkRemapAsset");
	int NodesOwn = 0;
	for (const seen_message& Message : Seen)
	{
		NodesOwn += Message.format() == "@@ - Bone override of \"Head_01\" for \"head\" in the bone override map wasn't found in the skeleton" ? 1 : 0;
	}
	EXPECT_EQ(NodesOwn, 1);
}
