// The part of an animation instance that the worker threads see while they update and evaluate
// the graph.

#pragma once

#include "BoneContainer.h"
#include "CoreMinimal.h"

class UAnimInstance;
class USkeleton;

/**
 * Made for an animation instance: the instance's skeleton and the bones to evaluate. The stand-in
 * has no meshes and no LODs, so every bone of the skeleton is required and the LOD is always 0.
 */
struct ENGINE_API FAnimInstanceProxy
{
	FAnimInstanceProxy() = default;
	explicit FAnimInstanceProxy(UAnimInstance* Instance);

	/** The skeleton being animated (only set while the proxy belongs to an instance with one). */
	USkeleton* GetSkeleton()
	{
		ensureAlways(Skeleton != nullptr);
		return Skeleton;
	}

	FBoneContainer& GetRequiredBones()
	{
		return RequiredBones;
	}

	const FBoneContainer& GetRequiredBones() const
	{
		return RequiredBones;
	}

	int32 GetLODLevel() const
	{
		return 0;
	}

private:
	USkeleton* Skeleton = nullptr;
	FBoneContainer RequiredBones;
};
