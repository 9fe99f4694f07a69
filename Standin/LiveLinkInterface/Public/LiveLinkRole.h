// ULiveLinkRole: what kind of data a subject carries, which structs hold it, and when it is valid.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkTypes.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "LiveLinkRole.generated.h"

UCLASS(Abstract)
class LIVELINKINTERFACE_API ULiveLinkRole : public UObject
{
	GENERATED_BODY()

public:
	virtual UScriptStruct* GetStaticDataStruct() const PURE_VIRTUAL(ULiveLinkRole::GetStaticDataStruct, return nullptr;);
	virtual UScriptStruct* GetFrameDataStruct() const PURE_VIRTUAL(ULiveLinkRole::GetFrameDataStruct, return nullptr;);
	virtual FText GetDisplayName() const PURE_VIRTUAL(ULiveLinkRole::GetDisplayName, return FText(););

	// Valid when it holds this role's static struct (or one derived from it).
	virtual bool IsStaticDataValid(const FLiveLinkStaticDataStruct& InStaticData, bool& bOutShouldLogWarning) const;

	// Valid when it holds this role's frame struct (or one derived from it).
	virtual bool IsFrameDataValid(const FLiveLinkStaticDataStruct& InStaticData, const FLiveLinkFrameDataStruct& InFrameData, bool& bOutShouldLogWarning) const;
};
