// SPanel: a widget that arranges any number of children in slots.

#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Widgets/SWidget.h"

class SLATECORE_API SPanel : public SWidget
{
protected:
	SPanel();
};
