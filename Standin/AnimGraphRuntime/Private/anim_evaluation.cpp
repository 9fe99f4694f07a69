/*
 * Evaluates one skeletal-control node on a bare skeleton, outside any mesh component. FState holds
 * what the node needs around it: a rooted animation instance, a proxy made from it, and an input
 * node hooked into ComponentPose in place of the node's own link. The evaluator's constructor
 * initializes the node through that link once. Each Evaluate then updates before it evaluates,
 * because the evaluation uses the alpha the update left. The destructor puts the old link back.
 */
#include "standin/anim_evaluation.h"

#include "Animation/AnimInstance.h"
#include "Animation/AnimInstanceProxy.h"
#include "Animation/AnimNodeBase.h"
#include "Animation/Skeleton.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"

namespace standin
{
	namespace
	{
		// Plays the node before the control in the graph: the reference pose, or the given one.
		struct FInputPoseNode : public FAnimNode_Base
		{
			const TArray<FTransform>* LocalPose = nullptr;
			// Whether the last evaluation was given a pose, for the debug display after it.
			bool bGivenPose = false;

			virtual void GatherDebugData(FNodeDebugData& DebugData) override
			{
				DebugData.AddDebugItem(bGivenPose ? FString(TEXT("Input pose: the pose given to the evaluation")) : FString(TEXT("Input pose: the reference pose")), true);
			}

			virtual void EvaluateComponentSpace_AnyThread(FComponentSpacePoseContext& Output) override
			{
				Output.ResetToRefPose();
				bGivenPose = LocalPose != nullptr;
				if (LocalPose == nullptr)
				{
					return;
				}
				const FBoneContainer& RequiredBones = Output.AnimInstanceProxy->GetRequiredBones();
				// Compact index equals array index here, so a pose of another length would leave
				// bones unset or write past the end.
				checkf(LocalPose->Num() == RequiredBones.GetCompactPoseNumBones(),
					TEXT("evaluate_skeletal_control: the input pose has %d transforms for %d bones"), LocalPose->Num(), RequiredBones.GetCompactPoseNumBones());
				FCompactPose Pose;
				Pose.SetBoneContainer(&RequiredBones);
				for (int32 Index = 0; Index < LocalPose->Num(); ++Index)
				{
					Pose[FCompactPoseBoneIndex(Index)] = (*LocalPose)[Index];
				}
				Output.Pose.InitPose(Pose);
			}
		};
	}

	struct FSkeletalControlEvaluator::FState
	{
		FAnimNode_SkeletalControlBase& Node;
		UAnimInstance* Instance = nullptr;
		FAnimInstanceProxy Proxy;
		FInputPoseNode Input;
		FAnimNode_Base* PreviousLink = nullptr;

		FState(FAnimNode_SkeletalControlBase& InNode, USkeleton& Skeleton)
			: Node(InNode)
		{
			checkf(Skeleton.GetReferenceSkeleton().GetNum() > 0, TEXT("evaluate_skeletal_control: the skeleton %s has no bones"), *Skeleton.GetName());
			Instance = NewObject<UAnimInstance>(GetTransientPackage());
			Instance->CurrentSkeleton = &Skeleton;
			// Instance is a plain pointer that the garbage collector does not see, so without the
			// root it could be collected between frames.
			Instance->AddToRoot();
			Proxy = FAnimInstanceProxy(Instance);
			PreviousLink = Node.ComponentPose.GetLinkNode();
			Node.ComponentPose.SetLinkNode(&Input);
		}

		~FState()
		{
			// Runs before the members are destroyed, so the node is not left pointing at a dead
			// Input.
			Node.ComponentPose.SetLinkNode(PreviousLink);
			Instance->RemoveFromRoot();
		}
	};

	FSkeletalControlEvaluator::FSkeletalControlEvaluator(FAnimNode_SkeletalControlBase& InNode, USkeleton& InSkeleton)
		: State(new FState(InNode, InSkeleton))
	{
		State->Node.Initialize_AnyThread(FAnimationInitializeContext(&State->Proxy));
		State->Node.CacheBones_AnyThread(FAnimationCacheBonesContext(&State->Proxy));
	}

	FSkeletalControlEvaluator::~FSkeletalControlEvaluator()
	{
		delete State;
	}

	FAnimEvaluation FSkeletalControlEvaluator::Evaluate(float DeltaSeconds, const TArray<FTransform>* InputLocalPose)
	{
		FAnimNode_SkeletalControlBase& Node = State->Node;
		if (Node.HasPreUpdate())
		{
			Node.PreUpdate(State->Instance);
		}
		Node.Update_AnyThread(FAnimationUpdateContext(&State->Proxy, DeltaSeconds));

		State->Input.LocalPose = InputLocalPose;
		FComponentSpacePoseContext Output(&State->Proxy);
		Node.EvaluateComponentSpace_AnyThread(Output);
		// The caller's array may be gone by the next call, so the pointer is not kept.
		State->Input.LocalPose = nullptr;

		FAnimEvaluation Result;
		const int32 NumBones = Output.Pose.GetPose().GetNumBones();
		Result.ComponentSpace.Reserve(NumBones);
		Result.Local.Reserve(NumBones);
		for (int32 Index = 0; Index < NumBones; ++Index)
		{
			const FCompactPoseBoneIndex Bone(Index);
			Result.ComponentSpace.Add(Output.Pose.GetComponentSpaceTransform(Bone));
		}
		for (int32 Index = 0; Index < NumBones; ++Index)
		{
			const FCompactPoseBoneIndex Parent = Output.Pose.GetPose().GetParentBoneIndex(FCompactPoseBoneIndex(Index));
			// A child's local transform is its component-space one taken relative to its parent:
			// without rotation or scale, a parent at height 10 and a child at 25 give 15. A root
			// has no parent, so its two transforms are equal.
			Result.Local.Add(Parent.IsValid() ? Result.ComponentSpace[Index].GetRelativeTransform(Result.ComponentSpace[Parent.GetInt()]) : Result.ComponentSpace[Index]);
		}
		return Result;
	}

	UAnimInstance* FSkeletalControlEvaluator::GetAnimInstance() const
	{
		return State->Instance;
	}

	FAnimInstanceProxy& FSkeletalControlEvaluator::GetProxy()
	{
		return State->Proxy;
	}

	FAnimEvaluation evaluate_skeletal_control(FAnimNode_SkeletalControlBase& Node, USkeleton& Skeleton, const TArray<FTransform>* InputLocalPose, float DeltaSeconds)
	{
		// A fresh evaluator initializes the node anew, and its destructor restores the link on
		// return; for consecutive frames keep one evaluator instead.
		FSkeletalControlEvaluator Evaluator(Node, Skeleton);
		return Evaluator.Evaluate(DeltaSeconds, InputLocalPose);
	}
}
