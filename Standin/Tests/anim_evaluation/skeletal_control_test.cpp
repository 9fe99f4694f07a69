// A skeletal control run as the engine's animation instance runs it: the order of its calls, when
// its result is applied and when the input pose passes through unchanged, and bone references
// re-resolved when the skeleton changes.

#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"
#include "Animation/BoneReference.h"
#include "AnimationRuntime.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "anim_evaluation_fixture.h"
#include "standin/anim_evaluation.h"
#include "standin/log_testing.h"

using namespace kelvimo_tests;

namespace
{
	/** Turns one bone, in place, to face +X in component space; records what the engine calls. */
	struct FTurnBoneControl : public FAnimNode_SkeletalControlBase
	{
		// Set by name in each test. The index behind the name is valid only for the bone container
		// last passed to InitializeBoneReferences.
		FBoneReference Bone;
		bool bWantsPreUpdate = false;
		// Makes the evaluation return a higher bone index before the lower one, which breaks the
		// parents-first order.
		bool bEmitUnsorted = false;
		// Holds the calls in order. HasPreUpdate and IsValidToEvaluate are left out, so the
		// expected sequence does not depend on how often the engine asks them.
		std::vector<std::string> Calls;
		const UAnimInstance* PreUpdateInstance = nullptr;

		// The name is logged before the base runs, so whatever the base calls in turn would be
		// listed after it.
		virtual void Initialize_AnyThread(const FAnimationInitializeContext& Context) override
		{
			Calls.push_back("Initialize");
			FAnimNode_SkeletalControlBase::Initialize_AnyThread(Context);
		}
		virtual bool HasPreUpdate() const override
		{
			return bWantsPreUpdate;
		}
		virtual void PreUpdate(const UAnimInstance* InAnimInstance) override
		{
			Calls.push_back("PreUpdate");
			PreUpdateInstance = InAnimInstance;
		}

	protected:
		// Turns the bone name into an index for this container. It has to run again for another
		// skeleton, because the same name may sit at another index there or be missing.
		virtual void InitializeBoneReferences(const FBoneContainer& RequiredBones) override
		{
			Calls.push_back("InitializeBoneReferences");
			Bone.Initialize(RequiredBones);
		}
		// A false answer keeps both UpdateInternal and EvaluateSkeletalControl from running, so
		// the evaluation below can rely on a resolved bone.
		virtual bool IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones) override
		{
			(void)Skeleton;
			return Bone.IsValidToEvaluate(RequiredBones);
		}
		virtual void UpdateInternal(const FAnimationUpdateContext& Context) override
		{
			(void)Context;
			Calls.push_back("UpdateInternal");
		}
		virtual void EvaluateComponentSpaceInternal(FComponentSpacePoseContext& Context) override
		{
			(void)Context;
			Calls.push_back("EvaluateComponentSpaceInternal");
		}
		// Reads the bone's component-space location from the incoming pose and returns it with an
		// identity rotation and unit scale. The pose itself is not written here: the base class
		// blends the returned transforms in by the node's alpha.
		virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output, TArray<FBoneTransform>& OutBoneTransforms) override
		{
			Calls.push_back("EvaluateSkeletalControl");
			const FCompactPoseBoneIndex Index = Bone.GetCompactPoseIndex(Output.Pose.GetPose().GetBoneContainer());
			const FVector Location = Output.Pose.GetComponentSpaceTransform(Index).GetLocation();
			if (bEmitUnsorted)
			{
				// For the shoulder at index 1 the list becomes 2, 1. The next index must exist in
				// the skeleton, so this suits a bone that is not the last.
				OutBoneTransforms.Add(FBoneTransform(FCompactPoseBoneIndex(Index.GetInt() + 1), FTransform::Identity));
			}
			OutBoneTransforms.Add(FBoneTransform(Index, FTransform(FQuat::Identity, Location)));
		}
	};

	/** A control that leaves IsValidToEvaluate to the base. */
	struct FBaseValidityControl : public FAnimNode_SkeletalControlBase
	{
		bool bEvaluated = false;

	protected:
		// Would move bone 1 to the component origin, so a wrongly run evaluation shows in the pose
		// as well as in the flag.
		virtual void EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output, TArray<FBoneTransform>& OutBoneTransforms) override
		{
			(void)Output;
			bEvaluated = true;
			OutBoneTransforms.Add(FBoneTransform(FCompactPoseBoneIndex(1), FTransform::Identity));
		}
	};

	// Gives the expected component-space pose for a skeleton evaluated with no input pose, with
	// one entry per bone in index order.
	TArray<FTransform> ref_component_space(const USkeleton& Skeleton)
	{
		TArray<FTransform> Out;
		for (int32 Bone = 0; Bone < Skeleton.GetReferenceSkeleton().GetNum(); ++Bone)
		{
			Out.Add(FAnimationRuntime::GetComponentSpaceTransformRefPose(Skeleton.GetReferenceSkeleton(), Bone));
		}
		return Out;
	}

	/** A pose other than the reference pose: every bone bent a little further. */
	TArray<FTransform> bent_pose(const USkeleton& Skeleton)
	{
		// This is a copy, so bending it leaves the skeleton's own reference pose as it was for
		// later comparisons.
		TArray<FTransform> Out = Skeleton.GetReferenceSkeleton().GetRefBonePose();
		for (FTransform& Local : Out)
		{
			// The extra yaw is the left factor and so applies after the bone's own rotation, about
			// the parent's Z axis. Translation and scale stay the same.
			Local.SetRotation(yaw(20) * Local.GetRotation());
		}
		return Out;
	}

	// Builds component space in a single pass. This relies on every parent having a lower index
	// than its children, so Out[Parent] is already filled in when a child needs it.
	TArray<FTransform> compose(const USkeleton& Skeleton, const TArray<FTransform>& Local)
	{
		TArray<FTransform> Out;
		for (int32 Bone = 0; Bone < Local.Num(); ++Bone)
		{
			const int32 Parent = Skeleton.GetReferenceSkeleton().GetParentIndex(Bone);
			// FTransform products apply the left factor first, so the local transform stands
			// before the parent's. A root has no parent, and its local transform is already in
			// component space.
			Out.Add(Parent == INDEX_NONE ? Local[Bone] : Local[Bone] * Out[Parent]);
		}
		return Out;
	}

	// Compares the counts first, so that the loop never indexes past the end of Expected, then
	// reports the first bone that differs by more than the tolerance.
	testing::AssertionResult same_pose(const TArray<FTransform>& Actual, const TArray<FTransform>& Expected)
	{
		if (Actual.Num() != Expected.Num())
		{
			return testing::AssertionFailure() << Actual.Num() << " bones instead of " << Expected.Num();
		}
		for (int32 Bone = 0; Bone < Actual.Num(); ++Bone)
		{
			if (testing::AssertionResult Same = near(Actual[Bone], Expected[Bone], 1e-6); !Same)
			{
				return testing::AssertionFailure() << "bone " << Bone << ": " << Same.message();
			}
		}
		return testing::AssertionSuccess();
	}
}

// Evaluating twice separates the set-up from the work of each frame: the two initialising calls
// appear once, then a group of four repeats, giving 2 + 4 * 2 = 10 entries.
TEST(SkeletalControl, RunsInTheEngineOrderAndPreUpdatesWithTheAnimInstance)
{
	USkeleton* Skeleton = make_skeleton(arm_bones());
	FTurnBoneControl Node;
	Node.Bone.BoneName = TEXT("shoulder");
	Node.bWantsPreUpdate = true;

	standin::FSkeletalControlEvaluator Evaluator(Node, *Skeleton);
	Evaluator.Evaluate();
	Evaluator.Evaluate();

	const std::vector<std::string> Expected = {"Initialize", "InitializeBoneReferences", "PreUpdate", "UpdateInternal", "EvaluateComponentSpaceInternal",
		"EvaluateSkeletalControl", "PreUpdate", "UpdateInternal", "EvaluateComponentSpaceInternal", "EvaluateSkeletalControl"};
	EXPECT_EQ(Node.Calls, Expected);
	// Stops the test on null, because the checks below read through this pointer.
	ASSERT_NE(Node.PreUpdateInstance, nullptr);
	EXPECT_EQ(Node.PreUpdateInstance, Evaluator.GetAnimInstance());
	EXPECT_EQ(Node.PreUpdateInstance->CurrentSkeleton, Skeleton);
	EXPECT_EQ(Evaluator.GetProxy().GetRequiredBones().GetCompactPoseNumBones(), 5);
}

// Each row gets a new skeleton and node, so neither the log nor the resolved bone carries over.
// Rows that are not applied must return the input pose in both spaces.
TEST(SkeletalControl, AppliesItsResultOrLetsTheInputPassThrough)
{
	struct row
	{
		const char* name;
		const TCHAR* bone;
		float alpha;
		bool bent_input;
		bool applied;
	};
	const row Rows[] = {
		{"applied to the reference pose", TEXT("shoulder"), 1.f, false, true},
		{"applied to a given pose", TEXT("shoulder"), 1.f, true, true},
		{"alpha 0", TEXT("shoulder"), 0.f, false, false},
		{"alpha 0 on a given pose", TEXT("shoulder"), 0.f, true, false},
		{"bone not in the skeleton", TEXT("tail"), 1.f, true, false},
		{"no bone named", TEXT(""), 1.f, false, false},
	};
	for (const row& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		USkeleton* Skeleton = make_skeleton(arm_bones());
		FTurnBoneControl Node;
		// The first character decides: a name without one becomes NAME_None, which stands for a
		// reference that names no bone.
		Node.Bone.BoneName = *Row.bone ? FName(Row.bone) : FName(NAME_None);
		Node.Alpha = Row.alpha;
		// Holds the pose the control starts from in either case. When the row gives no pose, the
		// evaluator receives null and is expected to start from these same reference transforms.
		const TArray<FTransform> Input = Row.bent_input ? bent_pose(*Skeleton) : Skeleton->GetReferenceSkeleton().GetRefBonePose();

		const standin::FAnimEvaluation Result = standin::evaluate_skeletal_control(Node, *Skeleton, Row.bent_input ? &Input : nullptr);

		const TArray<FTransform> InputCS = compose(*Skeleton, Input);
		// The calls are looked up in the log because an unchanged pose alone would not prove that
		// the control was skipped.
		const bool bEvaluated = std::find(Node.Calls.begin(), Node.Calls.end(), "EvaluateSkeletalControl") != Node.Calls.end();
		const bool bUpdated = std::find(Node.Calls.begin(), Node.Calls.end(), "UpdateInternal") != Node.Calls.end();
		EXPECT_EQ(bEvaluated, Row.applied);
		EXPECT_EQ(bUpdated, Row.applied);
		// The alpha is worked out even when the bone is invalid: the missing-bone row still
		// reports 1 though nothing is applied.
		EXPECT_FLOAT_EQ(Node.GetAlpha(), Row.alpha);
		if (!Row.applied)
		{
			EXPECT_TRUE(same_pose(Result.ComponentSpace, InputCS));
			EXPECT_TRUE(same_pose(Result.Local, Input));
			continue;
		}
		// The shoulder faces +X where it stood; the arm below it keeps its local pose.
		EXPECT_TRUE(near(Result.ComponentSpace[1], FTransform(FQuat::Identity, InputCS[1].GetLocation())));
		// Bones 2 and 3 hang below the shoulder. Their local transforms must not change, so in
		// component space they are carried along by the shoulder's new rotation.
		EXPECT_TRUE(near(Result.Local[2], Input[2]));
		EXPECT_TRUE(near(Result.Local[3], Input[3]));
		EXPECT_TRUE(near(Result.ComponentSpace[2], Input[2] * Result.ComponentSpace[1]));
		// Bone 4 is not below the shoulder, so its component-space transform must still match the
		// input.
		EXPECT_TRUE(near(Result.ComponentSpace[4], InputCS[4]));
	}
}

// The node does not override IsValidToEvaluate, and the base answers false. The control is
// therefore skipped although its alpha is left at the default, both with a given pose and with the
// reference pose.
TEST(SkeletalControl, BaseValidityLetsThePosePassThrough)
{
	USkeleton* Skeleton = make_skeleton(arm_bones());
	FBaseValidityControl Node;
	const TArray<FTransform> Input = bent_pose(*Skeleton);
	const standin::FAnimEvaluation Result = standin::evaluate_skeletal_control(Node, *Skeleton, &Input);
	EXPECT_FALSE(Node.bEvaluated);
	EXPECT_TRUE(same_pose(Result.ComponentSpace, compose(*Skeleton, Input)));
	EXPECT_TRUE(same_pose(ref_component_space(*Skeleton), standin::evaluate_skeletal_control(Node, *Skeleton).ComponentSpace));
}

// The expected value is alpha * scale + bias, clamped to 0..1 at the end. The row with alpha 2 and
// scale 0.25 fixes the order: it gives 0.5, while clamping alpha first would give 0.25.
TEST(SkeletalControl, ActualAlphaIsScaledBiasedAndClamped)
{
	struct row
	{
		float alpha;
		float scale;
		float bias;
		float expected;
	};
	const row Rows[] = {{1.f, 1.f, 0.f, 1.f}, {0.3f, 1.f, 0.f, 0.3f}, {2.f, 1.f, 0.f, 1.f}, {-1.f, 1.f, 0.f, 0.f}, {2.f, 0.25f, 0.f, 0.5f}, {0.f, 1.f, 0.2f, 0.2f}};
	USkeleton* Skeleton = make_skeleton(arm_bones());
	for (const row& Row : Rows)
	{
		SCOPED_TRACE(testing::Message() << Row.alpha << " * " << Row.scale << " + " << Row.bias);
		FTurnBoneControl Node;
		Node.Bone.BoneName = TEXT("shoulder");
		Node.Alpha = Row.alpha;
		Node.AlphaScaleBias.Scale = Row.scale;
		Node.AlphaScaleBias.Bias = Row.bias;
		const standin::FAnimEvaluation Result = standin::evaluate_skeletal_control(Node, *Skeleton);
		EXPECT_FLOAT_EQ(Node.GetAlpha(), Row.expected);
		// The shoulder turns from yaw 90 towards yaw 0 by the clamped alpha.
		EXPECT_NEAR(yaw_degrees(Result.ComponentSpace[1].GetRotation()), 90.0 * (1.0 - Row.expected), blend_angle_tolerance);
	}
}

// The node is declared outside the loop on purpose, since a new node for each skeleton could not
// show a stale index.
TEST(SkeletalControl, BoneReferencesFollowTheSkeletonTheyAreEvaluatedOn)
{
	// The same node on three skeletons: "hand" at index 3, at index 1 (with other bones after it),
	// then missing. An index cached for an earlier skeleton must not be used on the next one.
	const FTransform Step(yaw(30), FVector(1, 0, 0));
	const std::vector<bone_row> Long = {{TEXT("root"), INDEX_NONE, Step}, {TEXT("a"), 0, Step}, {TEXT("b"), 1, Step}, {TEXT("hand"), 2, Step}};
	// Index 3 is "y" here, so an index kept from the first skeleton would turn the wrong bone. In
	// the same way, index 1 kept from this skeleton would turn "a" in the third.
	const std::vector<bone_row> Short = {{TEXT("root"), INDEX_NONE, Step}, {TEXT("hand"), 0, Step}, {TEXT("x"), 0, Step}, {TEXT("y"), 2, Step}};
	const std::vector<bone_row> Without = {{TEXT("root"), INDEX_NONE, Step}, {TEXT("a"), 0, Step}, {TEXT("b"), 1, Step}, {TEXT("c"), 2, Step}};

	FTurnBoneControl Node;
	Node.Bone.BoneName = TEXT("hand");
	struct row
	{
		const char* name;
		const std::vector<bone_row>* bones;
		// INDEX_NONE matches no loop index, so that row expects the whole reference pose
		// unchanged.
		int32 turned;
	};
	const row Rows[] = {{"hand last", &Long, 3}, {"hand second", &Short, 1}, {"no hand", &Without, INDEX_NONE}};
	for (const row& Row : Rows)
	{
		SCOPED_TRACE(Row.name);
		USkeleton* Skeleton = make_skeleton(*Row.bones);
		const TArray<FTransform> Reference = ref_component_space(*Skeleton);
		const standin::FAnimEvaluation Result = standin::evaluate_skeletal_control(Node, *Skeleton);
		for (int32 Bone = 0; Bone < Reference.Num(); ++Bone)
		{
			SCOPED_TRACE(Bone);
			// "hand" has no children in either skeleton that contains it, so turning it moves no
			// other bone and the rest can be compared with the reference directly.
			const FTransform Expected = Bone == Row.turned ? FTransform(FQuat::Identity, Reference[Bone].GetLocation()) : Reference[Bone];
			EXPECT_TRUE(near(Result.ComponentSpace[Bone], Expected));
		}
	}
}

// The control returns bone 2 before bone 1. Applying a child before its parent is refused by an
// assertion, which EXPECT_DEATH catches in a child process.
TEST(SkeletalControlDeathTest, ResultsOutOfParentFirstOrderAssert)
{
	USkeleton* Skeleton = make_skeleton(arm_bones());
	FTurnBoneControl Node;
	Node.Bone.BoneName = TEXT("shoulder");
	Node.bEmitUnsorted = true;
	EXPECT_DEATH(standin::evaluate_skeletal_control(Node, *Skeleton), "sorted parents first");
}
