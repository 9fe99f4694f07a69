// ULiveLinkSourceSettings: what Live Link keeps with each source, among it what re-creates the
// source from a preset.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkSourceFactory.h"
#include "Templates/SubclassOf.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "LiveLinkSourceSettings.generated.h"

// How the client picks the frame a tick shows.
enum class ELiveLinkSourceMode : uint8
{
	// The newest frame (less LatestOffset).
	Latest,
	// The frame closest to the engine's time less the offsets.
	EngineTime,
	// By timecode; the stand-in's client does not implement it.
	Timecode,
};

USTRUCT()
struct LIVELINKINTERFACE_API FLiveLinkSourceBufferManagementSettings
{
	GENERATED_BODY()

	// Drop frames older than ValidEngineTime seconds.
	UPROPERTY(EditAnywhere, Category = "Settings")
	bool bValidEngineTimeEnabled = false;

	UPROPERTY(EditAnywhere, Category = "Settings", meta = (ClampMin = "0.5"))
	float ValidEngineTime = 1.0f;

	// Seconds subtracted from the engine's time in EngineTime mode.
	UPROPERTY(EditAnywhere, Category = "Settings")
	float EngineTimeOffset = 0.0f;

	UPROPERTY(VisibleAnywhere, Category = "Settings")
	double EngineTimeClockOffset = 0.0;

	UPROPERTY(VisibleAnywhere, Category = "Settings")
	double SmoothEngineTimeOffset = 0.0;

	// Frames back from the newest in Latest mode.
	UPROPERTY(EditAnywhere, Category = "Settings")
	int32 LatestOffset = 0;

	UPROPERTY(EditAnywhere, Category = "Settings", meta = (ClampMin = "1"))
	int32 MaxNumberOfFrameToBuffered = 10;

	UPROPERTY(EditAnywhere, Category = "Settings")
	bool bKeepAtLeastOneFrame = true;
};

UCLASS()
class LIVELINKINTERFACE_API ULiveLinkSourceSettings : public UObject
{
	GENERATED_BODY()

public:
	// Not reflected: the stand-in's header tool writes no enum records.
	ELiveLinkSourceMode Mode = ELiveLinkSourceMode::EngineTime;

	UPROPERTY(EditAnywhere, Category = "Settings", meta = (ShowOnlyInnerProperties))
	FLiveLinkSourceBufferManagementSettings BufferSettings;

	// What the factory needs to create the source again (ULiveLinkSourceFactory::CreateSource).
	UPROPERTY(VisibleAnywhere, Category = "Settings")
	FString ConnectionString;

	// The factory the source was created with.
	UPROPERTY(VisibleAnywhere, Category = "Settings")
	TSubclassOf<ULiveLinkSourceFactory> Factory;
};
