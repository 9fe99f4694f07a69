// Runs a skeletal-control node the way the engine's animation instance runs it, for hosts of the
// stand-in (the headless editor's `pose` and `record`, node tests, benchmarks). The engine offers
// no public way to evaluate one node outside a skeletal mesh component.
//
// What one evaluation does, in the engine's order:
//   - an animation instance (UAnimInstance, CurrentSkeleton = the skeleton) and its proxy
//     (FAnimInstanceProxy) with every bone of the skeleton required (the stand-in has no meshes
//     and no LODs, so compact pose index == skeleton bone index);
//   - the node's input link (ComponentPose) is fed the reference pose, or the given local pose;
//   - Initialize_AnyThread, CacheBones_AnyThread (once, when the evaluator is made),
//   - then per Evaluate: PreUpdate(AnimInstance) on the calling ("game") thread when HasPreUpdate(),
//     Update_AnyThread, EvaluateComponentSpace_AnyThread;
//   - the result: the component-space and local (parent-relative) transform of every bone.
//
// Typical use:
//   const standin::FAnimEvaluation Result = standin::evaluate_skeletal_control(Node, *Skeleton);
//   Result.ComponentSpace[Skeleton->GetReferenceSkeleton().FindBoneIndex(TEXT("head"))] ...
// or, for many frames on one node:
//   standin::FSkeletalControlEvaluator Evaluator(Node, *Skeleton);
//   for (...) { const standin::FAnimEvaluation Frame = Evaluator.Evaluate(1.f / 30.f); }

#pragma once

#include "CoreMinimal.h"

class UAnimInstance;
class USkeleton;
struct FAnimInstanceProxy;
struct FAnimNode_SkeletalControlBase;
struct FAnimNode_Base;

namespace standin
{
	/** One evaluated pose, one entry per bone of the skeleton, in bone order. */
	struct FAnimEvaluation
	{
		TArray<FTransform> ComponentSpace;
		TArray<FTransform> Local;
	};

	/**
	 * An animation instance evaluating one skeletal-control node. Made once (Initialize_AnyThread
	 * and CacheBones_AnyThread run here); Evaluate runs one frame. Keeps its animation instance
	 * alive (rooted) until destroyed; the node and the skeleton must outlive it. One evaluator per
	 * node at a time: it links the node's ComponentPose to its input while it lives.
	 */
	class ANIMGRAPHRUNTIME_API FSkeletalControlEvaluator
	{
	public:
		FSkeletalControlEvaluator(FAnimNode_SkeletalControlBase& InNode, USkeleton& InSkeleton);
		~FSkeletalControlEvaluator();
		FSkeletalControlEvaluator(const FSkeletalControlEvaluator&) = delete;
		FSkeletalControlEvaluator& operator=(const FSkeletalControlEvaluator&) = delete;

		/**
		 * PreUpdate (when the node has one), Update_AnyThread, EvaluateComponentSpace_AnyThread.
		 * InputLocalPose: null for the reference pose, else one local transform per bone.
		 */
		FAnimEvaluation Evaluate(float DeltaSeconds = 1.f / 30.f, const TArray<FTransform>* InputLocalPose = nullptr);

		UAnimInstance* GetAnimInstance() const;
		FAnimInstanceProxy& GetProxy();

	private:
		struct FState;
		FState* State;
	};

	/** Makes an evaluator, evaluates one frame and returns it. */
	ANIMGRAPHRUNTIME_API FAnimEvaluation evaluate_skeletal_control(FAnimNode_SkeletalControlBase& Node, USkeleton& Skeleton,
		const TArray<FTransform>* InputLocalPose = nullptr, float DeltaSeconds = 1.f / 30.f);
}
