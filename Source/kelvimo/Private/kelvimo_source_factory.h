// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "LiveLinkSourceFactory.h"

#include "kelvimo_source_factory.generated.h"

// Offers the Kelvimo source in Live Link's source menu; its methods are const and it keeps no
// state, the source made last being held through FKelvimoSource.
UCLASS()
class UKelvimoSourceFactory : public ULiveLinkSourceFactory
{
	GENERATED_BODY()

public:
	virtual FText GetSourceDisplayName() const override;
	virtual FText GetSourceTooltip() const override;
	virtual EMenuType GetMenuType() const override;
	virtual TSharedPtr<SWidget> BuildCreationPanel(FOnLiveLinkSourceCreated OnLiveLinkSourceCreated) const override;
	virtual TSharedPtr<ILiveLinkSource> CreateSource(const FString& ConnectionString) const override;

private:
	// The port comes from the panel; the callback is bound as a payload when the panel is built.
	void HandlePortSelected(uint16 Port, FOnLiveLinkSourceCreated OnLiveLinkSourceCreated) const;
};
