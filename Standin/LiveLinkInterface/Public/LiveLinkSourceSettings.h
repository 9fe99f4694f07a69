// ULiveLinkSourceSettings: what Live Link keeps with each source, among it what re-creates the
// source from a preset.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkSourceFactory.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "LiveLinkSourceSettings.generated.h"

UCLASS()
class LIVELINKINTERFACE_API ULiveLinkSourceSettings : public UObject
{
	GENERATED_BODY()

public:
	// What the factory needs to create the source again (ULiveLinkSourceFactory::CreateSource).
	UPROPERTY(VisibleAnywhere, Category = "Settings")
	FString ConnectionString;

	// The factory the source was created with.
	UPROPERTY(VisibleAnywhere, Category = "Settings")
	TSubclassOf<ULiveLinkSourceFactory> Factory;
};
