// SHorizontalBox and SVerticalBox: panels that stack their slots along one direction.

#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Layout/Margin.h"
#include "Misc/Attribute.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

#include <memory>
#include <vector>

/** How a box slot takes space along the box's direction. */
struct FSizeParam
{
	enum ESizeRule
	{
		SizeRule_Auto,
		SizeRule_Stretch,
	};
};

/** What box slots keep: alignment, padding, the size rule with its coefficient, and the maximum size. */
class SLATECORE_API FBoxPanelSlotBase : public FSlotBase
{
public:
	FBoxPanelSlotBase();

	EHorizontalAlignment GetHorizontalAlignment() const
	{
		return HAlignment;
	}

	EVerticalAlignment GetVerticalAlignment() const
	{
		return VAlignment;
	}

	const FMargin& GetPadding() const
	{
		return SlotPadding.Get();
	}

	FSizeParam::ESizeRule GetSizeRule() const
	{
		return SizeRule;
	}

	/** The fill coefficient (1 unless set); meaningful when the rule is stretch. */
	float GetSizeValue() const
	{
		return SizeValue.Get();
	}

	/** The largest size the slot may take; 0 means no limit. */
	float GetMaxSize() const
	{
		return MaxSize.Get();
	}

	void SetHorizontalAlignment(EHorizontalAlignment InHAlign)
	{
		HAlignment = InHAlign;
	}

	void SetVerticalAlignment(EVerticalAlignment InVAlign)
	{
		VAlignment = InVAlign;
	}

	void SetPadding(const TAttribute<FMargin>& InPadding)
	{
		SlotPadding = InPadding;
	}

	void SetAutoSize()
	{
		SizeRule = FSizeParam::SizeRule_Auto;
	}

	void SetFill(const TAttribute<float>& InFillCoefficient)
	{
		SizeRule = FSizeParam::SizeRule_Stretch;
		SizeValue = InFillCoefficient;
	}

	void SetMaxSize(const TAttribute<float>& InMaxSize)
	{
		MaxSize = InMaxSize;
	}

	virtual standin::slot_layout StandinLayout() const override;

private:
	EHorizontalAlignment HAlignment;
	EVerticalAlignment VAlignment;
	TAttribute<FMargin> SlotPadding;
	FSizeParam::ESizeRule SizeRule;
	TAttribute<float> SizeValue;
	TAttribute<float> MaxSize;
};

/**
 * What `SMyBox::Slot()` returns: the layout and content of a slot to be, built up by chained calls.
 * Everything given is kept exactly; unset fields keep the slot defaults (fill 1, fill alignment).
 */
template <typename ArgumentsType>
struct TBoxSlotArguments
{
	TBoxSlotArguments()
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(0.0f))
		, _SizeRule(FSizeParam::SizeRule_Stretch)
		, _SizeValue(1.0f)
		, _MaxSize(0.0f)
		, _Content(SNullWidget::NullWidget)
	{
	}

	ArgumentsType& HAlign(EHorizontalAlignment InHAlign)
	{
		_HAlign = InHAlign;
		return Me();
	}

	ArgumentsType& VAlign(EVerticalAlignment InVAlign)
	{
		_VAlign = InVAlign;
		return Me();
	}

	ArgumentsType& Padding(const TAttribute<FMargin>& InPadding)
	{
		_Padding = InPadding;
		return Me();
	}

	ArgumentsType& Padding(float Uniform)
	{
		_Padding = FMargin(Uniform);
		return Me();
	}

	ArgumentsType& Padding(float Horizontal, float Vertical)
	{
		_Padding = FMargin(Horizontal, Vertical);
		return Me();
	}

	ArgumentsType& Padding(float InLeft, float InTop, float InRight, float InBottom)
	{
		_Padding = FMargin(InLeft, InTop, InRight, InBottom);
		return Me();
	}

	/** Puts the slot's content in. */
	ArgumentsType& operator[](const TSharedRef<SWidget>& InChildWidget)
	{
		_Content = InChildWidget;
		return Me();
	}

	EHorizontalAlignment _HAlign;
	EVerticalAlignment _VAlign;
	TAttribute<FMargin> _Padding;
	FSizeParam::ESizeRule _SizeRule;
	TAttribute<float> _SizeValue;
	TAttribute<float> _MaxSize;
	TSharedRef<SWidget> _Content;

protected:
	ArgumentsType& Me()
	{
		return static_cast<ArgumentsType&>(*this);
	}

	ArgumentsType& AutoSize()
	{
		_SizeRule = FSizeParam::SizeRule_Auto;
		return Me();
	}

	ArgumentsType& FillSize(const TAttribute<float>& StretchCoefficient)
	{
		_SizeRule = FSizeParam::SizeRule_Stretch;
		_SizeValue = StretchCoefficient;
		return Me();
	}

	ArgumentsType& MaxSize(const TAttribute<float>& InMaxSize)
	{
		_MaxSize = InMaxSize;
		return Me();
	}
};

/** The sizing words of a box slot, which name the box's direction: widths across, heights down. */
template <typename ArgumentsType, EOrientation BoxOrientation>
struct TBoxSlotSizing;

template <typename ArgumentsType>
struct TBoxSlotSizing<ArgumentsType, Orient_Horizontal> : public TBoxSlotArguments<ArgumentsType>
{
	/** As wide as the content wants. */
	ArgumentsType& AutoWidth()
	{
		return this->AutoSize();
	}

	/** A share of the space left after the auto-width slots, in proportion to the coefficient. */
	ArgumentsType& FillWidth(const TAttribute<float>& StretchCoefficient)
	{
		return this->FillSize(StretchCoefficient);
	}

	ArgumentsType& MaxWidth(const TAttribute<float>& InMaxWidth)
	{
		return this->MaxSize(InMaxWidth);
	}
};

template <typename ArgumentsType>
struct TBoxSlotSizing<ArgumentsType, Orient_Vertical> : public TBoxSlotArguments<ArgumentsType>
{
	/** As tall as the content wants. */
	ArgumentsType& AutoHeight()
	{
		return this->AutoSize();
	}
};

/** The base of SHorizontalBox and SVerticalBox: the slots, whatever their direction. */
class SLATECORE_API SBoxPanel : public SPanel
{
public:
	virtual ~SBoxPanel() override;

	virtual FChildren* GetChildren() override;

	int32 NumSlots() const;

protected:
	explicit SBoxPanel(EOrientation InOrientation);

	/** Adds a slot made from the arguments at the end (or at Index) and returns it. */
	FBoxPanelSlotBase& AddSlotFromArguments(FBoxPanelSlotBase* NewSlot, int32 Index = -1);

	template <typename ArgumentsType>
	static void ApplySlotArguments(FBoxPanelSlotBase& Slot, const TBoxSlotArguments<ArgumentsType>& Args)
	{
		Slot.SetHorizontalAlignment(Args._HAlign);
		Slot.SetVerticalAlignment(Args._VAlign);
		Slot.SetPadding(Args._Padding);
		if (Args._SizeRule == FSizeParam::SizeRule_Auto)
		{
			Slot.SetAutoSize();
		}
		else
		{
			Slot.SetFill(Args._SizeValue);
		}
		Slot.SetMaxSize(Args._MaxSize);
		Slot.AttachWidget(Args._Content);
	}

private:
	class FBoxChildren : public FChildren
	{
	public:
		explicit FBoxChildren(SWidget* InOwner);

		virtual int32 Num() const override;
		virtual TSharedRef<SWidget> GetChildAt(int32 Index) override;
		virtual TSharedRef<const SWidget> GetChildAt(int32 Index) const override;
		virtual const FSlotBase& GetSlotAt(int32 ChildIndex) const override;

		std::vector<std::unique_ptr<FBoxPanelSlotBase>> Slots;
	};

	FBoxChildren Children;
};

/**
 * The box of one direction, all of SHorizontalBox and SVerticalBox but their declarative arguments:
 * slots made and found, with the sizing words of that direction.
 */
template <EOrientation BoxOrientation>
class TOrientedBoxPanel : public SBoxPanel
{
public:
	class FSlot : public FBoxPanelSlotBase
	{
	public:
		struct FSlotArguments : public TBoxSlotSizing<FSlotArguments, BoxOrientation>
		{
			/** Hands out the slot once the box has made it. */
			FSlotArguments& Expose(FSlot*& OutVarToInit)
			{
				_ExposeTarget = &OutVarToInit;
				return *this;
			}

			FSlot** _ExposeTarget = nullptr;
		};
	};

	/** The arguments of a slot added at once; the slot is made when this temporary goes away. */
	struct FScopedWidgetSlotArguments : public FSlot::FSlotArguments
	{
		FScopedWidgetSlotArguments(TOrientedBoxPanel& InOwner, int32 InIndex)
			: Owner(InOwner)
			, Index(InIndex)
		{
		}
		FScopedWidgetSlotArguments(const FScopedWidgetSlotArguments&) = delete;
		FScopedWidgetSlotArguments& operator=(const FScopedWidgetSlotArguments&) = delete;
		~FScopedWidgetSlotArguments()
		{
			Owner.AddSlotFromSlotArguments(MoveTemp(static_cast<typename FSlot::FSlotArguments&>(*this)), Index);
		}

	private:
		TOrientedBoxPanel& Owner;
		int32 Index;
	};

	static typename FSlot::FSlotArguments Slot()
	{
		return typename FSlot::FSlotArguments();
	}

	/** Makes a slot from the arguments, at Index (-1: at the end), and returns it. */
	FSlot& AddSlotFromSlotArguments(typename FSlot::FSlotArguments&& InArgs, int32 Index = -1)
	{
		FSlot* NewSlot = new FSlot();
		AddSlotFromArguments(NewSlot, Index);
		ApplySlotArguments(*NewSlot, InArgs);
		if (InArgs._ExposeTarget != nullptr)
		{
			*InArgs._ExposeTarget = NewSlot;
		}
		return *NewSlot;
	}

	FSlot& GetSlot(int32 SlotIndex)
	{
		return const_cast<FSlot&>(static_cast<const TOrientedBoxPanel*>(this)->GetSlot(SlotIndex));
	}

	const FSlot& GetSlot(int32 SlotIndex) const
	{
		return static_cast<const FSlot&>(const_cast<TOrientedBoxPanel*>(this)->GetChildren()->GetSlotAt(SlotIndex));
	}

protected:
	TOrientedBoxPanel()
		: SBoxPanel(BoxOrientation)
	{
	}

	/** Makes the slots given to SNew, in their order. */
	void ConstructSlots(const std::vector<typename FSlot::FSlotArguments>& SlotArguments)
	{
		for (const typename FSlot::FSlotArguments& Arguments : SlotArguments)
		{
			typename FSlot::FSlotArguments Copy = Arguments;
			AddSlotFromSlotArguments(MoveTemp(Copy));
		}
	}
};

class SLATECORE_API SHorizontalBox : public TOrientedBoxPanel<Orient_Horizontal>
{
public:
	SLATE_BEGIN_ARGS(SHorizontalBox)
		{
			_Visibility = EVisibility::SelfHitTestInvisible;
		}
		SLATE_SLOT_ARGUMENT(SHorizontalBox::FSlot, Slots)
	SLATE_END_ARGS()

	SHorizontalBox();

	void Construct(const FArguments& InArgs);
};

class SLATECORE_API SVerticalBox : public TOrientedBoxPanel<Orient_Vertical>
{
public:
	SLATE_BEGIN_ARGS(SVerticalBox)
		{
			_Visibility = EVisibility::SelfHitTestInvisible;
		}
		SLATE_SLOT_ARGUMENT(SVerticalBox::FSlot, Slots)
	SLATE_END_ARGS()

	SVerticalBox();

	void Construct(const FArguments& InArgs);
};
