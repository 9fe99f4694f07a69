// SLeafWidget: a widget without children.

#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

// Base for widgets that hold no child widgets; GetChildren is answered from one list member.
class SLATECORE_API SLeafWidget : public SWidget
{
public:
	virtual FChildren* GetChildren() override;

protected:
	SLeafWidget();

private:
	FNoChildren NoChildren;
};
