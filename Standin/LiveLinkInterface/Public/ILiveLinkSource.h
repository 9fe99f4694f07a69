// ILiveLinkSource: a source of Live Link data, owned by the Live Link client once added.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkSourceSettings.h"
#include "Misc/Guid.h"
#include "Templates/SubclassOf.h"

class ILiveLinkClient;
struct FPropertyChangedEvent;

class LIVELINKINTERFACE_API ILiveLinkSource
{
public:
	virtual ~ILiveLinkSource()
	{
	}

	// The client this source publishes to, and the guid the client knows it by. Called once, when the
	// source is added.
	virtual void ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid) = 0;

	// Called after ReceiveClient with the settings object Live Link keeps for this source.
	virtual void InitializeSettings(ULiveLinkSourceSettings* /*Settings*/)
	{
	}

	// Called every frame on the game thread; must return quickly.
	virtual void Update()
	{
	}

	virtual bool CanBeDisplayedInUI() const
	{
		return true;
	}

	virtual bool IsSourceStillValid() const = 0;

	// Called again and again until it returns true; a source with a thread of its own asks the thread
	// to stop and returns at once.
	virtual bool RequestSourceShutdown() = 0;

	virtual FText GetSourceType() const = 0;
	virtual FText GetSourceMachineName() const = 0;
	virtual FText GetSourceStatus() const = 0;

	// The class of the settings object Live Link makes for this source.
	virtual TSubclassOf<ULiveLinkSourceSettings> GetSettingsClass() const
	{
		return ULiveLinkSourceSettings::StaticClass();
	}

	UE_DEPRECATED(4.24, "GetCustomSettingsClass is deprecated; use GetSettingsClass.")
	virtual UClass* GetCustomSettingsClass() const
	{
		return GetSettingsClass().Get();
	}

	virtual void OnSettingsChanged(ULiveLinkSourceSettings* /*Settings*/, const FPropertyChangedEvent& /*PropertyChangedEvent*/)
	{
	}
};
