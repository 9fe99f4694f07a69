// Open tabs and creation panels as the user sees and works them: their widget trees, typing into a
// field, clicking a button.

#pragma once

#include "CoreMinimal.h"
#include "Templates/SharedPointer.h"

#include <string>
#include <vector>

class SWidget;

namespace HeadlessEditor
{
	class FEditorContext;

	// The open creation panel of that name, or the live tab with that id or label (in any case); null
	// when neither.
	TSharedPtr<SWidget> FindTarget(FEditorContext& Context, const std::string& Name);

	// The names FindTarget knows, for suggestions.
	std::vector<std::string> TargetNames(FEditorContext& Context);

	// The widget tree, one widget a line, each line starting with Indent.
	std::string DescribeWidget(const TSharedRef<SWidget>& Root, const std::string& Indent);

	// The entry field chosen by its place among the tree's entry fields ("1", "2", ...) or by the label
	// text in front of it ("Port", in any case); null with OutError when there is none.
	TSharedPtr<SWidget> FindField(const TSharedRef<SWidget>& Root, const std::string& Selector, std::string& OutError);

	// The button whose caption is Label (in any case); null when there is none.
	TSharedPtr<SWidget> FindButton(const TSharedRef<SWidget>& Root, const std::string& Label);

	// The captions of the tree's buttons, for suggestions.
	std::vector<std::string> ButtonLabels(const TSharedRef<SWidget>& Root);

	// The text a widget shows for its argument, without the quotes tree descriptions put around it.
	std::string ShownText(const SWidget& Widget, const char* Argument);
}
