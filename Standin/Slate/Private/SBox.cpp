/*
 * A panel with one child that stores optional size limits and reports them as text. Construct
 * copies the limits and fills ChildSlot; SetContent and SetPadding later change that slot alone,
 * and StandinDescribe reads the stored sizes.
 */
#include "Widgets/Layout/SBox.h"

namespace
{
	// Keeps an unset size apart from a size of zero, which is printed as a number.
	std::string RenderOptionalSize(const FOptionalSize& Size)
	{
		return Size.IsSet() ? standin::describe_number(Size.Get()) : std::string("<none>");
	}
}

SBox::SBox()
	: ChildSlot(this)
{
}

void SBox::Construct(const FArguments& InArgs)
{
	WidthOverride = InArgs._WidthOverride;
	HeightOverride = InArgs._HeightOverride;
	MinDesiredWidth = InArgs._MinDesiredWidth;
	MinDesiredHeight = InArgs._MinDesiredHeight;
	MaxDesiredWidth = InArgs._MaxDesiredWidth;
	MaxDesiredHeight = InArgs._MaxDesiredHeight;
	MinAspectRatio = InArgs._MinAspectRatio;
	MaxAspectRatio = InArgs._MaxAspectRatio;

	ChildSlot.HAlign(InArgs._HAlign).VAlign(InArgs._VAlign).Padding(InArgs._Padding)[InArgs._Content.Widget];
}

// Points to the box's own slot, so the caller must not delete it or use it after the box is gone.
FChildren* SBox::GetChildren()
{
	return &ChildSlot;
}

void SBox::SetContent(const TSharedRef<SWidget>& InContent)
{
	ChildSlot[InContent];
}

void SBox::SetPadding(TAttribute<FMargin> InPadding)
{
	ChildSlot.SetPadding(InPadding);
}

void SBox::StandinDescribe(standin::widget_arguments& OutArguments) const
{
	// The base class goes first, so its arguments precede the sizes in the output.
	SPanel::StandinDescribe(OutArguments);
	OutArguments.push_back(standin::describe_attribute("WidthOverride", WidthOverride, &RenderOptionalSize));
	OutArguments.push_back(standin::describe_attribute("HeightOverride", HeightOverride, &RenderOptionalSize));
	OutArguments.push_back(standin::describe_attribute("MinDesiredWidth", MinDesiredWidth, &RenderOptionalSize));
	OutArguments.push_back(standin::describe_attribute("MinDesiredHeight", MinDesiredHeight, &RenderOptionalSize));
	OutArguments.push_back(standin::describe_attribute("MaxDesiredWidth", MaxDesiredWidth, &RenderOptionalSize));
	OutArguments.push_back(standin::describe_attribute("MaxDesiredHeight", MaxDesiredHeight, &RenderOptionalSize));
}
