// Walking, reading and driving widget trees (standin/widget_inspection.h).

#include "standin/widget_inspection.h"

#include "Layout/Children.h"
#include "standin/unsupported.h"

namespace standin
{
	namespace
	{
		SWidget& mutable_widget(const SWidget& widget)
		{
			// Walking needs GetChildren(), which the engine declares non-const; nothing is changed.
			return const_cast<SWidget&>(widget);
		}

		// Adds matches in pre-order, a widget before its children and siblings in slot order. The
		// type must equal the widget's type name exactly.
		void collect(const TSharedRef<SWidget>& widget, std::string_view type, std::vector<TSharedRef<SWidget>>& found)
		{
			if (type_of(*widget) == type)
			{
				found.push_back(widget);
			}
			for (const child_slot& child : children_of(*widget))
			{
				collect(child.widget, type, found);
			}
		}

		bool is_default_argument(const widget_argument& argument)
		{
			// A bound argument is printed even if its present value looks like a default, because
			// the binding itself is worth showing.
			if (argument.bound)
			{
				return false;
			}
			return (argument.name == "IsEnabled" && argument.value == "true") || (argument.name == "Visibility") || argument.value == "<unset>" || argument.value == "<none>" || argument.value == "unbound";
		}

		// Lists only what departs from the defaults, parts separated by one space. A slot with
		// fill alignment, no maximum and no padding adds at most its size rule, such as "Auto".
		std::string describe_slot(const slot_layout& layout)
		{
			std::string out;
			auto add = [&out](const std::string& part) {
				if (!out.empty())
				{
					out += ' ';
				}
				out += part;
			};
			if (layout.size == size_rule::automatic)
			{
				add("Auto");
			}
			else if (layout.size == size_rule::fill)
			{
				add("Fill=" + describe_number(layout.fill));
			}
			if (layout.max_size > 0.0f)
			{
				add("Max=" + describe_number(layout.max_size));
			}
			if (layout.h_align != HAlign_Fill)
			{
				add(describe_h_align(layout.h_align));
			}
			if (layout.v_align != VAlign_Fill)
			{
				add(describe_v_align(layout.v_align));
			}
			// A bound padding is shown even when it is zero at the moment.
			if (layout.padding_bound || layout.padding != FMargin(0.0f))
			{
				add("Padding=" + describe_margin(layout.padding) + (layout.padding_bound ? " (bound)" : ""));
			}
			return out;
		}

		// Writes one line per widget, indented two spaces per level, so a grandchild of the root
		// at depth 2 starts after four spaces. The brackets are left out for the root and for
		// slots with nothing to report.
		void describe_into(const SWidget& widget, const std::string& slot_text, int depth, std::string& out)
		{
			out.append(static_cast<size_t>(depth) * 2, ' ');
			if (!slot_text.empty())
			{
				out += "[" + slot_text + "] ";
			}
			out += type_of(widget);
			for (const widget_argument& argument : arguments_of(widget))
			{
				if (is_default_argument(argument))
				{
					continue;
				}
				out += ' ' + argument.name + '=' + argument.value;
				if (argument.bound)
				{
					out += " (bound)";
				}
			}
			out += '\n';
			for (const child_slot& child : children_of(widget))
			{
				describe_into(*child.widget, describe_slot(child.layout), depth + 1, out);
			}
		}

		widget_driver& driver_of(SWidget& widget, const char* what)
		{
			widget_driver* driver = widget.StandinDriver();
			if (driver == nullptr)
			{
				// Must not return, as the null driver would be dereferenced below.
				STANDIN_UNSUPPORTED(what);
			}
			return *driver;
		}
	}

	std::string type_of(const SWidget& widget)
	{
		return to_utf8(widget.GetTypeAsString());
	}

	std::vector<child_slot> children_of(const SWidget& widget)
	{
		std::vector<child_slot> children;
		FChildren* slots = mutable_widget(widget).GetChildren();
		// A widget without a child container counts as having no children.
		if (slots == nullptr)
		{
			return children;
		}
		for (int32 index = 0; index < slots->Num(); ++index)
		{
			const FSlotBase& slot = slots->GetSlotAt(index);
			children.push_back(child_slot{slot.GetWidget(), slot.StandinLayout()});
		}
		return children;
	}

	std::vector<TSharedRef<SWidget>> find_all(const TSharedRef<SWidget>& root, std::string_view type)
	{
		std::vector<TSharedRef<SWidget>> found;
		collect(root, type, found);
		return found;
	}

	// Gathers all matches and returns the first in pre-order, or null if there is none.
	TSharedPtr<SWidget> find_first(const TSharedRef<SWidget>& root, std::string_view type)
	{
		std::vector<TSharedRef<SWidget>> found = find_all(root, type);
		if (found.empty())
		{
			return TSharedPtr<SWidget>();
		}
		return found.front();
	}

	widget_arguments arguments_of(const SWidget& widget)
	{
		widget_arguments arguments;
		widget.StandinDescribe(arguments);
		return arguments;
	}

	std::optional<widget_argument> argument_of(const SWidget& widget, std::string_view name)
	{
		for (widget_argument& argument : arguments_of(widget))
		{
			if (argument.name == name)
			{
				// Returned as a copy, since the list being walked is a temporary that ends with
				// the loop.
				return argument;
			}
		}
		return std::nullopt;
	}

	std::string argument_value(const SWidget& widget, std::string_view name)
	{
		std::optional<widget_argument> argument = argument_of(widget, name);
		if (!argument)
		{
			// A missing argument is an error rather than an empty string, so a misspelt name
			// cannot pass for an empty value.
			const std::string what = "standin::argument_value: " + type_of(widget) + " has no argument " + std::string(name);
			STANDIN_UNSUPPORTED(what.c_str());
		}
		return argument->value;
	}

	// A widget counts as enabled only if it and every ancestor are: an enabled button in a
	// disabled panel gives false.
	bool is_effectively_enabled(const SWidget& widget)
	{
		if (!widget.IsEnabled())
		{
			return false;
		}
		TSharedPtr<SWidget> parent = widget.GetParentWidget();
		while (parent.IsValid())
		{
			if (!parent->IsEnabled())
			{
				return false;
			}
			parent = parent->GetParentWidget();
		}
		return true;
	}

	bool type_into(SWidget& widget, std::string_view text)
	{
		// The driver is fetched before the enabled test, so using the wrong kind of widget is
		// reported even when it is disabled. drag_to and click keep the same order.
		widget_driver& driver = driver_of(widget, "standin::type_into on a widget without a text field");
		if (!is_effectively_enabled(widget))
		{
			return false;
		}
		return driver.type_text(std::string(text));
	}

	bool type_into(SWidget& widget, const char* text)
	{
		// The text must not be null, because the view measures its length.
		return type_into(widget, std::string_view(text));
	}

	bool type_into(SWidget& widget, const FString& text)
	{
		// The converted string is a temporary that lives until the call returns, which is long
		// enough for the view.
		return type_into(widget, std::string_view(to_utf8(text)));
	}

	bool drag_to(SWidget& widget, double value)
	{
		widget_driver& driver = driver_of(widget, "standin::drag_to on a widget that cannot be dragged");
		if (!is_effectively_enabled(widget))
		{
			return false;
		}
		return driver.drag_to(value);
	}

	FReply click(SWidget& widget)
	{
		widget_driver& driver = driver_of(widget, "standin::click on a widget that cannot be clicked");
		if (!is_effectively_enabled(widget))
		{
			// A disabled widget leaves the click unhandled and its driver is not called.
			return FReply::Unhandled();
		}
		return driver.click();
	}

	std::string describe_tree(const SWidget& root)
	{
		std::string out;
		// The root sits in no slot, hence the empty slot text.
		describe_into(root, std::string(), 0, out);
		return out;
	}
}
