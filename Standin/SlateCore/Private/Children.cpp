/*
 * Implements the slots that hold child widgets and the lists through which a parent exposes them.
 * A slot always holds a widget, with the shared empty one standing for no child, and a bare
 * pointer to its owner, which attaching uses to set the child's parent link. For that link the
 * owner must be set first and already be held by a shared pointer. The single-child classes are
 * list and slot in one object, so a lookup at index 0 answers from the object itself.
 */
#include "Layout/Children.h"

#include "Widgets/SNullWidget.h"
#include "Widgets/SWidget.h"

#include "standin/unsupported.h"

// TSharedRef cannot be null, so an empty slot starts with the shared empty widget and tree walks
// need no null check.
FSlotBase::FSlotBase()
	: Widget(SNullWidget::NullWidget)
	, OwnerWidget(nullptr)
{
}

// No owner is known yet, so the child is stored without a parent link.
FSlotBase::FSlotBase(const TSharedRef<SWidget>& InWidget)
	: Widget(InWidget)
	, OwnerWidget(nullptr)
{
}

FSlotBase::~FSlotBase() = default;

void FSlotBase::AttachWidget(const TSharedRef<SWidget>& InWidget)
{
	Widget = InWidget;
	// The shared empty widget sits in many slots at once; it has no single parent. An owner still
	// in its constructor is not shared yet: a child attached there gets no parent link.
	if (OwnerWidget != nullptr && InWidget != SNullWidget::NullWidget && OwnerWidget->DoesSharedInstanceExist())
	{
		// The child stores this link as a weak pointer, so parent and child do not keep each other
		// alive.
		InWidget->AssignParentWidget(OwnerWidget->AsShared());
	}
}

// Only records the owner: a widget already in the slot keeps whatever parent link it had. Call
// this before AttachWidget when the link matters.
void FSlotBase::SetOwnerWidget(SWidget* InOwnerWidget)
{
	OwnerWidget = InOwnerWidget;
}

standin::slot_layout FSlotBase::StandinLayout() const
{
	// A plain slot has no alignment or padding to report, so it answers with a default layout.
	return standin::slot_layout();
}

FChildren::FChildren(SWidget*)
{
}

FChildren::~FChildren() = default;

FNoChildren::FNoChildren(SWidget* InOwner)
	: FChildren(InOwner)
{
}

int32 FNoChildren::Num() const
{
	return 0;
}

TSharedRef<SWidget> FNoChildren::GetChildAt(int32 /*Index*/)
{
	// Num() is 0, so no index is valid and there is no widget to return; callers must loop by
	// Num().
	STANDIN_UNSUPPORTED("FNoChildren::GetChildAt on a widget without children");
}

TSharedRef<const SWidget> FNoChildren::GetChildAt(int32 /*Index*/) const
{
	STANDIN_UNSUPPORTED("FNoChildren::GetChildAt on a widget without children");
}

const FSlotBase& FNoChildren::GetSlotAt(int32 /*ChildIndex*/) const
{
	STANDIN_UNSUPPORTED("FNoChildren::GetSlotAt on a widget without children");
}

FSingleWidgetChildrenWithSlot::FSingleWidgetChildrenWithSlot(SWidget* InOwner)
	: FChildren(InOwner)
	, FSlotBase()
{
	// The default FSlotBase constructor leaves the owner null, and AttachWidget would then skip
	// the parent link.
	SetOwnerWidget(InOwner);
}

int32 FSingleWidgetChildrenWithSlot::Num() const
{
	// Counts the slot, not its content, so the answer is 1 even when the slot is empty.
	return 1;
}

TSharedRef<SWidget> FSingleWidgetChildrenWithSlot::GetChildAt(int32 Index)
{
	check(Index == 0);
	return GetWidget();
}

TSharedRef<const SWidget> FSingleWidgetChildrenWithSlot::GetChildAt(int32 Index) const
{
	check(Index == 0);
	return GetWidget();
}

const FSlotBase& FSingleWidgetChildrenWithSlot::GetSlotAt(int32 ChildIndex) const
{
	check(ChildIndex == 0);
	return *this;
}

FSingleWidgetChildrenWithBasicLayoutSlot::FSingleWidgetChildrenWithBasicLayoutSlot(SWidget* InOwner)
	: FSingleWidgetChildrenWithSlot(InOwner)
	, HAlignment(HAlign_Fill)
	, VAlignment(VAlign_Fill)
	, SlotPadding(FMargin(0.0f))
{
}

// Allows the bracket form, as in ChildSlot.HAlign(HAlign_Left)[Child]. It goes through
// AttachWidget so that the parent link is made as well.
FSingleWidgetChildrenWithBasicLayoutSlot& FSingleWidgetChildrenWithBasicLayoutSlot::operator[](const TSharedRef<SWidget>& InChildWidget)
{
	AttachWidget(InChildWidget);
	return *this;
}

FSingleWidgetChildrenWithBasicLayoutSlot& FSingleWidgetChildrenWithBasicLayoutSlot::HAlign(EHorizontalAlignment InHAlign)
{
	HAlignment = InHAlign;
	return *this;
}

FSingleWidgetChildrenWithBasicLayoutSlot& FSingleWidgetChildrenWithBasicLayoutSlot::VAlign(EVerticalAlignment InVAlign)
{
	VAlignment = InVAlign;
	return *this;
}

FSingleWidgetChildrenWithBasicLayoutSlot& FSingleWidgetChildrenWithBasicLayoutSlot::Padding(const TAttribute<FMargin>& InPadding)
{
	SlotPadding = InPadding;
	return *this;
}

FSingleWidgetChildrenWithBasicLayoutSlot& FSingleWidgetChildrenWithBasicLayoutSlot::Padding(float Uniform)
{
	SlotPadding = FMargin(Uniform);
	return *this;
}

FSingleWidgetChildrenWithBasicLayoutSlot& FSingleWidgetChildrenWithBasicLayoutSlot::Padding(float Horizontal, float Vertical)
{
	SlotPadding = FMargin(Horizontal, Vertical);
	return *this;
}

FSingleWidgetChildrenWithBasicLayoutSlot& FSingleWidgetChildrenWithBasicLayoutSlot::Padding(float InLeft, float InTop, float InRight, float InBottom)
{
	SlotPadding = FMargin(InLeft, InTop, InRight, InBottom);
	return *this;
}

void FSingleWidgetChildrenWithBasicLayoutSlot::SetHorizontalAlignment(EHorizontalAlignment InHAlign)
{
	HAlignment = InHAlign;
}

void FSingleWidgetChildrenWithBasicLayoutSlot::SetVerticalAlignment(EVerticalAlignment InVAlign)
{
	VAlignment = InVAlign;
}

void FSingleWidgetChildrenWithBasicLayoutSlot::SetPadding(const TAttribute<FMargin>& InPadding)
{
	SlotPadding = InPadding;
}

standin::slot_layout FSingleWidgetChildrenWithBasicLayoutSlot::StandinLayout() const
{
	standin::slot_layout Layout;
	Layout.h_align = HAlignment;
	Layout.v_align = VAlignment;
	// A bound padding is read at this moment, so the result is a snapshot; padding_bound tells the
	// reader that a later call may give another margin.
	Layout.padding = SlotPadding.Get();
	Layout.padding_bound = SlotPadding.IsBound();
	return Layout;
}
