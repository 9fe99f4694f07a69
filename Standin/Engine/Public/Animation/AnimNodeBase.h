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

/**
 * What `showdebug animation` shows of a graph: each node adds its line (GatherDebugData) and passes on
 * to its inputs. The stand-in keeps one chain: it has no blends, so no branches.
 */
struct ENGINE_API FNodeDebugData
{
	/** One line as the debug display draws it. */
	struct FFlattenedDebugData
	{
		FFlattenedDebugData(FString Line, float InWeight, int32 InIndent, int32 InChainID, bool bInPoseSource)
			: DebugLine(MoveTemp(Line))
			, Weight(InWeight)
			, Indent(InIndent)
			, ChainID(InChainID)
			, bPoseSource(bInPoseSource)
		{
		}

		FString DebugLine;
		float Weight;
		int32 Indent;
		int32 ChainID;
		bool bPoseSource;
	};

	explicit FNodeDebugData(const UAnimInstance* InAnimInstance)
		: AnimInstance(InAnimInstance)
	{
	}

	/** Adds a node's line; bPoseSource marks a node that makes a pose rather than changing one. */
	void AddDebugItem(FString DebugData, bool bPoseSource = false);

	/** "<struct name><W:<weight>%> <description>": the start of a node's line. */
	template <class Type>
	FString GetNodeName(Type* Node)
	{
		FString FinalString = FString::Printf(TEXT("%s<W:%.1f%%> %s"), *Node->StaticStruct()->GetName(), AbsoluteWeight * 100.f, *NodeDescription);
		NodeDescription.Empty();
		return FinalString;
	}

	/** The lines in the order the nodes added them, each with its weight and indent. */
	void GetFlattenedDebugData(TArray<FFlattenedDebugData>& FlattenedDebugData, int32 Indent, int32& ChainID);

	TArray<FFlattenedDebugData> GetFlattenedDebugData()
	{
		TArray<FFlattenedDebugData> Data;
		int32 ChainID = 0;
		GetFlattenedDebugData(Data, 0, ChainID);
		return Data;
	}

	const UAnimInstance* AnimInstance;

private:
	struct FDebugItem
	{
		FString DebugData;
		bool bPoseSource = false;
	};

	TArray<FDebugItem> NodeChain;
	float AbsoluteWeight = 1.f;
	FString NodeDescription;
};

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
	void GatherDebugData(FNodeDebugData& DebugData);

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

	/**
	 * Adds the node's line to what `showdebug animation` shows, on the game thread, and passes on to
	 * the node's inputs. A node that does not override it shows a reminder and hides its inputs.
	 */
	virtual void GatherDebugData(FNodeDebugData& DebugData);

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
