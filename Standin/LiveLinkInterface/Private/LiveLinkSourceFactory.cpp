/*
 * Gives the panel functions null defaults, so a subclass that overrides none of them gets neither
 * a widget nor a source from them.
 */
#include "LiveLinkSourceFactory.h"

#include "ILiveLinkSource.h"

TSharedPtr<SWidget> ULiveLinkSourceFactory::CreateSourceCreationPanel()
{
	return TSharedPtr<SWidget>();
}

TSharedPtr<ILiveLinkSource> ULiveLinkSourceFactory::OnSourceCreationPanelClosed(bool /*bMakeSource*/)
{
	return TSharedPtr<ILiveLinkSource>();
}

TSharedPtr<SWidget> ULiveLinkSourceFactory::BuildCreationPanel(FOnLiveLinkSourceCreated /*OnLiveLinkSourceCreated*/) const
{
	return TSharedPtr<SWidget>();
}
