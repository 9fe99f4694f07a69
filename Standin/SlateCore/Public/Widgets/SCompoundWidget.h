// SCompoundWidget: a widget made of one child widget tree, put into ChildSlot by Construct.

#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

using FCompoundWidgetOneChildSlot = FSingleWidgetChildrenWithBasicLayoutSlot;

class SLATECORE_API SCompoundWidget : public SWidget
{
public:
	virtual FChildren* GetChildren() override;

protected:
	SCompoundWidget();

	/** The one child: `ChildSlot[ SNew(...) ]`, optionally with `.HAlign().VAlign().Padding()` first. */
	FCompoundWidgetOneChildSlot ChildSlot;
};
