// SWidget: the base of every Slate widget.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Layout/Margin.h"
#include "Layout/Visibility.h"
#include "Misc/Attribute.h"
#include "Templates/SharedPointer.h"
#include "Types/SlateEnums.h"
#include "standin/widget_facts.h"

class FChildren;
struct FSlateBaseNamedArgs;

/**
 * The base of all widgets. Widgets are made with SNew/SAssignNew, which owns them in a shared
 * reference before calling Construct, and remember the type name they were made with.
 */
class SLATECORE_API SWidget : public TSharedFromThis<SWidget>
{
public:
	virtual ~SWidget();

	SWidget(const SWidget&) = delete;
	SWidget& operator=(const SWidget&) = delete;

	/** Takes the arguments every widget has (enabled state, visibility, tool tip...). Called by SNew before Construct. */
	void SWidgetConstruct(const FSlateBaseNamedArgs& Args);

	/** Records where and as what the widget was declared. Called by SNew. */
	void SetDebugInfo(const ANSICHAR* InType, const ANSICHAR* InFile, int32 OnLine, size_t InAllocSize);

	/** The type name the widget was made with, as written in SNew (e.g. "SNumericEntryBox<uint16>"). */
	FName GetType() const;
	FString GetTypeAsString() const;

	/** The widget's children; never null (a leaf widget has an empty list). */
	virtual FChildren* GetChildren() = 0;

	/** True when declarative construction (SNew) has finished. */
	bool IsConstructed() const
	{
		return bIsDeclarativeSyntaxConstructionCompleted;
	}

	bool IsEnabled() const;

	/** The widget whose slot holds this one, if any. */
	TSharedPtr<SWidget> GetParentWidget() const;
	void AssignParentWidget(TSharedPtr<SWidget> InParent);

	/** Stand-in only: the widget's arguments as they stand now, for inspection (standin/widget_inspection.h). */
	virtual void StandinDescribe(standin::widget_arguments& OutArguments) const;

	/** Stand-in only: how a host or a test drives this widget; null when it is not interactive. */
	virtual standin::widget_driver* StandinDriver();

	/** Stand-in only: called by SNew once Construct has returned. */
	void StandinMarkConstructed();

protected:
	SWidget();

private:
	const ANSICHAR* TypeOfWidget;
	const ANSICHAR* CreatedInFile;
	int32 CreatedOnLine;
	bool bIsDeclarativeSyntaxConstructionCompleted;

	TAttribute<bool> EnabledState;
	TAttribute<EVisibility> Visibility;
	TAttribute<FText> ToolTipText;
	FName Tag;
	float RenderOpacity;
	TWeakPtr<SWidget> ParentWidgetPtr;
};
