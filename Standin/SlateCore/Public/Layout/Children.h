// FChildren: the list of child slots of a widget.

#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Layout/SlotBase.h"
#include "Misc/Attribute.h"
#include "Types/SlateEnums.h"
#include "Templates/SharedPointer.h"

// A forward declaration is enough while this header uses SWidget only through pointers and shared
// references.
class SWidget;

// The abstract view of a child list: code that walks children needs only Num and the index
// getters, whether the widget holds no child, one or many.
class SLATECORE_API FChildren
{
public:
	explicit FChildren(SWidget* InOwner);
	virtual ~FChildren();

	virtual int32 Num() const = 0;
	// A TSharedRef cannot be null, so there is no return value for "no such child"; check the
	// index against Num() first.
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) = 0;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const = 0;
	// Returns a reference, so an implementation has to hand back a slot that lives on after the
	// call.
	virtual const FSlotBase& GetSlotAt(int32 ChildIndex) const = 0;
};

/** The children of a widget that has none. */
class SLATECORE_API FNoChildren : public FChildren
{
public:
	// The owner may be left out, so an empty list can exist without a widget behind it.
	explicit FNoChildren(SWidget* InOwner = nullptr);

	virtual int32 Num() const override;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override;
	virtual const FSlotBase& GetSlotAt(int32 ChildIndex) const override;
};

/** A single slot that is also its owner's whole list of children. */
class SLATECORE_API FSingleWidgetChildrenWithSlot : public FChildren, public FSlotBase
{
public:
	// The FSlotBase half deletes copying, so this object cannot be copied either and has to be
	// built in place with its owner.
	explicit FSingleWidgetChildrenWithSlot(SWidget* InOwner);

	virtual int32 Num() const override;
	virtual TSharedRef<SWidget> GetChildAt(int32 Index) override;
	virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override;
	virtual const FSlotBase& GetSlotAt(int32 ChildIndex) const override;
};

/**
 * One child slot with alignment and padding: the slot of compound widgets and of single-content
 * panels. Takes `Slot.HAlign(...).VAlign(...).Padding(...)[ Content ]`.
 */
class SLATECORE_API FSingleWidgetChildrenWithBasicLayoutSlot : public FSingleWidgetChildrenWithSlot
{
public:
	explicit FSingleWidgetChildrenWithBasicLayoutSlot(SWidget* InOwner);

	// Returns the slot type like the setters below, so the content in brackets can close a chain
	// of layout calls.
	FSingleWidgetChildrenWithBasicLayoutSlot& operator[](const TSharedRef<SWidget>& InChildWidget);

	FSingleWidgetChildrenWithBasicLayoutSlot& HAlign(EHorizontalAlignment InHAlign);
	FSingleWidgetChildrenWithBasicLayoutSlot& VAlign(EVerticalAlignment InVAlign);
	FSingleWidgetChildrenWithBasicLayoutSlot& Padding(const TAttribute<FMargin>& InPadding);
	FSingleWidgetChildrenWithBasicLayoutSlot& Padding(float Uniform);
	// Same argument order as FMargin(Horizontal, Vertical): Padding(8, 2) means 8 left and right,
	// 2 top and bottom.
	FSingleWidgetChildrenWithBasicLayoutSlot& Padding(float Horizontal, float Vertical);
	FSingleWidgetChildrenWithBasicLayoutSlot& Padding(float InLeft, float InTop, float InRight, float InBottom);

	// These setters return nothing: they are for changing a slot later, outside a declaration
	// chain.
	void SetHorizontalAlignment(EHorizontalAlignment InHAlign);
	void SetVerticalAlignment(EVerticalAlignment InVAlign);
	void SetPadding(const TAttribute<FMargin>& InPadding);

	EHorizontalAlignment GetHorizontalAlignment() const
	{
		return HAlignment;
	}

	EVerticalAlignment GetVerticalAlignment() const
	{
		return VAlignment;
	}

	// Asks the attribute on every call, so a bound padding is evaluated at that moment. Copy the
	// margin if it must outlive the slot.
	const FMargin& GetPadding() const
	{
		return SlotPadding.Get();
	}

	// Virtual, so code holding only the FSlotBase reference from GetSlotAt still reaches this
	// slot's own layout.
	virtual standin::slot_layout StandinLayout() const override;

private:
	// The alignments have no initialisers here, so every constructor has to set both; an enum left
	// unset would hold an indeterminate value.
	EHorizontalAlignment HAlignment;
	EVerticalAlignment VAlignment;
	TAttribute<FMargin> SlotPadding;
};
