// ULiveLinkBasicRole: named float values, nothing more.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkRole.h"

#include "LiveLinkBasicRole.generated.h"

UCLASS(BlueprintType, meta = (DisplayName = "Basic Role"))
class LIVELINKINTERFACE_API ULiveLinkBasicRole : public ULiveLinkRole
{
	GENERATED_BODY()

public:
	virtual UScriptStruct* GetStaticDataStruct() const override;
	virtual UScriptStruct* GetFrameDataStruct() const override;
	virtual FText GetDisplayName() const override;

	// Also needs one value for every property name.
	virtual bool IsFrameDataValid(const FLiveLinkStaticDataStruct& InStaticData, const FLiveLinkFrameDataStruct& InFrameData, bool& bOutShouldLogWarning) const override;
};
