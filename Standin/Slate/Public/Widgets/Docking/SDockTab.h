// SDockTab: a tab in the editor's docking layout, holding one content widget.

#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Layout/Margin.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SBorder.h"

#include <functional>
#include <vector>

struct FSlateBrush;

/** The kinds of tab; the role decides where a tab may dock. */
enum ETabRole : uint8
{
	MajorTab,
	PanelTab,
	NomadTab,
	DocumentTab,
	NumRoles
};

namespace standin
{
	struct framework_access;
}

class SLATE_API SDockTab : public SBorder
{
public:
	/** Called once when the tab closes, with the tab. */
	typedef TDelegate<void(TSharedRef<SDockTab>)> FOnTabClosedCallback;
	/** Asked before the tab closes; false keeps it open. */
	typedef TDelegate<bool()> FCanCloseTab;

	SLATE_BEGIN_ARGS(SDockTab)
		: _Content()
		, _ContentPadding(FMargin(0.0f))
		, _TabRole(ETabRole::PanelTab)
		, _Label()
		, _Icon(nullptr)
		, _ShouldAutosize(false)
		, _CanEverClose(true)
		{
		}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ATTRIBUTE(FMargin, ContentPadding)
		SLATE_ARGUMENT(ETabRole, TabRole)
		SLATE_ATTRIBUTE(FText, Label)
		SLATE_ARGUMENT(const FSlateBrush*, Icon)
		SLATE_EVENT(FOnTabClosedCallback, OnTabClosed)
		SLATE_EVENT(FCanCloseTab, OnCanCloseTab)
		SLATE_ARGUMENT(bool, ShouldAutosize)
		SLATE_ARGUMENT(bool, CanEverClose)
	SLATE_END_ARGS()

	SDockTab();

	void Construct(const FArguments& InArgs);

	ETabRole GetTabRole() const;

	/** Replaces the tab's content. */
	void SetContent(TSharedRef<SWidget> InContent);
	TSharedRef<SWidget> GetContent();

	FText GetTabLabel() const;

	bool CanCloseTab() const;

	/** Closes the tab unless it may not close; returns whether it closed. A closed tab stays closed. */
	bool RequestCloseTab();

	virtual void StandinDescribe(standin::widget_arguments& OutArguments) const override;

private:
	friend struct standin::framework_access;

	ETabRole TabRole;
	TAttribute<FText> TabLabel;
	const FSlateBrush* TabIcon;
	FOnTabClosedCallback OnTabClosed;
	FCanCloseTab OnCanCloseTab;
	bool bCanEverClose;
	bool bIsClosed;
	std::vector<std::function<void(const TSharedRef<SDockTab>&)>> CloseObservers;
};
