/*
 * A dock tab built on a border, with its own closing sequence. RequestCloseTab asks CanCloseTab,
 * marks the tab closed, then tells the OnTabClosed handler, the tab tracking and the added
 * observers, in that order.
 */
#include "Widgets/Docking/SDockTab.h"

#include "standin/tab_tracking.h"

namespace
{
	std::string RenderText(const FText& Text)
	{
		return standin::quoted(standin::to_utf8(Text));
	}

	const char* DescribeRole(ETabRole Role)
	{
		switch (Role)
		{
		case MajorTab:
			return "MajorTab";
		case PanelTab:
			return "PanelTab";
		case NomadTab:
			return "NomadTab";
		case DocumentTab:
			return "DocumentTab";
		default:
			return "NumRoles";
		}
	}
}

SDockTab::SDockTab()
	: TabRole(PanelTab)
	, TabIcon(nullptr)
	, bCanEverClose(true)
	, bIsClosed(false)
{
}

void SDockTab::Construct(const FArguments& InArgs)
{
	TabRole = InArgs._TabRole;
	TabLabel = InArgs._Label;
	TabIcon = InArgs._Icon;
	OnTabClosed = InArgs._OnTabClosed;
	OnCanCloseTab = InArgs._OnCanCloseTab;
	bCanEverClose = InArgs._CanEverClose;

	SBorder::Construct(SBorder::FArguments().Padding(InArgs._ContentPadding)[InArgs._Content.Widget]);
}

ETabRole SDockTab::GetTabRole() const
{
	return TabRole;
}

void SDockTab::SetContent(TSharedRef<SWidget> InContent)
{
	SBorder::SetContent(InContent);
}

TSharedRef<SWidget> SDockTab::GetContent()
{
	return SBorder::GetContent();
}

FText SDockTab::GetTabLabel() const
{
	return TabLabel.Get(FText());
}

// A false bCanEverClose settles the answer without asking the handler. With no handler bound, the
// tab may close.
bool SDockTab::CanCloseTab() const
{
	if (!bCanEverClose)
	{
		return false;
	}
	return !OnCanCloseTab.IsBound() || OnCanCloseTab.Execute();
}

bool SDockTab::RequestCloseTab()
{
	// Closing twice counts as success and runs no handler again.
	if (bIsClosed)
	{
		return true;
	}
	if (!CanCloseTab())
	{
		return false;
	}
	// Set before the callbacks, so a handler that requests the close again returns at the check
	// above instead of starting a second round.
	bIsClosed = true;
	// Keep the tab alive while its observers run; the last owner may let go of it in OnTabClosed.
	const TSharedRef<SDockTab> Self = StaticCastSharedRef<SDockTab>(AsShared());
	OnTabClosed.ExecuteIfBound(Self);
	standin::notify_tab_closed(*this);
	// Iterates over a copy, so an observer that changes CloseObservers does not disturb this loop.
	const std::vector<std::function<void(const TSharedRef<SDockTab>&)>> Observers = CloseObservers;
	for (const std::function<void(const TSharedRef<SDockTab>&)>& Observer : Observers)
	{
		Observer(Self);
	}
	return true;
}

void SDockTab::StandinDescribe(standin::widget_arguments& OutArguments) const
{
	SBorder::StandinDescribe(OutArguments);
	OutArguments.push_back({"TabRole", DescribeRole(TabRole), false});
	if (TabLabel.IsSet())
	{
		OutArguments.push_back(standin::describe_attribute("Label", TabLabel, &RenderText));
	}
	if (bIsClosed)
	{
		OutArguments.push_back({"Closed", "true", false});
	}
}
