/*
 * Keeps the ordered slots of horizontal and vertical boxes together with their layout settings.
 * The panel's child list owns the slots through unique pointers, and the order in that list is the
 * order in which children are reported. Both box types hand their declared slots to
 * ConstructSlots.
 */
#include "Widgets/SBoxPanel.h"

// A slot given no size rule stretches with a weight of 1.
FBoxPanelSlotBase::FBoxPanelSlotBase()
	: HAlignment(HAlign_Fill)
	, VAlignment(VAlign_Fill)
	, SlotPadding(FMargin(0.0f))
	, SizeRule(FSizeParam::SizeRule_Stretch)
	, SizeValue(1.0f)
	, MaxSize(0.0f)
{
}

standin::slot_layout FBoxPanelSlotBase::StandinLayout() const
{
	standin::slot_layout Layout;
	Layout.h_align = HAlignment;
	Layout.v_align = VAlignment;
	Layout.padding = SlotPadding.Get();
	Layout.padding_bound = SlotPadding.IsBound();
	// Every rule other than auto is reported as fill. The weight below is copied in either case,
	// so read it together with this rule.
	Layout.size = SizeRule == FSizeParam::SizeRule_Auto ? standin::size_rule::automatic : standin::size_rule::fill;
	Layout.fill = SizeValue.Get();
	Layout.max_size = MaxSize.Get();
	return Layout;
}

SBoxPanel::FBoxChildren::FBoxChildren(SWidget* InOwner)
	: FChildren(InOwner)
{
}

int32 SBoxPanel::FBoxChildren::Num() const
{
	return static_cast<int32>(Slots.size());
}

TSharedRef<SWidget> SBoxPanel::FBoxChildren::GetChildAt(int32 Index)
{
	check(Index >= 0 && Index < Num());
	return Slots[static_cast<size_t>(Index)]->GetWidget();
}

TSharedRef<const SWidget> SBoxPanel::FBoxChildren::GetChildAt(int32 Index) const
{
	check(Index >= 0 && Index < Num());
	return Slots[static_cast<size_t>(Index)]->GetWidget();
}

const FSlotBase& SBoxPanel::FBoxChildren::GetSlotAt(int32 ChildIndex) const
{
	check(ChildIndex >= 0 && ChildIndex < Num());
	return *Slots[static_cast<size_t>(ChildIndex)];
}

SBoxPanel::SBoxPanel(EOrientation)
	: Children(this)
{
}

SBoxPanel::~SBoxPanel() = default;

FChildren* SBoxPanel::GetChildren()
{
	return &Children;
}

int32 SBoxPanel::NumSlots() const
{
	return Children.Num();
}

// Takes ownership of NewSlot, which must come from new and have no other owner. With three slots,
// index 1 inserts before the second one, while -1 or 3 appends.
FBoxPanelSlotBase& SBoxPanel::AddSlotFromArguments(FBoxPanelSlotBase* NewSlot, int32 Index)
{
	NewSlot->SetOwnerWidget(this);
	std::unique_ptr<FBoxPanelSlotBase> Owned(NewSlot);
	if (Index < 0 || Index >= Children.Num())
	{
		Children.Slots.push_back(std::move(Owned));
	}
	else
	{
		Children.Slots.insert(Children.Slots.begin() + Index, std::move(Owned));
	}
	// The move handed over ownership but left the slot where it was on the heap, so this reference
	// stays good when the vector grows.
	return *NewSlot;
}

SHorizontalBox::SHorizontalBox() = default;

void SHorizontalBox::Construct(const FArguments& InArgs)
{
	ConstructSlots(InArgs._Slots);
}

SVerticalBox::SVerticalBox() = default;

void SVerticalBox::Construct(const FArguments& InArgs)
{
	ConstructSlots(InArgs._Slots);
}
