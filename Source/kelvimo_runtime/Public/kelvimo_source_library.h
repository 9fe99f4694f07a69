// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"

#include "kelvimo_source_library.generated.h"

/** Opening a Kelvimo source without the editor: from a packaged game or a level's script. */
UCLASS()
class KELVIMO_RUNTIME_API UKelvimoSourceLibrary : public UBlueprintFunctionLibrary
{
	GENERATED_BODY()

public:
	/**
	 * Opens a Kelvimo source on Port (VMC apps send to 39539 unless told otherwise) and hands it to
	 * Live Link, as the Connect of the Kelvimo Source panel does; it becomes the source the Kelvimo
	 * Body Pose node reads. Returns whether the source listens: false, with the reason in the log,
	 * when the port is not one (0 to 65535), Live Link is not loaded, or the port cannot be opened.
	 */
	UFUNCTION(BlueprintCallable, Category = "Kelvimo")
	static bool create_kelvimo_source(int32 Port);
};
