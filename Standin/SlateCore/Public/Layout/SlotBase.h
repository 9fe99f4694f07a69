// FSlotBase: the place in a parent that holds one child widget.

#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"
#include "standin/widget_facts.h"

class SWidget;

class SLATECORE_API FSlotBase
{
public:
	FSlotBase();
	explicit FSlotBase(const TSharedRef<SWidget>& InWidget);
	virtual ~FSlotBase();

	FSlotBase(const FSlotBase&) = delete;
	FSlotBase& operator=(const FSlotBase&) = delete;

	/** The child; SNullWidget::NullWidget when the slot is empty. */
	const TSharedRef<SWidget>& GetWidget() const
	{
		return Widget;
	}

	void AttachWidget(const TSharedRef<SWidget>& InWidget);

	void SetOwnerWidget(SWidget* InOwnerWidget);

	/** Stand-in only: the layout this slot was given. */
	virtual standin::slot_layout StandinLayout() const;

private:
	TSharedRef<SWidget> Widget;
	SWidget* OwnerWidget;
};
