// The animation role's data: a skeleton as static data, bone transforms as frames.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkTypes.h"

#include "LiveLinkAnimationTypes.generated.h"

// The bones of a subject. Parents are indices into BoneNames; a negative parent marks a root.
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkSkeletonStaticData : public FLiveLinkBaseStaticData
{
	GENERATED_BODY()

public:
	void SetBoneNames(const TArray<FName>& InBoneNames)
	{
		BoneNames = InBoneNames;
	}
	const TArray<FName>& GetBoneNames() const
	{
		return BoneNames;
	}
	void SetBoneParents(const TArray<int32> InBoneParents)
	{
		BoneParents = InBoneParents;
	}
	const TArray<int32>& GetBoneParents() const
	{
		return BoneParents;
	}

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Skeleton")
	TArray<FName> BoneNames;

	UPROPERTY(EditAnywhere, BlueprintReadWrite, Category = "Skeleton")
	TArray<int32> BoneParents;
};

// One pose: a transform for every bone of the static data, in its order, each relative to the
// bone's parent (the root's to the subject's origin).
USTRUCT(BlueprintType)
struct LIVELINKINTERFACE_API FLiveLinkAnimationFrameData : public FLiveLinkBaseFrameData
{
	GENERATED_BODY()

	UPROPERTY(VisibleAnywhere, Category = "Properties")
	TArray<FTransform> Transforms;
};
