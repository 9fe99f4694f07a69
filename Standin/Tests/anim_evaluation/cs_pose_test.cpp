// Component-space poses: transforms computed lazily as Local * ParentComponentSpace, and skeletal
// control results blended in so that bones below a moved bone follow it.

#include "AnimationRuntime.h"
#include "BoneContainer.h"
#include "BonePose.h"
#include "anim_evaluation_fixture.h"
#include "standin/bone_containers.h"

using namespace kelvimo_tests;

namespace
{
	constexpr int32 Root = 0;
	constexpr int32 Shoulder = 1;
	constexpr int32 Elbow = 2;
	constexpr int32 Wrist = 3;
	constexpr int32 Head = 4;

	class CSPoseTest : public testing::Test
	{
	protected:
		void SetUp() override
		{
			Skeleton = make_skeleton(arm_bones());
			Bones = standin::make_full_bone_container(*Skeleton);
			Pose.InitPose(&Bones);
		}

		const FTransform& cs(int32 Bone)
		{
			return Pose.GetComponentSpaceTransform(FCompactPoseBoneIndex(Bone));
		}

		FTransform ref_cs(int32 Bone) const
		{
			return FAnimationRuntime::GetComponentSpaceTransformRefPose(Skeleton->GetReferenceSkeleton(), Bone);
		}

		// Every bone's component-space location, read once everything is settled.
		TArray<FVector> locations()
		{
			TArray<FVector> Out;
			for (int32 Bone = 0; Bone < Bones.GetCompactPoseNumBones(); ++Bone)
			{
				Out.Add(cs(Bone).GetLocation());
			}
			return Out;
		}

		USkeleton* Skeleton = nullptr;
		FBoneContainer Bones;
		FCSPose<FCompactPose> Pose;
	};
}

TEST_F(CSPoseTest, ComponentSpaceIsLocalTimesParentComponentSpace)
{
	// Worked by hand: the shoulder turns +X to +Y, so the elbow's 30 along X lies along +Y.
	EXPECT_TRUE(near(cs(Shoulder).GetLocation(), FVector(10, 0, 100)));
	EXPECT_TRUE(near(cs(Elbow).GetLocation(), FVector(10, 30, 100)));
	EXPECT_TRUE(near(cs(Elbow).GetRotation(), yaw(90)));
	EXPECT_TRUE(near(cs(Wrist).GetLocation(), FVector(10, 55, 100)));
	EXPECT_TRUE(near(cs(Wrist).GetRotation(), yaw(90) * pitch_axis(30)));
	for (int32 Bone = 0; Bone < Bones.GetCompactPoseNumBones(); ++Bone)
	{
		SCOPED_TRACE(Bone);
		EXPECT_TRUE(near(cs(Bone), ref_cs(Bone)));
	}
}

TEST_F(CSPoseTest, ComponentSpaceIsComputedWhenFirstAskedFor)
{
	// Not yet computed: the wrist is worked out from the shoulder as it is when asked for.
	const FTransform MovedShoulder(yaw(0), FVector(10, 0, 100));
	Pose.SetComponentSpaceTransform(FCompactPoseBoneIndex(Shoulder), MovedShoulder);
	EXPECT_TRUE(near(cs(Elbow).GetLocation(), FVector(40, 0, 100)));
	EXPECT_TRUE(near(cs(Wrist).GetLocation(), FVector(65, 0, 100)));

	// Already computed: setting one bone leaves what was computed below it alone.
	Pose.SetComponentSpaceTransform(FCompactPoseBoneIndex(Shoulder), FTransform(yaw(90), FVector(10, 0, 100)));
	EXPECT_TRUE(near(cs(Elbow).GetLocation(), FVector(40, 0, 100)));
}

TEST_F(CSPoseTest, FullWeightBlendMovesUnlistedChildrenWithTheirParentAndKeepsBoneLengths)
{
	struct row
	{
		const char* name;
		bool read_children_first;
	};
	const row Rows[] = {{"children not computed yet", false}, {"children already in component space", true}};
	for (const row& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		SetUp();
		const TArray<FVector> Before = locations();
		if (!Row.read_children_first)
		{
			Pose.InitPose(&Bones);
		}

		// The shoulder turns back to face +X, in place.
		const FTransform NewShoulder(FQuat::Identity, Before[Shoulder]);
		Pose.LocalBlendCSBoneTransforms({FBoneTransform(FCompactPoseBoneIndex(Shoulder), NewShoulder)}, 1.f);

		EXPECT_TRUE(near(cs(Shoulder), NewShoulder));
		EXPECT_TRUE(near(cs(Elbow).GetLocation(), FVector(40, 0, 100)));
		EXPECT_TRUE(near(cs(Wrist).GetLocation(), FVector(65, 0, 100)));
		EXPECT_TRUE(near(cs(Wrist).GetRotation(), pitch_axis(30)));
		EXPECT_NEAR((cs(Elbow).GetLocation() - cs(Shoulder).GetLocation()).Size(), 30.0, 1e-9);
		EXPECT_NEAR((cs(Wrist).GetLocation() - cs(Elbow).GetLocation()).Size(), 25.0, 1e-9);
		// Bones outside the moved branch stay.
		EXPECT_TRUE(near(cs(Root), ref_cs(Root)));
		EXPECT_TRUE(near(cs(Head), ref_cs(Head)));
	}
}

TEST_F(CSPoseTest, FullWeightBlendSetsEveryListedBoneAsGiven)
{
	// A parent and its child both listed: each lands where it is told; the bone below follows the child.
	const FTransform NewShoulder(FQuat::Identity, FVector(10, 0, 100));
	const FTransform NewElbow(yaw(-90), FVector(10, -30, 100));
	Pose.LocalBlendCSBoneTransforms(
		{FBoneTransform(FCompactPoseBoneIndex(Shoulder), NewShoulder), FBoneTransform(FCompactPoseBoneIndex(Elbow), NewElbow)}, 1.f);
	EXPECT_TRUE(near(cs(Shoulder), NewShoulder));
	EXPECT_TRUE(near(cs(Elbow), NewElbow));
	EXPECT_TRUE(near(cs(Wrist).GetLocation(), FVector(10, -55, 100)));
}

TEST_F(CSPoseTest, WeightBlendsTheBoneTowardsItsTarget)
{
	struct row
	{
		float alpha;
		double expected_yaw;
		double tolerance;
	};
	// The shoulder goes from yaw 90 towards yaw 0; below the relevance threshold nothing happens.
	const row Rows[] = {{0.f, 90.0, 1e-6}, {ZERO_ANIMWEIGHT_THRESH / 2, 90.0, 1e-6}, {0.25f, 67.5, blend_angle_tolerance}, {0.5f, 45.0, 1e-6},
		{0.75f, 22.5, blend_angle_tolerance}, {1.f, 0.0, 1e-6}};
	for (const row& Row : Rows)
	{
		SCOPED_TRACE(Row.alpha);
		SetUp();
		const FVector ShoulderLocation = cs(Shoulder).GetLocation();
		Pose.LocalBlendCSBoneTransforms({FBoneTransform(FCompactPoseBoneIndex(Shoulder), FTransform(FQuat::Identity, ShoulderLocation))}, Row.alpha);
		const double Yaw = yaw_degrees(cs(Shoulder).GetRotation());
		EXPECT_NEAR(Yaw, Row.expected_yaw, Row.tolerance);
		EXPECT_TRUE(near(cs(Shoulder).GetLocation(), ShoulderLocation));
		// The elbow stays 30 out along the shoulder's blended facing.
		EXPECT_NEAR((cs(Elbow).GetLocation() - ShoulderLocation).Size(), 30.0, 1e-9);
		EXPECT_TRUE(near(cs(Elbow).GetLocation(), ShoulderLocation + yaw(Yaw).RotateVector(FVector(30, 0, 0)), 1e-6));
	}
}

TEST_F(CSPoseTest, UnsortedBoneTransformsAssert)
{
	const TArray<FBoneTransform> ChildFirst = {
		FBoneTransform(FCompactPoseBoneIndex(Elbow), FTransform::Identity), FBoneTransform(FCompactPoseBoneIndex(Shoulder), FTransform::Identity)};
	EXPECT_DEATH(Pose.LocalBlendCSBoneTransforms(ChildFirst, 1.f), "sorted parents first");
	EXPECT_DEATH(Pose.LocalBlendCSBoneTransforms(ChildFirst, 0.5f), "sorted parents first");

	// Sorting with the engine's comparer makes the same list acceptable.
	TArray<FBoneTransform> Sorted = ChildFirst;
	Sorted.Sort(FCompareBoneTransformIndex());
	Pose.LocalBlendCSBoneTransforms(Sorted, 1.f);
	EXPECT_TRUE(near(cs(Elbow), FTransform::Identity));
}
