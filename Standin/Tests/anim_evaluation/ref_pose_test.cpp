// Reference skeletons built the engine's way (FReferenceSkeletonModifier): the bones and their
// parent-relative reference transforms, and the hierarchies the modifier refuses.

#include "AnimationRuntime.h"
#include "anim_evaluation_fixture.h"

using namespace kelvimo_tests;

// The inner block sets the moment at which the bones appear: the modifier writes to the raw bone
// list while it lives, and its destruction makes them part of the final list. Checks inside the
// block therefore see two raw bones but a final count of 0, and checks after it see 2.
TEST(ReferenceSkeleton, ModifierAddsBonesThatTheSkeletonSeesOnceItIsGone)
{
	USkeleton* Skeleton = NewObject<USkeleton>(GetTransientPackage());
	// Its squared length is 4 + 4 = 8, so it is not a unit quaternion. Equal Z and W still mean a
	// yaw of 90 degrees, which is what the stored pose must hold once normalised.
	const FQuat Unnormalised(0, 0, 2, 2);
	{
		FReferenceSkeletonModifier Modifier(Skeleton);
		Modifier.Add(FMeshBoneInfo(TEXT("root"), TEXT("Root"), INDEX_NONE), FTransform(FVector(0, 0, 5)));
		Modifier.Add(FMeshBoneInfo(TEXT("spine"), TEXT("Spine"), 0), FTransform(Unnormalised, FVector(1, 2, 3), FVector(2, 2, 2)));
		EXPECT_EQ(Modifier.FindBoneIndex(TEXT("spine")), 1);
		EXPECT_EQ(Skeleton->GetReferenceSkeleton().GetRawBoneNum(), 2);
		EXPECT_EQ(Skeleton->GetReferenceSkeleton().GetNum(), 0);
		EXPECT_EQ(Skeleton->GetReferenceSkeleton().FindBoneIndex(TEXT("spine")), INDEX_NONE);
	}
	const FReferenceSkeleton& Reference = Skeleton->GetReferenceSkeleton();
	ASSERT_EQ(Reference.GetNum(), 2);
	// Bone names are FName values, which compare without regard to case, so the upper-case
	// spelling finds index 1.
	EXPECT_EQ(Reference.FindBoneIndex(TEXT("SPINE")), 1);
	EXPECT_EQ(Reference.GetParentIndex(1), 0);
	EXPECT_EQ(Reference.GetRefBoneInfo()[1].ExportName, FString(TEXT("Spine")));
	ASSERT_EQ(Reference.GetRefBonePose().Num(), 2);
	EXPECT_TRUE(near(Reference.GetRefBonePose()[1], FTransform(yaw(90), FVector(1, 2, 3), FVector(2, 2, 2))));
	EXPECT_TRUE(Reference.GetRefBonePose()[1].IsRotationNormalized());
	// Component space: the spine's translation is scaled and placed by the root.
	EXPECT_TRUE(near(FAnimationRuntime::GetComponentSpaceTransformRefPose(Reference, 1), FTransform(yaw(90), FVector(1, 2, 8), FVector(2, 2, 2))));
}

// EXPECT_DEATH runs its block in a child process, so the failed assertion of one row leaves the
// loop free to go on to the next.
TEST(ReferenceSkeletonDeathTest, ModifierRefusesABrokenHierarchy)
{
	struct row
	{
		const char* name;
		FMeshBoneInfo bone;
		const char* message;
	};
	// Each bone is added when only "root" exists, at index 0, and would itself get index 1. "Root"
	// collides because case is ignored, parent 1 would be the bone itself, and INDEX_NONE is
	// accepted only for the first bone.
	const row Rows[] = {
		{"duplicate name", FMeshBoneInfo(TEXT("Root"), TEXT("Root"), 0), "duplicate bone Root"},
		{"parent after the bone", FMeshBoneInfo(TEXT("arm"), TEXT("arm"), 1), "needs a parent added before it"},
		{"second root", FMeshBoneInfo(TEXT("other"), TEXT("other"), INDEX_NONE), "needs a parent added before it"},
	};
	for (const row& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		EXPECT_DEATH(
			{
				USkeleton* Skeleton = NewObject<USkeleton>(GetTransientPackage());
				FReferenceSkeletonModifier Modifier(Skeleton);
				Modifier.Add(FMeshBoneInfo(TEXT("root"), TEXT("root"), INDEX_NONE), FTransform::Identity);
				Modifier.Add(Row.bone, FTransform::Identity);
			},
			Row.message);
	}
}
