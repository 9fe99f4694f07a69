// ULiveLinkAnimationRole: a skeleton (bone names and parents) and, per frame, one transform a bone.

#pragma once

#include "CoreMinimal.h"
#include "Roles/LiveLinkBasicRole.h"

#include "LiveLinkAnimationRole.generated.h"

UCLASS(BlueprintType, meta = (DisplayName = "Animation Role"))
class LIVELINKINTERFACE_API ULiveLinkAnimationRole : public ULiveLinkBasicRole
{
	GENERATED_BODY()

public:
	virtual UScriptStruct* GetStaticDataStruct() const override;
	virtual UScriptStruct* GetFrameDataStruct() const override;
	virtual FText GetDisplayName() const override;

	// Also needs a parent for every bone.
	virtual bool IsStaticDataValid(const FLiveLinkStaticDataStruct& InStaticData, bool& bOutShouldLogWarning) const override;

	// Also needs a transform for every bone.
	virtual bool IsFrameDataValid(const FLiveLinkStaticDataStruct& InStaticData, const FLiveLinkFrameDataStruct& InFrameData, bool& bOutShouldLogWarning) const override;
};
