// STextBlock: a line of text, fixed or read from a binding each time it is shown.

#pragma once

#include "CoreMinimal.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/SLeafWidget.h"

class SLATE_API STextBlock : public SLeafWidget
{
public:
	SLATE_BEGIN_ARGS(STextBlock)
		: _Text()
		, _AutoWrapText(false)
		, _WrapTextAt(0.0f)
		{
			_Visibility = EVisibility::SelfHitTestInvisible;
		}
		/** The text shown. */
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ATTRIBUTE(bool, AutoWrapText)
		SLATE_ATTRIBUTE(float, WrapTextAt)
	SLATE_END_ARGS()

	STextBlock();

	void Construct(const FArguments& InArgs);

	/** The text as shown now (a bound text is read again). */
	const FText& GetText() const;

	virtual void StandinDescribe(standin::widget_arguments& OutArguments) const override;

private:
	TAttribute<FText> BoundText;
	TAttribute<bool> AutoWrapText;
	TAttribute<float> WrapTextAt;
};
