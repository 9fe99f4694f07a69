// What an animation-blueprint compile writes about the node: the failure table of the node's
// checks, letter case and number suffixes of bone names, the remap object each compile makes.

#include "anim_graph_fixture.h"
#include "test_remap_classes.h"

#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"
#include "standin/call_trace.h"
#include "standin/object_testing.h"

#include <functional>

using namespace kelvimo_tests;

namespace
{
	// Compiles an animation-blueprint node against test skeletons and compares what the compile
	// logs, and what it leaves in the node, with fixed expectations. The strings and small
	// builders give the message texts that the tests share. A test sets the node's remap class and
	// bone map, calls compile with a skeleton or null, then reads the log, the remap object or the
	// driven bones. The fixture's node lives through one whole test, so what one compile leaves in
	// node_ is there for the next unless the test resets it.
	const std::string M1 = "could not get retarget asset!";
	const std::string M2 = "Bone map override appears to not be set.  If is set, try recompiling";
	// Ends the expected log of every table row, as a note, whether or not the checks before it
	// failed. The leading "@@" marks where the node link goes.
	const std::string M6 =
		"@@ - For this animation node to work properly the character needs to be in T-pose when this node is evaluating the pose and all bones in "
		"Bone Map need to be specified. This node will change the body position of the character to match that of the Vestiro, assuming the "
		"character is in TPose, which means it will set an absolute position of the character. If you want to change the position of the "
		"character is better to do it after this node. The alpha value of this node is ignored at the moment.";

	// Takes the class name as the engine reflects it, without the C++ prefix: UTestRigRemap is
	// expected as "TestRigRemap".
	std::string m3(const char* ClassName)
	{
		return std::string("retarget asset: ") + ClassName;
	}

	std::string m4(const std::string& Joint)
	{
		return "@@ - Bone " + Joint + " override in the bone override map is not set";
	}

	std::string m5(const std::string& Override, const std::string& Joint)
	{
		return "@@ - Bone override of \"" + Override + "\" for \"" + Joint + "\" in the bone override map wasn't found in the skeleton";
	}

	// The engine's own check, which runs first: the bone map is among the node's bone references.
	std::string engine(const std::string& Bone)
	{
		return "@@ - Bone " + Bone + " not found in Skeleton";
	}

	struct expected_message
	{
		EMessageSeverity::Type severity;
		std::string format;
	};

	// NumWarnings counts these, the engine's included, so each one in a row's expected list adds
	// one to expected_warnings; a note adds none.
	expected_message warning(const std::string& Format)
	{
		return {EMessageSeverity::Warning, Format};
	}

	expected_message note(const std::string& Format)
	{
		return {EMessageSeverity::Info, Format};
	}

	class KelvimoPoseValidation : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Node = new_node();
			// Rooted because the fixture's plain pointers do not hold an object against the
			// garbage collector, which one test runs on purpose.
			Node->AddToRoot();
			JointSkeleton = make_skeleton(joint_names());
			JointSkeleton->AddToRoot();
			standin::clear_engine_calls();
		}

		void TearDown() override
		{
			JointSkeleton->RemoveFromRoot();
			Node->RemoveFromRoot();
		}

		/** Checks severities, texts, order, and that exactly the "@@" messages link to the node. */
		void expect_messages(const FCompilerResultsLog& Log, const std::vector<expected_message>& Expected)
		{
			const std::vector<seen_message> Seen = read_messages(Log);
			// The sizes must agree before the loop, which uses one index for both lists. A failed
			// ASSERT leaves this helper but not the calling test, which goes on with its next
			// statement.
			ASSERT_EQ(Seen.size(), Expected.size());
			for (size_t Index = 0; Index < Seen.size(); ++Index)
			{
				SCOPED_TRACE("message " + std::to_string(Index) + ": " + Expected[Index].format);
				EXPECT_EQ(Seen[Index].severity, Expected[Index].severity);
				EXPECT_EQ(Seen[Index].format(), Expected[Index].format);
				// True when the text begins with "@@": from position 0, rfind tries no later
				// place.
				const bool bLinks = Expected[Index].format.rfind("@@", 0) == 0;
				if (bLinks)
				{
					ASSERT_EQ(Seen[Index].tokens.size(), 3u);
					EXPECT_EQ(Seen[Index].tokens[0].type, EMessageToken::Text);
					EXPECT_EQ(Seen[Index].tokens[0].text, "");
					EXPECT_EQ(Seen[Index].tokens[1].type, EMessageToken::EdGraph);
					EXPECT_EQ(Seen[Index].tokens[1].object, Node);
					EXPECT_EQ(Seen[Index].tokens[1].text, "Kelvimo Body Pose");
					EXPECT_EQ(Seen[Index].tokens[2].type, EMessageToken::Text);
				}
				else
				{
					ASSERT_EQ(Seen[Index].tokens.size(), 1u);
					EXPECT_EQ(Seen[Index].tokens[0].type, EMessageToken::Text);
				}
			}
		}

		UKelvimoPose* Node = nullptr;
		USkeleton* JointSkeleton = nullptr;
	};

	// How a row's skeleton is made. None passes null; the last kind has the joints' bones but is
	// flagged as not yet post-loaded, and is expected to skip the bone checks just as null does.
	enum class skeleton_kind
	{
		none,
		joints,
		joints_waiting_for_post_load,
	};

	struct failure_case
	{
		const char* name;
		UClass* (*retarget_class)();
		skeleton_kind skeleton;
		std::function<void(FKelvimoPoseNode&)> fill_bone_map;
		std::vector<expected_message> expected;
		int32 expected_warnings;
		bool expect_remap_object;
	};

	UClass* no_class()
	{
		return nullptr;
	}

	UClass* rig_remap()
	{
		return UTestRigRemap::StaticClass();
	}

	UClass* plain_remap()
	{
		return ULiveLinkRemapAsset::StaticClass();
	}

	// Returned as a plain UClass*, so it compiles as a value for the TSubclassOf property, which
	// checks at run time and reads as null for a class not derived from ULiveLinkRemapAsset.
	UClass* not_a_remap()
	{
		return UTestNotARemap::StaticClass();
	}

	// With 24 joints this gives 26 messages: the class note, 24 warnings in joint order and the
	// closing note. The engine's check adds nothing for an override of None.
	std::vector<expected_message> all_joints_unset()
	{
		std::vector<expected_message> Out{note(m3("TestRigRemap"))};
		for (const FName& Joint : joint_names())
		{
			Out.push_back(warning(m4(standin::to_utf8(Joint.ToString()))));
		}
		Out.push_back(note(M6));
		return Out;
	}
}

TEST_F(KelvimoPoseValidation, FailureTableGivesItsMessagesInOrder)
{
	const std::vector<failure_case> Cases = {
		{"no retarget class, empty bone map", &no_class, skeleton_kind::joints, [](FKelvimoPoseNode&) {
		 },
			{warning(M1), warning(M2), note(M6)}, 2, false},
		{"class that is not a remap class", &not_a_remap, skeleton_kind::joints, [](FKelvimoPoseNode&) {
		 },
			{warning(M1), warning(M2), note(M6)}, 2, false},
		{"valid class, no skeleton", &rig_remap, skeleton_kind::none, [](FKelvimoPoseNode&) {
		 },
			{note(m3("TestRigRemap")), note(M6)}, 0, true},
		{"valid class, skeleton waiting for post-load", &rig_remap, skeleton_kind::joints_waiting_for_post_load, [](FKelvimoPoseNode& PoseNode) {
			 // No bone has this name, yet the row expects no warning: neither check may look up
			 // bones before post-load.
			 PoseNode.bone_map[13].BoneName = FName(TEXT("LeftCollarBone"));
		 },
			{note(m3("TestRigRemap")), note(M6)}, 0, true},
		{"no retarget class, an override that names no bone", &no_class, skeleton_kind::joints, [](FKelvimoPoseNode& PoseNode) {
			 // The engine's warning appears even without a remap class, but m5 does not, since the
			 // node's joint checks are not reached: 1 + 2 = 3 warnings.
			 PoseNode.bone_map[13].BoneName = FName(TEXT("LeftCollarBone"));
		 },
			{warning(engine("LeftCollarBone")), warning(M1), warning(M2), note(M6)}, 3, false},
		{"every override names a bone", &plain_remap, skeleton_kind::joints, &map_joints_to_themselves, {note(m3("LiveLinkRemapAsset")), note(M6)}, 0, true},
		{"every override unset", &rig_remap, skeleton_kind::joints, [](FKelvimoPoseNode&) {
		 },
			all_joints_unset(), 24, true},
		{"one override names no bone of the skeleton", &rig_remap, skeleton_kind::joints, [](FKelvimoPoseNode& PoseNode) {
			 map_joints_to_themselves(PoseNode);
			 PoseNode.bone_map[13].BoneName = FName(TEXT("LeftCollarBone"));
		 },
			{warning(engine("LeftCollarBone")), note(m3("TestRigRemap")), warning(m5("LeftCollarBone", "l_collar")), note(M6)}, 2, true},
		{"an unset and a missing override, in joint order", &rig_remap, skeleton_kind::joints, [](FKelvimoPoseNode& PoseNode) {
			 map_joints_to_themselves(PoseNode);
			 // Set in reverse to show that the node's warnings follow the joint index, pelvis at 0
			 // before r_hand at 23. The engine warns about Hand_R alone, which makes 3 warnings in
			 // all.
			 PoseNode.bone_map[23].BoneName = FName(TEXT("Hand_R"));
			 PoseNode.bone_map[0].BoneName = NAME_None;
		 },
			{warning(engine("Hand_R")), note(m3("TestRigRemap")), warning(m4("pelvis")), warning(m5("Hand_R", "r_hand")), note(M6)}, 3, true},
	};

	for (const failure_case& Case : Cases)
	{
		SCOPED_TRACE(Case.name);
		UKelvimoPose* const CaseNode = Node;
		// A failed compile keeps the earlier remap object, so each row starts from a new node_.
		// Without this the fifth row would find the object made by the fourth.
		CaseNode->node_ = FKelvimoPoseNode();
		CaseNode->node_.retarget_asset = Case.retarget_class();
		Case.fill_bone_map(CaseNode->node_);

		USkeleton* Skeleton = nullptr;
		if (Case.skeleton != skeleton_kind::none)
		{
			Skeleton = make_skeleton(joint_names());
			if (Case.skeleton == skeleton_kind::joints_waiting_for_post_load)
			{
				Skeleton->SetFlags(RF_NeedPostLoad);
			}
		}

		FCompilerResultsLog Log;
		compile(CaseNode, Skeleton, Log);

		expect_messages(Log, Case.expected);
		EXPECT_EQ(Log.NumWarnings, Case.expected_warnings);
		EXPECT_EQ(Log.NumErrors, 0);

		ULiveLinkRemapAsset* const Made = CaseNode->node_.current_retarget_asset;
		if (Case.expect_remap_object)
		{
			ASSERT_NE(Made, nullptr);
			EXPECT_EQ(Made->GetClass(), Case.retarget_class());
			EXPECT_EQ(Made->GetOuter(), GetTransientPackage());
			// InitBoneMap ran: every joint now knows the bone it drives.
			EXPECT_FALSE(CaseNode->node_.get_driven_bone(0).IsNone());
		}
		else
		{
			EXPECT_EQ(Made, nullptr);
			EXPECT_TRUE(CaseNode->node_.get_driven_bone(0).IsNone());
		}
	}
}

// The property holds an unresolved path here instead of a class. All three paths are expected to
// end as an empty class does: M1, M2 and the closing note.
TEST_F(KelvimoPoseValidation, RemapClassThatDoesNotLoadAsARemapClassIsReportedNotFatal)
{
	struct unresolved_case
	{
		const char* name;
		const TCHAR* path;
	};
	const std::vector<unresolved_case> Cases = {
		{"a class that no longer exists", TEXT("/Script/anim_graph_tests.RemovedRemap")},
		{"a package that does not exist", TEXT("/Game/Missing/BP_Remap.BP_Remap_C")},
		{"a class that loads but is not a remap class", TEXT("/Script/anim_graph_tests.TestNotARemap")},
	};
	for (const unresolved_case& Case : Cases)
	{
		SCOPED_TRACE(Case.name);
		Node->node_ = FKelvimoPoseNode();
		Node->node_.retarget_asset = TSubclassOf<ULiveLinkRemapAsset>(standin::make_unresolved_object_ptr<UClass>(Case.path));

		UK2Node* AsK2Node = Node;
		// Preloading comes before the compile, so a path that can be loaded gets its chance; the
		// third names a real class and is turned down for its type.
		AsK2Node->PreloadRequiredAssets();
		FCompilerResultsLog Log;
		compile(Node, JointSkeleton, Log);

		expect_messages(Log, {warning(M1), warning(M2), note(M6)});
		EXPECT_EQ(Log.NumWarnings, 2);
		EXPECT_EQ(Node->node_.current_retarget_asset, nullptr);
	}
}

// A non-null current_retarget_asset therefore does not prove that the last compile succeeded; the
// log has to be read for that.
TEST_F(KelvimoPoseValidation, FailedCompileKeepsTheRemapObjectOfTheLastGoodOne)
{
	Node->node_.retarget_asset = UTestRigRemap::StaticClass();
	FCompilerResultsLog FirstLog;
	compile(Node, JointSkeleton, FirstLog);
	ULiveLinkRemapAsset* const Kept = Node->node_.current_retarget_asset;
	ASSERT_NE(Kept, nullptr);

	Node->node_.retarget_asset = UTestNotARemap::StaticClass();
	FCompilerResultsLog SecondLog;
	compile(Node, JointSkeleton, SecondLog);

	EXPECT_EQ(Node->node_.current_retarget_asset, Kept);
	EXPECT_EQ(SecondLog.NumWarnings, 2);
}

TEST_F(KelvimoPoseValidation, RemapObjectIsInitialisedBeforeTheBoneMapIsPrepared)
{
	// The rig remap names bones only once initialised, so the driven bones show the order.
	Node->node_.retarget_asset = UTestRigRemap::StaticClass();
	Node->node_.bone_map[1].BoneName = FName(TEXT("LeftUpLeg"));
	FCompilerResultsLog Log;
	// A null skeleton shows that driven bones are worked out without one: joint 1 keeps its
	// override, while joints 0 and 23 have none and get the remap's "rig_" names.
	compile(Node, nullptr, Log);

	auto* const Remap = static_cast<UTestRigRemap*>(Node->node_.current_retarget_asset);
	ASSERT_NE(Remap, nullptr);
	EXPECT_TRUE(Remap->bInitialized);
	EXPECT_EQ(Node->node_.get_driven_bone(0), FName(TEXT("rig_pelvis")));
	EXPECT_EQ(Node->node_.get_driven_bone(1), FName(TEXT("LeftUpLeg")));
	EXPECT_EQ(Node->node_.get_driven_bone(23), FName(TEXT("rig_r_hand")));
	// The overrides stay as the user set them.
	EXPECT_TRUE(Node->node_.bone_map[0].BoneName.IsNone());
}

TEST_F(KelvimoPoseValidation, BaseCheckRunsOnEveryPath)
{
	const std::vector<UClass*> Classes = {nullptr, UTestRigRemap::StaticClass()};
	for (UClass* Class : Classes)
	{
		SCOPED_TRACE(Class ? "with a remap class" : "without a remap class");
		// Cleared for each class, so the count below covers one compile.
		standin::clear_engine_calls();
		Node->node_.retarget_asset = Class;
		FCompilerResultsLog Log;
		compile(Node, JointSkeleton, Log);

		int32 BaseChecks = 0;
		for (const std::string& Call : standin::engine_calls())
		{
			if (Call.rfind("UAnimGraphNode_Base::ValidateAnimNodeDuringCompilation", 0) == 0)
			{
				++BaseChecks;
			}
		}
		EXPECT_EQ(BaseChecks, 1);
	}
}

// Engine names ignore letter case and store a trailing "_<number>" apart from the text, unless it
// has a leading zero. So "SPINE_2" equals "spine_2", while "spine_02" stays whole and differs;
// "chest2" has no underscore, so it has no number part to match that of "chest_2".
TEST_F(KelvimoPoseValidation, BoneNamesCompareAsEngineNames)
{
	struct name_case
	{
		const char* skeleton_bone;
		const char* override_name;
		bool found;
	};
	const std::vector<name_case> Cases = {
		{"spine_2", "SPINE_2", true},
		{"Hips", "hips", true},
		{"spine_2", "spine_2", true},
		{"spine_2", "spine_02", false},
		{"spine_2", "spine_3", false},
		{"chest2", "chest_2", false},
	};
	Node->node_.retarget_asset = ULiveLinkRemapAsset::StaticClass();
	for (const name_case& Case : Cases)
	{
		SCOPED_TRACE(std::string(Case.override_name) + " against skeleton bone " + Case.skeleton_bone);
		std::vector<FName> Bones = joint_names();
		Bones.push_back(FName(UTF8_TO_TCHAR(Case.skeleton_bone)));
		USkeleton* Skeleton = make_skeleton(Bones);

		// Rewrites the overrides, so entry 6, spine2, does not keep the name from the case before.
		map_joints_to_themselves(Node->node_);
		Node->node_.bone_map[6].BoneName = FName(UTF8_TO_TCHAR(Case.override_name));

		FCompilerResultsLog Log;
		compile(Node, Skeleton, Log);

		// The engine's check and the node's own agree on what is found.
		EXPECT_EQ(Log.NumWarnings, Case.found ? 0 : 2);
		if (!Case.found)
		{
			const std::vector<seen_message> Seen = read_messages(Log);
			// The engine's warning, the class note, the node's warning and the closing note, which
			// puts the two warnings at 0 and 2.
			ASSERT_EQ(Seen.size(), 4u);
			EXPECT_EQ(Seen[0].format(), engine(Case.override_name));
			EXPECT_EQ(Seen[2].format(), m5(Case.override_name, "spine2"));
		}
	}
}

TEST_F(KelvimoPoseValidation, OnlyTheOverrideIsLookedUpNotTheJoint)
{
	// A skeleton that has every joint's own name but none of the overrides.
	Node->node_.retarget_asset = ULiveLinkRemapAsset::StaticClass();
	// Gives names such as "mixamo_pelvis", which the skeleton lacks. If the joint's own name were
	// accepted instead, the node's 24 warnings would be gone and the engine's 24 would remain.
	for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
	{
		Node->node_.bone_map[Index].BoneName = FName(*(FString(TEXT("mixamo_")) + kelvimo_bones::joint(Index).ToString()));
	}
	FCompilerResultsLog Log;
	compile(Node, JointSkeleton, Log);
	// Each missing override twice: the engine's warning and the node's.
	EXPECT_EQ(Log.NumWarnings, 48);
}

TEST_F(KelvimoPoseValidation, TwoCompilesLeaveTwoRemapObjectsAndOnlyTheSecondIsKept)
{
	Node->node_.retarget_asset = UTestRigRemap::StaticClass();
	FCompilerResultsLog FirstLog;
	compile(Node, JointSkeleton, FirstLog);
	// Weak, so the test does not keep the first object alive, and the pointer reads as null once
	// the object is collected, where a raw one would dangle.
	TWeakObjectPtr<ULiveLinkRemapAsset> First(Node->node_.current_retarget_asset);

	FCompilerResultsLog SecondLog;
	compile(Node, JointSkeleton, SecondLog);
	ULiveLinkRemapAsset* const Second = Node->node_.current_retarget_asset;

	ASSERT_NE(Second, nullptr);
	EXPECT_NE(First.Get(), Second);
	// The first object is dropped, not destroyed: it is still a valid object of the transient package.
	ASSERT_TRUE(First.IsValid());
	EXPECT_EQ(First->GetOuter(), GetTransientPackage());

	// Nothing refers to it any more, so the collector takes it; the node still holds the second one.
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	EXPECT_FALSE(First.IsValid());
	EXPECT_EQ(Node->node_.current_retarget_asset, Second);
	EXPECT_TRUE(IsValid(Node->node_.current_retarget_asset));
}

TEST_F(KelvimoPoseValidation, LinkedMessagesMarkTheNode)
{
	FCompilerResultsLog Log;
	compile(Node, JointSkeleton, Log);
	EXPECT_TRUE(Node->bHasCompilerMessage);
	// With no remap class the log holds M1 and M2, which carry no link, and the linked closing
	// note. The node takes its severity from the linked message, hence Info despite two warnings
	// in the log.
	EXPECT_EQ(Node->ErrorType, static_cast<int32>(EMessageSeverity::Info));
	EXPECT_NE(standin::to_utf8(Node->ErrorMsg).find("For this animation node to work properly"), std::string::npos);
}
