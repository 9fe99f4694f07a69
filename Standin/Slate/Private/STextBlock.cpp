/*
 * Stores a text attribute and wrap settings, and reports the current text, with whether it is
 * bound, when described.
 */
#include "Widgets/Text/STextBlock.h"

namespace
{
	std::string RenderText(const FText& Text)
	{
		return standin::quoted(standin::to_utf8(Text));
	}
}

STextBlock::STextBlock()
	: AutoWrapText(false)
	, WrapTextAt(0.0f)
{
}

void STextBlock::Construct(const FArguments& InArgs)
{
	BoundText = InArgs._Text;
	AutoWrapText = InArgs._AutoWrapText;
	WrapTextAt = InArgs._WrapTextAt;
}

const FText& STextBlock::GetText() const
{
	// Static because GetText returns a reference, which must stay valid after the call when no
	// text is set.
	static const FText EmptyText;
	return BoundText.IsSet() ? BoundText.Get() : EmptyText;
}

void STextBlock::StandinDescribe(standin::widget_arguments& OutArguments) const
{
	SLeafWidget::StandinDescribe(OutArguments);
	standin::widget_argument TextArgument;
	TextArgument.name = "Text";
	TextArgument.bound = BoundText.IsBound();
	TextArgument.value = RenderText(GetText());
	OutArguments.push_back(TextArgument);
}
