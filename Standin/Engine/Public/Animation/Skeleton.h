// The skeleton asset that animation blueprints target.

#pragma once

#include "CoreMinimal.h"
#include "ReferenceSkeleton.h"
#include "UObject/Object.h"

#include "Skeleton.generated.h"

// Owns its bone hierarchy by value and hands it out read-only; edits go through
// FReferenceSkeletonModifier, which is a friend for that.
UCLASS()
class ENGINE_API USkeleton : public UObject
{
	GENERATED_UCLASS_BODY()

public:
	const FReferenceSkeleton& GetReferenceSkeleton() const
	{
		return ReferenceSkeleton;
	}

protected:
	friend class FReferenceSkeletonModifier;

	FReferenceSkeleton ReferenceSkeleton;
};
