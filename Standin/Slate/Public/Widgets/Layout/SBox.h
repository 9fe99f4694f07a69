// SBox: one child, with alignment, padding and optional size overrides.

#pragma once

#include "CoreMinimal.h"
#include "Layout/Children.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Types/SlateStructs.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SPanel.h"

class SLATE_API SBox : public SPanel
{
public:
	SLATE_BEGIN_ARGS(SBox)
		: _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(0.0f))
		, _Content()
		, _WidthOverride(FOptionalSize())
		, _HeightOverride(FOptionalSize())
		, _MinDesiredWidth(FOptionalSize())
		, _MinDesiredHeight(FOptionalSize())
		, _MaxDesiredWidth(FOptionalSize())
		, _MaxDesiredHeight(FOptionalSize())
		, _MinAspectRatio(FOptionalSize())
		, _MaxAspectRatio(FOptionalSize())
		{
			// Set in the body because _Visibility comes from the base arguments, which this
			// initializer list cannot name. With this value the box itself takes no pointer hits,
			// while its child still can.
			_Visibility = EVisibility::SelfHitTestInvisible;
		}
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_DEFAULT_SLOT(FArguments, Content)
		/** When set, the box is this wide whatever its content wants. */
		SLATE_ATTRIBUTE(FOptionalSize, WidthOverride)
		/** When set, the box is this tall whatever its content wants. */
		SLATE_ATTRIBUTE(FOptionalSize, HeightOverride)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MinDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredWidth)
		SLATE_ATTRIBUTE(FOptionalSize, MaxDesiredHeight)
		SLATE_ATTRIBUTE(FOptionalSize, MinAspectRatio)
		SLATE_ATTRIBUTE(FOptionalSize, MaxAspectRatio)

		FArguments& Padding(float Uniform)
		{
			_Padding = FMargin(Uniform);
			return *this;
		}

		// Padding(4, 8) gives 4 on the left and right and 8 at the top and bottom. Like the other
		// overloads it replaces the whole margin, so the last Padding call in a chain wins.
		FArguments& Padding(float Horizontal, float Vertical)
		{
			_Padding = FMargin(Horizontal, Vertical);
			return *this;
		}

		FArguments& Padding(float InLeft, float InTop, float InRight, float InBottom)
		{
			_Padding = FMargin(InLeft, InTop, InRight, InBottom);
			return *this;
		}
	SLATE_END_ARGS()

	SBox();

	void Construct(const FArguments& InArgs);

	virtual FChildren* GetChildren() override;

	void SetContent(const TSharedRef<SWidget>& InContent);
	void SetPadding(TAttribute<FMargin> InPadding);

	virtual void StandinDescribe(standin::widget_arguments& OutArguments) const override;

private:
	// Serves as both the child list and the one slot in it, so it counts one child even while it
	// holds the shared empty widget.
	FSingleWidgetChildrenWithBasicLayoutSlot ChildSlot;
	// Unset is a state of its own and differs from a size of 0. Being an attribute, the value may
	// also be bound, and can then change from one read to the next.
	TAttribute<FOptionalSize> WidthOverride;
	TAttribute<FOptionalSize> HeightOverride;
	TAttribute<FOptionalSize> MinDesiredWidth;
	TAttribute<FOptionalSize> MinDesiredHeight;
	TAttribute<FOptionalSize> MaxDesiredWidth;
	TAttribute<FOptionalSize> MaxDesiredHeight;
	// A ratio rather than a length; FOptionalSize is used for its unset state, which is the
	// default here.
	TAttribute<FOptionalSize> MinAspectRatio;
	TAttribute<FOptionalSize> MaxAspectRatio;
};
