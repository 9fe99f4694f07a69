// ULiveLinkSourceFactory: how Live Link lists a kind of source, shows its creation panel and makes
// sources of it, interactively or again from a stored connection string.

#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"
#include "UObject/Object.h"
#include "UObject/ObjectMacros.h"

#include "LiveLinkSourceFactory.generated.h"

class ILiveLinkSource;
class SWidget;

// Live Link offers every non-abstract subclass it finds through the reflection system and calls
// these operations on an object of it.
UCLASS(Abstract)
class LIVELINKINTERFACE_API ULiveLinkSourceFactory : public UObject
{
	GENERATED_BODY()

public:
	// The source type's name in Live Link's add-source menu.
	virtual FText GetSourceDisplayName() const PURE_VIRTUAL(ULiveLinkSourceFactory::GetSourceDisplayName, return FText(););

	// The tooltip of that menu entry.
	virtual FText GetSourceTooltip() const PURE_VIRTUAL(ULiveLinkSourceFactory::GetSourceTooltip, return FText(););

	UE_DEPRECATED(4.23, "CreateSourceCreationPanel is no longer used; override BuildCreationPanel.")
	virtual TSharedPtr<SWidget> CreateSourceCreationPanel();

	UE_DEPRECATED(4.23, "OnSourceCreationPanelClosed is no longer used; the panel reports its source through FOnLiveLinkSourceCreated.")
	virtual TSharedPtr<ILiveLinkSource> OnSourceCreationPanelClosed(bool bMakeSource);

	enum class EMenuType
	{
		// A sub-menu showing the widget that BuildCreationPanel returns.
		SubPanel,
		// A plain menu entry that creates the source at once.
		MenuEntry,
		// A greyed-out entry.
		Disabled
	};

	virtual EMenuType GetMenuType() const
	{
		return EMenuType::Disabled;
	}

	// What a creation panel calls with the source it made and the connection string Live Link is to
	// keep with it.
	DECLARE_DELEGATE_TwoParams(FOnLiveLinkSourceCreated, TSharedPtr<ILiveLinkSource>, FString);

	// The panel Live Link shows in its add-source sub-menu; none by default.
	virtual TSharedPtr<SWidget> BuildCreationPanel(FOnLiveLinkSourceCreated OnLiveLinkSourceCreated) const;

	// A source made again from the connection string an earlier one was created with; null when the
	// string does not describe a source of this kind.
	virtual TSharedPtr<ILiveLinkSource> CreateSource(const FString& /*ConnectionString*/) const PURE_VIRTUAL(ULiveLinkSourceFactory::CreateSource, return TSharedPtr<ILiveLinkSource>(););
};
