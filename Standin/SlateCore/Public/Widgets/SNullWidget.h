// SNullWidget: the shared empty widget that stands in every empty slot.

#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

class SWidget;

class SNullWidget
{
public:
	/** The one empty widget; it draws nothing and has no children. */
	static SLATECORE_API TSharedRef<SWidget> NullWidget;
};
