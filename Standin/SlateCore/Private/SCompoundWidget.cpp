/*
 * Gives a compound widget its one slot, which doubles as its child list.
 */
#include "Widgets/SCompoundWidget.h"

#include "Widgets/SPanel.h"

SCompoundWidget::SCompoundWidget()
	: ChildSlot(this)
{
}

FChildren* SCompoundWidget::GetChildren()
{
	return &ChildSlot;
}

SPanel::SPanel() = default;
