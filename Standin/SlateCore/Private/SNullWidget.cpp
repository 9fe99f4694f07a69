/*
 * Makes the one shared empty widget that fills empty slots, and gives leaf widgets a child list
 * that stays empty.
 */
#include "Widgets/SNullWidget.h"

#include "Widgets/SLeafWidget.h"

namespace
{
	class SNullWidgetContent : public SLeafWidget
	{
	public:
		SNullWidgetContent()
		{
			// This widget is made with MakeShared, not SNew, so it records its own type name.
			SetDebugInfo("SNullWidget", __FILE__, __LINE__, sizeof(SNullWidgetContent));
			StandinMarkConstructed();
		}
	};
}

TSharedRef<SWidget> SNullWidget::NullWidget = MakeShared<SNullWidgetContent>();

SLeafWidget::SLeafWidget()
	: NoChildren(this)
{
}

FChildren* SLeafWidget::GetChildren()
{
	return &NoChildren;
}
