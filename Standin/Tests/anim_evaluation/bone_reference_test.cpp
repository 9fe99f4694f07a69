// Bone references resolved against a skeleton's bones: the indices they cache, what they log for a
// bone the skeleton lacks, and forgetting the cache.

#include "Animation/BoneReference.h"
#include "EngineLogs.h"
#include "anim_evaluation_fixture.h"
#include "standin/bone_containers.h"
#include "standin/log_testing.h"

using namespace kelvimo_tests;

namespace
{
	// Gives each test a fresh arm skeleton and a container with all its bones, so the expected
	// indices follow arm_bones: root 0, shoulder 1, elbow 2, wrist 3, head 4.
	class BoneReferenceTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			Skeleton = make_skeleton(arm_bones());
			Bones = standin::make_full_bone_container(*Skeleton);
			standin::set_log_verbosity(TEXT("LogAnimation"), ELogVerbosity::Log);
		}

		void TearDown() override
		{
			// The log level outlives the fixture, so it is set back for the tests that follow.
			standin::set_log_verbosity(TEXT("LogAnimation"), ELogVerbosity::Warning);
		}

		USkeleton* Skeleton = nullptr;
		FBoneContainer Bones;
	};
}

// Runs each kind of name through Initialize, then checks that the return value, cached indices,
// validity queries and log all agree.
TEST_F(BoneReferenceTest, InitializeFromRequiredBonesCachesTheIndicesOrLogsTheMissingBone)
{
	struct row
	{
		const char* name;
		FName bone;
		int32 index;
		// The name held after Initialize: a found bone takes the skeleton's spelling, so "ELBOW"
		// becomes "elbow" and blanks go, while an unknown name stays.
		FName resolved_name;
		bool logged;
	};
	const row Rows[] = {
		{"a bone", TEXT("elbow"), 2, TEXT("elbow"), false},
		{"the root", TEXT("root"), 0, TEXT("root"), false},
		{"case differs", TEXT("ELBOW"), 2, TEXT("elbow"), false},
		{"blanks around the name", TEXT("  wrist "), 3, TEXT("wrist"), false},
		{"not in the skeleton", TEXT("tail"), INDEX_NONE, TEXT("tail"), true},
		{"no name", NAME_None, INDEX_NONE, NAME_None, false},
	};
	for (const row& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		standin::FLogCapture Log;
		FBoneReference Reference(Row.bone);
		EXPECT_EQ(Reference.Initialize(Bones), Row.index != INDEX_NONE);
		EXPECT_EQ(Reference.BoneName, Row.resolved_name);
		EXPECT_EQ(Reference.BoneIndex, Row.index);
		// The container holds every bone, so compact pose indices equal skeleton indices and one
		// expected number serves both.
		EXPECT_EQ(Reference.CachedCompactPoseIndex.GetInt(), Row.index);
		EXPECT_EQ(Reference.GetCompactPoseIndex(Bones), FCompactPoseBoneIndex(Row.index));
		EXPECT_EQ(Reference.HasValidSetup(), Row.index != INDEX_NONE);
		EXPECT_EQ(Reference.IsValidToEvaluate(Bones), Row.index != INDEX_NONE);
		EXPECT_EQ(Reference.IsValidToEvaluate(), Row.index != INDEX_NONE);

		const TArray<standin::FLogLine> Lines = Log.LinesIn(TEXT("LogAnimation"));
		// An ASSERT, so that the test ends here instead of reading Lines[0] from an empty array.
		// An empty name fails quietly; only an unknown one logs.
		ASSERT_EQ(Lines.Num(), Row.logged ? 1 : 0);
		if (Row.logged)
		{
			EXPECT_TRUE(Lines[0].Text.Contains(TEXT("'tail' does not exist in Skeleton"))) << Lines[0].Text.Len();
			EXPECT_TRUE(Lines[0].Text.Contains(Skeleton->GetName()));
		}
	}
}

TEST_F(BoneReferenceTest, InitializeFromSkeletonUsesSkeletonIndicesWithoutACompactCache)
{
	FBoneReference Reference(TEXT("wrist"));
	ASSERT_TRUE(Reference.Initialize(Skeleton));
	EXPECT_EQ(Reference.BoneIndex, 3);
	EXPECT_TRUE(Reference.bUseSkeletonIndex);
	EXPECT_FALSE(Reference.IsValidToEvaluate());
	// Without a compact cache the index is looked up through the container, which again gives 3
	// because no bone is left out.
	EXPECT_EQ(Reference.GetCompactPoseIndex(Bones), FCompactPoseBoneIndex(3));

	FBoneReference Missing(TEXT("tail"));
	EXPECT_FALSE(Missing.Initialize(Skeleton));
	EXPECT_EQ(Missing.GetCompactPoseIndex(Bones), FCompactPoseBoneIndex(INDEX_NONE));
	// The cast selects the skeleton overload for a null pointer.
	EXPECT_FALSE(FBoneReference(TEXT("wrist")).Initialize(static_cast<const USkeleton*>(nullptr)));
}

TEST_F(BoneReferenceTest, InvalidatedOrReinitializedReferenceKeepsNoStaleIndex)
{
	FBoneReference Reference(TEXT("head"));
	ASSERT_TRUE(Reference.Initialize(Bones));
	ASSERT_EQ(Reference.CachedCompactPoseIndex.GetInt(), 4);

	// Forgets the index but keeps the name, so the reference can be resolved again below.
	Reference.InvalidateCachedBoneIndex();
	EXPECT_FALSE(Reference.HasValidSetup());
	EXPECT_FALSE(Reference.IsValidToEvaluate());
	EXPECT_FALSE(Reference.IsValidToEvaluate(Bones));
	EXPECT_EQ(Reference.BoneName, FName(TEXT("head")));

	// Resolved against another skeleton, where the bone sits elsewhere or is absent.
	USkeleton* Other = make_skeleton({{TEXT("root"), INDEX_NONE, FTransform::Identity}, {TEXT("head"), 0, FTransform::Identity}});
	const FBoneContainer OtherBones = standin::make_full_bone_container(*Other);
	ASSERT_TRUE(Reference.Initialize(Bones));
	// Initialized twice in a row without invalidating: head must move from index 4 to 1.
	ASSERT_TRUE(Reference.Initialize(OtherBones));
	EXPECT_EQ(Reference.GetCompactPoseIndex(OtherBones), FCompactPoseBoneIndex(1));

	USkeleton* Headless = make_skeleton({{TEXT("root"), INDEX_NONE, FTransform::Identity}, {TEXT("a"), 0, FTransform::Identity}});
	const FBoneContainer HeadlessBones = standin::make_full_bone_container(*Headless);
	// The reference still holds index 1 here, which is a real bone in this skeleton too, so only a
	// cleared index makes the next checks pass.
	EXPECT_FALSE(Reference.Initialize(HeadlessBones));
	EXPECT_FALSE(Reference.IsValidToEvaluate());
	EXPECT_FALSE(Reference.IsValidToEvaluate(HeadlessBones));

	// A reference resolved on the larger skeleton is not valid among the smaller one's bones.
	FBoneReference Wrist(TEXT("wrist"));
	ASSERT_TRUE(Wrist.Initialize(Bones));
	// Index 3 lies outside the two bones of this container.
	EXPECT_FALSE(Wrist.IsValidToEvaluate(OtherBones));
}
