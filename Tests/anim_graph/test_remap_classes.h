// Remap classes a user of the node might pick, declared the way a project declares them.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkRemapAsset.h"
#include "UObject/Object.h"

#include "test_remap_classes.generated.h"

/** Maps each joint to "rig_<joint>", but only once Initialize has run. */
UCLASS()
class UTestRigRemap : public ULiveLinkRemapAsset
{
	GENERATED_BODY()

public:
	bool bInitialized = false;

	virtual void Initialize() override
	{
		bInitialized = true;
	}

	virtual FName GetRemappedBoneName_Implementation(FName BoneName) const override
	{
		return bInitialized ? FName(*(FString(TEXT("rig_")) + BoneName.ToString())) : NAME_None;
	}
};

/** A class a user could point the node at by mistake: it is not a remap class. */
UCLASS()
class UTestNotARemap : public UObject
{
	GENERATED_BODY()
};
