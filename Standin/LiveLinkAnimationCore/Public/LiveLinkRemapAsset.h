// A retargeter that maps Live Link bone names to the skeleton's; blueprints may override the mapping.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkRetargetAsset.h"

#include "LiveLinkRemapAsset.generated.h"

UCLASS(Blueprintable)
class LIVELINKANIMATIONCORE_API ULiveLinkRemapAsset : public ULiveLinkRetargetAsset
{
	GENERATED_UCLASS_BODY()

public:
	/**
	 * The skeleton bone that a Live Link bone drives. This class keeps the name; subclasses override
	 * GetRemappedBoneName_Implementation.
	 */
	UFUNCTION(BlueprintNativeEvent, Category = "Live Link Remap")
	FName GetRemappedBoneName(FName BoneName) const;
};
