// Copyright kelvimo. All Rights Reserved.

#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "AnimGraphNode_Base.h"
#include "Animation/Skeleton.h"
#include "Kismet2/CompilerResultsLog.h"
#include "LiveLinkRemapAsset.h"
#include "ReferenceSkeleton.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "kelvimo_bones.h"
#include "kelvimo_pose.h"

// Checks the compile-time validation of the pose node's bone overrides against a skeleton built in
// memory, so no asset is needed. Each test starts from a fresh skeleton and node whose overrides
// all match.
BEGIN_DEFINE_SPEC(FkelvimoBodyPoseTest, "kelvimo.BodyPoseNode", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
	UKelvimoPose* Node = nullptr;
	USkeleton* Skeleton = nullptr;
END_DEFINE_SPEC(FkelvimoBodyPoseTest)

void FkelvimoBodyPoseTest::Define()
{
	BeforeEach([this]() {
		// A skeleton with one bone per joint, named as the joints are, each below the one before.
		Skeleton = NewObject<USkeleton>(GetTransientPackage());
		{
			// The modifier rebuilds the skeleton's bone data when it is destroyed, so the inner
			// scope has to end before the skeleton is used.
			FReferenceSkeletonModifier Modifier(Skeleton);
			for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
			{
				const FName& Name = kelvimo_bones::joint(Joint);
				// The parent index is Joint - 1: joint 0 gets -1 and becomes the root, joint 1
				// hangs below bone 0, and so on in one chain.
				Modifier.Add(FMeshBoneInfo(Name, Name.ToString(), Joint - 1), FTransform::Identity);
			}
		}
		Node = NewObject<UKelvimoPose>(GetTransientPackage());
		Node->node_.retarget_asset = ULiveLinkRemapAsset::StaticClass();
		for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
		{
			// Every override names an existing bone, so a test that breaks one entry knows where
			// the warnings come from.
			Node->node_.bone_map[Joint].BoneName = kelvimo_bones::joint(Joint);
		}
	});

	Describe("ValidateAnimNodeDuringCompilation", [this]() {
		It("warns about nothing when every override names a bone of the skeleton", [this]() {
			FCompilerResultsLog Log;
			// The blueprint compiler calls it through the graph node's base class.
			static_cast<UAnimGraphNode_Base*>(Node)->ValidateAnimNodeDuringCompilation(Skeleton, Log);
			TestEqual(TEXT("warnings"), Log.NumWarnings, 0);
			TestEqual(TEXT("errors"), Log.NumErrors, 0);
		});

		It("warns twice when an override names no bone: the engine's check, then the node's naming the joint", [this]() {
			// Entry 13 belongs to the joint l_collar, the name the node's own message is expected
			// to contain. The skeleton has a bone called l_collar but none called LeftCollarBone.
			Node->node_.bone_map[13].BoneName = FName(TEXT("LeftCollarBone"));
			FCompilerResultsLog Log;
			// The blueprint compiler calls it through the graph node's base class.
			static_cast<UAnimGraphNode_Base*>(Node)->ValidateAnimNodeDuringCompilation(Skeleton, Log);
			TestEqual(TEXT("warnings"), Log.NumWarnings, 2);
			bool bEngines = false;
			bool bNodes = false;
			for (const TSharedRef<FTokenizedMessage>& Message : Log.Messages)
			{
				const FString Text = Message->ToText().ToString();
				// The flags accumulate over all messages, so the order in which the two warnings
				// were logged does not matter.
				bEngines = bEngines || Text.Contains(TEXT("Bone LeftCollarBone not found in Skeleton"));
				// The quotation marks are part of the search, so the engine's wording, which is
				// matched without them, cannot be taken for the node's message.
				bNodes = bNodes || (Text.Contains(TEXT("\"LeftCollarBone\"")) && Text.Contains(TEXT("\"l_collar\"")));
			}
			TestTrue(TEXT("the engine's message naming LeftCollarBone"), bEngines);
			TestTrue(TEXT("the node's message naming \"LeftCollarBone\" and \"l_collar\""), bNodes);
		});
	});
}

#endif
