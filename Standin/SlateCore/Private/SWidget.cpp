/*
 * Holds the state widgets have in common and reports it for inspection. SWidgetConstruct replaces
 * the constructor's defaults with the shared arguments, SetDebugInfo records the type name and
 * place of creation, and StandinDescribe later lists the current values.
 */
#include "Widgets/SWidget.h"

#include "Layout/Children.h"
#include "Widgets/DeclarativeSyntaxSupport.h"

SWidget::SWidget()
	: TypeOfWidget("SWidget")
	, CreatedInFile("")
	, CreatedOnLine(0)
	, bIsDeclarativeSyntaxConstructionCompleted(false)
	, EnabledState(true)
	, Visibility(EVisibility::Visible)
	, ToolTipText()
	, Tag()
	, RenderOpacity(1.0f)
{
}

SWidget::~SWidget() = default;

void SWidget::SWidgetConstruct(const FSlateBaseNamedArgs& Args)
{
	EnabledState = Args._IsEnabled;
	Visibility = Args._Visibility;
	ToolTipText = Args._ToolTipText;
	Tag = Args._Tag;
	RenderOpacity = Args._RenderOpacity;
}

void SWidget::SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, size_t /*InAllocSize*/)
{
	TypeOfWidget = InType;
	CreatedInFile = InFile;
	CreatedOnLine = OnLine;
}

FName SWidget::GetType() const
{
	return FName(TypeOfWidget);
}

FString SWidget::GetTypeAsString() const
{
	return FString(TypeOfWidget);
}

bool SWidget::IsEnabled() const
{
	// Covers this widget's own state only, not that of its parents. A bound state is read again on
	// each call.
	return EnabledState.Get();
}

TSharedPtr<SWidget> SWidget::GetParentWidget() const
{
	// Null when no parent was assigned or when the parent has since been destroyed.
	return ParentWidgetPtr.Pin();
}

void SWidget::AssignParentWidget(TSharedPtr<SWidget> InParent)
{
	ParentWidgetPtr = InParent;
}

void SWidget::StandinMarkConstructed()
{
	bIsDeclarativeSyntaxConstructionCompleted = true;
}

namespace
{
	std::string RenderBool(const bool& bValue)
	{
		return bValue ? "true" : "false";
	}

	std::string RenderText(const FText& Text)
	{
		return standin::quoted(standin::to_utf8(Text));
	}

	std::string RenderVisibility(const EVisibility& InVisibility)
	{
		return standin::to_utf8(InVisibility.ToString());
	}
}

void SWidget::StandinDescribe(standin::widget_arguments& OutArguments) const
{
	OutArguments.push_back(standin::describe_attribute("IsEnabled", EnabledState, &RenderBool));
	OutArguments.push_back(standin::describe_attribute("Visibility", Visibility, &RenderVisibility));
	// A tooltip is listed only if one was given, and a bound one counts as given. The two
	// attributes above are listed in every case.
	if (ToolTipText.IsSet())
	{
		OutArguments.push_back(standin::describe_attribute("ToolTipText", ToolTipText, &RenderText));
	}
}

standin::widget_driver* SWidget::StandinDriver()
{
	// Null means the widget offers no driver, so callers must check before using the result.
	return nullptr;
}
