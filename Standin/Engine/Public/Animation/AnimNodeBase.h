// The base of every runtime animation-graph node, the contexts the animation instance passes to
// its nodes, and the links through which a node reads the pose of the node before it.

#pragma once

#include "BonePose.h"
#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

#include "AnimNodeBase.generated.h"

class UAnimInstance;
struct FAnimInstanceProxy;
struct FAnimNode_Base;

/** What every context carries: the proxy of the animation instance running the graph. */
struct ENGINE_API FAnimationBaseContext
{
	FAnimInstanceProxy* AnimInstanceProxy = nullptr;

	FAnimationBaseContext() = default;
	explicit FAnimationBaseContext(FAnimInstanceProxy* InAnimInstanceProxy)
		: AnimInstanceProxy(InAnimInstanceProxy)
	{
	}
};

/** Passed to Initialize_AnyThread. */
struct ENGINE_API FAnimationInitializeContext : public FAnimationBaseContext
{
	explicit FAnimationInitializeContext(FAnimInstanceProxy* InAnimInstanceProxy)
		: FAnimationBaseContext(InAnimInstanceProxy)
	{
	}
};

/** Passed to CacheBones_AnyThread whenever the required bones change. */
struct ENGINE_API FAnimationCacheBonesContext : public FAnimationBaseContext
{
	explicit FAnimationCacheBonesContext(FAnimInstanceProxy* InAnimInstanceProxy)
		: FAnimationBaseContext(InAnimInstanceProxy)
	{
	}
};

/** Passed to Update_AnyThread once a frame. */
struct ENGINE_API FAnimationUpdateContext : public FAnimationBaseContext
{
	explicit FAnimationUpdateContext(FAnimInstanceProxy* InAnimInstanceProxy = nullptr)
		: FAnimationBaseContext(InAnimInstanceProxy)
	{
	}

	FAnimationUpdateContext(FAnimInstanceProxy* InAnimInstanceProxy, float InDeltaTime)
		: FAnimationBaseContext(InAnimInstanceProxy)
		, DeltaTime(InDeltaTime)
	{
	}

	/** Seconds since the last update. */
	float GetDeltaTime() const
	{
		return DeltaTime;
	}

private:
	float DeltaTime = 0.f;
};

/** The pose a component-space node reads and writes, for the proxy's required bones. */
struct ENGINE_API FComponentSpacePoseContext : public FAnimationBaseContext
{
	FCSPose<FCompactPose> Pose;

	/** Starts at the reference pose of the proxy's required bones. */
	explicit FComponentSpacePoseContext(FAnimInstanceProxy* InAnimInstanceProxy);

	void ResetToRefPose();
};

/** A link to the node that produces an input pose; wired by the blueprint compiler. */
USTRUCT()
struct ENGINE_API FPoseLinkBase
{
	GENERATED_BODY()

	/** Index of the linked node in the blueprint's node list, INDEX_NONE when unlinked. */
	UPROPERTY()
	int32 LinkID = INDEX_NONE;

	void Initialize(const FAnimationInitializeContext& Context);
	void CacheBones(const FAnimationCacheBonesContext& Context);
	void Update(const FAnimationUpdateContext& Context);

	void SetLinkNode(FAnimNode_Base* NewLinkNode)
	{
		LinkedNode = NewLinkNode;
	}

	FAnimNode_Base* GetLinkNode()
	{
		return LinkedNode;
	}

protected:
	FAnimNode_Base* LinkedNode = nullptr;
};

/** A link to an input pose in component space. Unlinked, it gives the reference pose. */
USTRUCT()
struct ENGINE_API FComponentSpacePoseLink : public FPoseLinkBase
{
	GENERATED_BODY()

	void EvaluateComponentSpace(FComponentSpacePoseContext& Output);
};

USTRUCT()
struct ENGINE_API FAnimNode_Base
{
	GENERATED_BODY()

	FAnimNode_Base() = default;
	FAnimNode_Base(const FAnimNode_Base&) = default;
	FAnimNode_Base& operator=(const FAnimNode_Base&) = default;
	virtual ~FAnimNode_Base() = default;

	/** Once, when the animation instance starts the graph. */
	virtual void Initialize_AnyThread(const FAnimationInitializeContext& Context);

	/** When the required bones change: resolve bone references against them here. */
	virtual void CacheBones_AnyThread(const FAnimationCacheBonesContext& Context)
	{
		(void)Context;
	}

	/** Once a frame, before evaluation. */
	virtual void Update_AnyThread(const FAnimationUpdateContext& Context)
	{
		(void)Context;
	}

	/** Produces the node's pose in component space. */
	virtual void EvaluateComponentSpace_AnyThread(FComponentSpacePoseContext& Output)
	{
		(void)Output;
	}

	virtual bool CanUpdateInWorkerThread() const
	{
		return true;
	}

	/** Whether PreUpdate should be called on the game thread before the update. */
	virtual bool HasPreUpdate() const
	{
		return false;
	}

	/** Game-thread work before Update_AnyThread, when HasPreUpdate() says so. */
	virtual void PreUpdate(const UAnimInstance* InAnimInstance)
	{
		(void)InAnimInstance;
	}

protected:
	/** The highest LOD at which the node runs, INDEX_NONE for every LOD. */
	virtual int32 GetLODThreshold() const
	{
		return INDEX_NONE;
	}

	bool IsLODEnabled(FAnimInstanceProxy* AnimInstanceProxy);
};
