// A reference to a bone of a skeleton by name, with the bone's index cached once resolved.

#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

#include "BoneReference.generated.h"

USTRUCT()
struct ENGINE_API FBoneReference
{
	GENERATED_BODY()

	/** Name of the bone to control. */
	UPROPERTY(EditAnywhere, Category = BoneReference)
	FName BoneName;

	/** Index of the bone in the skeleton it was last resolved against, INDEX_NONE when unresolved. */
	int32 BoneIndex : 31;

	/** Whether BoneIndex is a skeleton index rather than a mesh index. */
	uint32 bUseSkeletonIndex : 1;

	FBoneReference()
		: BoneName(NAME_None)
		, BoneIndex(INDEX_NONE)
		, bUseSkeletonIndex(false)
	{
	}

	FBoneReference(const FName& InBoneName)
		: BoneName(InBoneName)
		, BoneIndex(INDEX_NONE)
		, bUseSkeletonIndex(false)
	{
	}

	bool operator==(const FBoneReference& Other) const
	{
		return BoneName == Other.BoneName;
	}
};
