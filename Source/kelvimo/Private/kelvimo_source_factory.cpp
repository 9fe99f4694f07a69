// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_source_factory.h"

#include "Interfaces/IPv4/IPv4Address.h"
#include "Interfaces/IPv4/IPv4Endpoint.h"
#include "kelvimo_source.h"
#include "kelvimo_source_editor.h"
#include "Misc/Parse.h"

// Makes Kelvimo sources for Live Link in two ways: from the port picked in the creation panel, or
// from a saved connection string. Both make the source first, then set it as the FKelvimoSource
// instance, then hand it to Live Link. The pose node finds its subject through that instance, so a
// source made later takes over from the earlier one.
#define LOCTEXT_NAMESPACE "KelvimoSourceFactory"

FText UKelvimoSourceFactory::GetSourceDisplayName() const
{
	return LOCTEXT("SourceDisplayName", "Kelvimo Source");
}

FText UKelvimoSourceFactory::GetSourceTooltip() const
{
	return LOCTEXT("SourceTooltip", "Creates a connection to a Kelvimo Source");
}

ULiveLinkSourceFactory::EMenuType UKelvimoSourceFactory::GetMenuType() const
{
	// Tells Live Link to show the widget from BuildCreationPanel in a sub-panel of its menu.
	return EMenuType::SubPanel;
}

TSharedPtr<SWidget> UKelvimoSourceFactory::BuildCreationPanel(FOnLiveLinkSourceCreated OnLiveLinkSourceCreated) const
{
	// Held weakly: a press after this factory object has gone does nothing.
	// clang-format off
	return SNew(SKelvimoSourceEditor)
		.OnPortSelected(FOnPortSelected::CreateUObject(this, &UKelvimoSourceFactory::HandlePortSelected, OnLiveLinkSourceCreated));
	// clang-format on
}

TSharedPtr<ILiveLinkSource> UKelvimoSourceFactory::CreateSource(const FString& ConnectionString) const
{
	UE_LOG(LogTemp, Warning, TEXT("connect string:%s"), *ConnectionString);

	FString Name;
	// Only the presence of a name is required; its text is not compared with anything. A string
	// without one yields a null source.
	if (!FParse::Value(*ConnectionString, TEXT("Name="), Name, true, nullptr))
	{
		return TSharedPtr<ILiveLinkSource>();
	}

	// The connection string this factory writes holds no endpoint, so a re-created source normally
	// falls back to the default port.
	FIPv4Endpoint Endpoint;
	if (!FIPv4Endpoint::Parse(ConnectionString, Endpoint))
	{
		UE_LOG(LogTemp, Warning, TEXT("use default address, failed to parse connection address"));
		Endpoint = FIPv4Endpoint(FIPv4Address::Any, FKelvimoSource::default_port);
	}

	// Only the port of the endpoint is used; a parsed address has no influence on the source.
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = FKelvimoSource::make_source(Endpoint.Port);
	FKelvimoSource::SetInstance(Source);
	return Source;
}

void UKelvimoSourceFactory::HandlePortSelected(uint16 Port, FOnLiveLinkSourceCreated OnLiveLinkSourceCreated) const
{
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = FKelvimoSource::make_source(Port);
	FKelvimoSource::SetInstance(Source);

	// CreateSource refuses a string without Name=, so this entry is what lets the source be made
	// again from it.
	FString ConnectionString = FString::Printf(TEXT("Name=\"kelvimo\""));
	OnLiveLinkSourceCreated.ExecuteIfBound(Source, MoveTemp(ConnectionString));
}

#undef LOCTEXT_NAMESPACE
