// The base of objects that turn Live Link animation data into a pose of a skeleton.

#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"

#include "LiveLinkRetargetAsset.generated.h"

UCLASS(Abstract)
class LIVELINKANIMATIONCORE_API ULiveLinkRetargetAsset : public UObject
{
	GENERATED_UCLASS_BODY()

public:
	/** Called once when the retargeter is created. */
	virtual void Initialize()
	{
	}
};
