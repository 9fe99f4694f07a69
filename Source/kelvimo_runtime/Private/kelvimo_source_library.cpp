// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_source_library.h"

#include "Features/IModularFeatures.h"
#include "ILiveLinkClient.h"
#include "kelvimo_source.h"

// Turns a port number into a running Live Link source: it checks the range and that Live Link is
// present, hands a new source to the client, then judges success by the source's own state. Only a
// source that is still valid becomes the current instance, in place of any earlier one.
bool UKelvimoSourceLibrary::create_kelvimo_source(int32 Port)
{
	if (Port < 0 || Port > 65535)
	{
		UE_LOG(LogTemp, Warning, TEXT("No Kelvimo source opened: %d is not a port (0 to 65535)"), Port);
		return false;
	}
	IModularFeatures& Features = IModularFeatures::Get();
	if (!Features.IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName))
	{
		UE_LOG(LogTemp, Warning, TEXT("No Kelvimo source opened on port %d: Live Link is not loaded (enable the Live Link plug-in)"), Port);
		return false;
	}
	ILiveLinkClient& Client = Features.GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName);
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = FKelvimoSource::make_source(static_cast<uint16>(Port));
	const FGuid Guid = Client.AddSource(Source);
	// The status text holds the reason for the failure and is logged before the source is removed.
	if (!Source->IsSourceStillValid())
	{
		UE_LOG(LogTemp, Warning, TEXT("No Kelvimo source opened on port %d: %s"), Port, *Source->GetSourceStatus().ToString());
		Client.RemoveSource(Guid);
		return false;
	}
	FKelvimoSource::SetInstance(Source);
	return true;
}
