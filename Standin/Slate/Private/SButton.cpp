#include "Widgets/Input/SButton.h"

#include "Widgets/Text/STextBlock.h"

namespace
{
	std::string RenderText(const FText& Text)
	{
		return standin::quoted(standin::to_utf8(Text));
	}
}

SButton::SButton() = default;

void SButton::Construct(const FArguments& InArgs)
{
	Text = InArgs._Text;
	ContentPadding = InArgs._ContentPadding;
	OnClicked = InArgs._OnClicked;

	// A caption replaces the content: the button then shows a text block reading the Text argument.
	TSharedRef<SWidget> Content = InArgs._Content.Widget;
	if (InArgs._Text.IsSet())
	{
		Content = SNew(STextBlock).Text(InArgs._Text);
	}
	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._ContentPadding)[Content];
}

FReply SButton::ExecuteOnClick()
{
	if (OnClicked.IsBound())
	{
		// A copy: the handler may destroy the button (closing the panel that holds it).
		const FOnClicked Handler = OnClicked;
		return Handler.Execute();
	}
	return FReply::Unhandled();
}

void SButton::StandinDescribe(standin::widget_arguments& OutArguments) const
{
	SBorder::StandinDescribe(OutArguments);
	if (Text.IsSet())
	{
		OutArguments.push_back(standin::describe_attribute("Text", Text, &RenderText));
	}
	OutArguments.push_back({"OnClicked", OnClicked.IsBound() ? "bound" : "unbound", OnClicked.IsBound()});
}

standin::widget_driver* SButton::StandinDriver()
{
	return this;
}

FReply SButton::click()
{
	return ExecuteOnClick();
}
