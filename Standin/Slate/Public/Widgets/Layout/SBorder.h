// SBorder: one child drawn on a brush, with alignment and padding.

#pragma once

#include "CoreMinimal.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SCompoundWidget.h"

struct FSlateBrush;

class SLATE_API SBorder : public SCompoundWidget
{
public:
	// A border made without a Padding argument holds its child 2 units in from each edge, whereas
	// SBox starts from 0.
	SLATE_BEGIN_ARGS(SBorder)
		: _Content()
		, _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _Padding(FMargin(2.0f))
		, _BorderImage(nullptr)
		{
		}
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, Padding)
		SLATE_ARGUMENT(const FSlateBrush*, BorderImage)
	SLATE_END_ARGS()

	SBorder();

	void Construct(const FArguments& InArgs);

	/** Replaces the child. */
	void SetContent(TSharedRef<SWidget> InContent);
	const TSharedRef<SWidget>& GetContent() const;

	void SetPadding(TAttribute<FMargin> InPadding);

protected:
	// A bare pointer keeps no brush alive, so whoever supplies the brush must keep it in existence
	// for as long as the border may use it.
	const FSlateBrush* BorderImage;
};
