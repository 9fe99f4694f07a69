/*
 * Sets up an animation instance without a skeleton, and builds its proxy by copying the skeleton
 * pointer and deriving the required bones from it.
 */
#include "Animation/AnimInstance.h"

#include "Animation/AnimInstanceProxy.h"
#include "Animation/Skeleton.h"
#include "standin/bone_containers.h"

UAnimInstance::UAnimInstance(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, CurrentSkeleton(nullptr)
{
}

FAnimInstanceProxy::FAnimInstanceProxy(UAnimInstance* Instance)
{
	check(Instance != nullptr);
	Skeleton = Instance->CurrentSkeleton;
	// With no skeleton, or one without bones, RequiredBones stays default-constructed.
	if (Skeleton != nullptr && Skeleton->GetReferenceSkeleton().GetNum() > 0)
	{
		RequiredBones = standin::make_full_bone_container(*Skeleton);
	}
}
