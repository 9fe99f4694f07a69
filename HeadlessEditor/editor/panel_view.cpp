/*
 * Finds widgets by the names a user types and reads back the text they show. FindTarget turns a
 * name into a root widget; the field and button searches then flatten that root's tree into a list
 * and scan it, so "first" and "after" mean order in that list. No result is kept between calls:
 * each search walks the tree again. Widget kinds are told apart by type name, and captions go
 * through ShownText so that they compare without quotes.
 */
#include "editor/panel_view.h"

#include "Widgets/Docking/SDockTab.h"
#include "editor/editor_context.h"
#include "editor/text_conversion.h"
#include "session/nearest_names.h"
#include "standin/framework_inspection.h"
#include "standin/widget_inspection.h"

#include <functional>
#include <sstream>
#include <vector>

namespace HeadlessEditor
{
	namespace
	{
		void Flatten(const TSharedRef<SWidget>& Widget, std::vector<TSharedRef<SWidget>>& Out)
		{
			// A parent goes in before its children, and siblings keep their order. FindField
			// relies on this to take the field that follows a label.
			Out.push_back(Widget);
			for (const standin::child_slot& Child : standin::children_of(*Widget))
			{
				Flatten(Child.widget, Out);
			}
		}

		bool IsEntryField(const SWidget& Widget)
		{
			// Only the start of the type name has to match, so a name with template arguments
			// after it counts too. With position 0, rfind tests the start alone.
			return standin::type_of(Widget).rfind("SNumericEntryBox", 0) == 0;
		}
	}

	TSharedPtr<SWidget> FindTarget(FEditorContext& Context, const std::string& Name)
	{
		for (const FOpenPanel& Panel : Context.GetOpenPanels())
		{
			if (SameName(Panel.Name, Name))
			{
				return Panel.Widget;
			}
		}
		// Panels have been tried by now, so an open panel hides a live tab of the same name.
		for (const standin::live_tab& Tab : standin::live_tabs())
		{
			if (SameName(ToStd(Tab.tab_id.TabType), Name) || SameName(ToStd(Tab.tab->GetTabLabel()), Name))
			{
				return Tab.tab;
			}
		}
		return nullptr;
	}

	std::vector<std::string> TargetNames(FEditorContext& Context)
	{
		std::vector<std::string> Names;
		for (const FOpenPanel& Panel : Context.GetOpenPanels())
		{
			Names.push_back(Panel.Name);
		}
		for (const standin::live_tab& Tab : standin::live_tabs())
		{
			Names.push_back(ToStd(Tab.tab_id.TabType));
			const std::string Label = ToStd(Tab.tab->GetTabLabel());
			if (!Label.empty())
			{
				Names.push_back(Label);
			}
		}
		return Names;
	}

	std::string DescribeWidget(const TSharedRef<SWidget>& Root, const std::string& Indent)
	{
		std::istringstream Lines(standin::describe_tree(*Root));
		std::string Result;
		std::string Line;
		while (std::getline(Lines, Line))
		{
			// getline drops the line end, so it is put back; the result ends in a newline even
			// when the description does not.
			Result += Indent + Line + "\n";
		}
		return Result;
	}

	std::string ShownText(const SWidget& Widget, const char* Argument)
	{
		const std::optional<standin::widget_argument> Value = standin::argument_of(Widget, Argument);
		if (!Value)
		{
			return std::string();
		}
		const std::string& Text = Value->value;
		// Strips one pair of quotes: "Port" in quotes gives Port, and a bare pair gives empty
		// text. The size check keeps a single quote character from counting as both ends.
		if (Text.size() >= 2 && Text.front() == '"' && Text.back() == '"')
		{
			return Text.substr(1, Text.size() - 2);
		}
		return Text;
	}

	TSharedPtr<SWidget> FindField(const TSharedRef<SWidget>& Root, const std::string& Selector, std::string& OutError)
	{
		std::vector<TSharedRef<SWidget>> All;
		Flatten(Root, All);
		std::vector<TSharedRef<SWidget>> Fields;
		for (const TSharedRef<SWidget>& Widget : All)
		{
			if (IsEntryField(*Widget))
			{
				Fields.push_back(Widget);
			}
		}
		// Digits alone are a place counted from 1: "2" takes Fields[1], and "0" is refused. A
		// label made only of digits therefore cannot be chosen by its text.
		if (!Selector.empty() && Selector.find_first_not_of("0123456789") == std::string::npos)
		{
			// A number longer than any field count is simply not a field; no conversion can overflow.
			const std::size_t Index = Selector.size() > 9 ? 0 : static_cast<std::size_t>(std::stoul(Selector));
			if (Index < 1 || Index > Fields.size())
			{
				OutError = "there is no entry field " + Selector + " (there " + (Fields.size() == 1 ? "is 1" : "are " + std::to_string(Fields.size())) + ")";
				return nullptr;
			}
			return Fields[Index - 1];
		}
		// By label: the first entry field after the text block that shows the label.
		bool bLabelSeen = false;
		std::vector<std::string> Labels;
		for (const TSharedRef<SWidget>& Widget : All)
		{
			const bool bText = standin::type_of(*Widget) == "STextBlock";
			if (bText)
			{
				Labels.push_back(ShownText(*Widget, "Text"));
			}
			if (!bLabelSeen && bText && SameName(ShownText(*Widget, "Text"), Selector))
			{
				bLabelSeen = true;
			}
			else if (bLabelSeen && IsEntryField(*Widget))
			{
				return Widget;
			}
		}
		OutError = bLabelSeen ? "no entry field follows the label \"" + Selector + "\""
							  : "no field labelled \"" + Selector + "\"" + DidYouMean(Selector, Labels, " (fields can also be chosen by number: 1, 2, ...)");
		return nullptr;
	}

	TSharedPtr<SWidget> FindButton(const TSharedRef<SWidget>& Root, const std::string& Label)
	{
		std::vector<TSharedRef<SWidget>> All;
		Flatten(Root, All);
		for (const TSharedRef<SWidget>& Widget : All)
		{
			if (standin::type_of(*Widget) != "SButton")
			{
				continue;
			}
			if (SameName(ShownText(*Widget, "Text"), Label))
			{
				return Widget;
			}
			// A caption may be a text block at any depth below the button, so the whole subtree is
			// searched when the button's own text does not match.
			std::vector<TSharedRef<SWidget>> Inside;
			Flatten(Widget, Inside);
			for (const TSharedRef<SWidget>& Child : Inside)
			{
				if (standin::type_of(*Child) == "STextBlock" && SameName(ShownText(*Child, "Text"), Label))
				{
					return Widget;
				}
			}
		}
		return nullptr;
	}

	std::vector<std::string> ButtonLabels(const TSharedRef<SWidget>& Root)
	{
		std::vector<TSharedRef<SWidget>> All;
		Flatten(Root, All);
		std::vector<std::string> Labels;
		for (const TSharedRef<SWidget>& Widget : All)
		{
			if (standin::type_of(*Widget) != "SButton")
			{
				continue;
			}
			std::vector<TSharedRef<SWidget>> Inside;
			Flatten(Widget, Inside);
			// Inside begins with the button itself, so its own text wins over a child's. The break
			// keeps one caption per button, and a button without text adds none.
			for (const TSharedRef<SWidget>& Child : Inside)
			{
				const std::string Text = ShownText(*Child, "Text");
				if (!Text.empty())
				{
					Labels.push_back(Text);
					break;
				}
			}
		}
		return Labels;
	}
}
