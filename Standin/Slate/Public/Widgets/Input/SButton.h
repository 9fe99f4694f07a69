// SButton: a clickable button showing a text or any content.

#pragma once

#include "CoreMinimal.h"
#include "Framework/SlateDelegates.h"
#include "Input/Reply.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"
#include "Widgets/DeclarativeSyntaxSupport.h"
#include "Widgets/Layout/SBorder.h"

struct FButtonStyle;

class SLATE_API SButton : public SBorder, private standin::widget_driver
{
public:
	SLATE_BEGIN_ARGS(SButton)
		: _Content()
		, _ButtonStyle(nullptr)
		, _Text()
		, _HAlign(HAlign_Fill)
		, _VAlign(VAlign_Fill)
		, _ContentPadding(FMargin(4.0f, 2.0f))
		, _IsFocusable(true)
		{
		}
		/** Shown when no text is given. */
		SLATE_DEFAULT_SLOT(FArguments, Content)
		SLATE_STYLE_ARGUMENT(FButtonStyle, ButtonStyle)
		/** The button's caption; when set, it replaces the content. */
		SLATE_ATTRIBUTE(FText, Text)
		SLATE_ARGUMENT(EHorizontalAlignment, HAlign)
		SLATE_ARGUMENT(EVerticalAlignment, VAlign)
		SLATE_ATTRIBUTE(FMargin, ContentPadding)
		/** Called on every click; its reply is the click's reply. */
		SLATE_EVENT(FOnClicked, OnClicked)
		SLATE_ARGUMENT(bool, IsFocusable)
	SLATE_END_ARGS()

	SButton();

	void Construct(const FArguments& InArgs);

	/** Runs the click handler and returns its reply; unhandled when nothing is bound. */
	FReply ExecuteOnClick();

	virtual void StandinDescribe(standin::widget_arguments& OutArguments) const override;
	virtual standin::widget_driver* StandinDriver() override;

private:
	virtual FReply click() override;

	TAttribute<FText> Text;
	TAttribute<FMargin> ContentPadding;
	FOnClicked OnClicked;
};
