// Stand-in only: what a widget tells about itself (its arguments and its slots' layout) and how a
// host or a test drives it (typing, dragging, clicking). The engine has no such interface; hosts and
// tests reach it through standin/widget_inspection.h.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "Misc/Attribute.h"
#include "Layout/Margin.h"
#include "Types/SlateEnums.h"

#include <string>
#include <vector>

class SWidget;

namespace standin
{
	/** One argument of a widget as it stands now: its name, its current value as text, and whether it is bound. */
	struct widget_argument
	{
		std::string name;
		std::string value;
		bool bound = false;
	};

	using widget_arguments = std::vector<widget_argument>;

	/** How a slot sizes its content along the panel's direction. */
	enum class size_rule
	{
		none,
		automatic,
		fill,
	};

	/** The layout a slot was given; fields a slot kind does not have keep their defaults. */
	struct slot_layout
	{
		EHorizontalAlignment h_align = HAlign_Fill;
		EVerticalAlignment v_align = VAlign_Fill;
		FMargin padding;
		bool padding_bound = false;
		size_rule size = size_rule::none;
		float fill = 1.0f;
		float max_size = 0.0f;
	};

	/** What a host or a test can do to an interactive widget. Each default stops loudly: the widget does not support it. */
	class SLATECORE_API widget_driver
	{
	public:
		virtual ~widget_driver();

		/** Types the text into the widget's entry field and commits it; false when the text is refused. */
		virtual bool type_text(const std::string& text);

		/** Drags the widget's value to the given number and lets go; false when the widget cannot be dragged. */
		virtual bool drag_to(double value);

		/** Presses and releases the widget. */
		virtual FReply click();
	};

	// Core converts TCHAR text and FStrings; these two spare the callers a ToString().
	SLATECORE_API std::string to_utf8(const FText& text);
	SLATECORE_API std::string to_utf8(const FName& name);

	/** The text in double quotes, as tree descriptions show texts. */
	SLATECORE_API std::string quoted(const std::string& text);
	SLATECORE_API std::string describe_margin(const FMargin& margin);
	SLATECORE_API std::string describe_number(double value);
	SLATECORE_API const char* describe_h_align(EHorizontalAlignment align);
	SLATECORE_API const char* describe_v_align(EVerticalAlignment align);

	template <typename T>
	widget_argument describe_attribute(const char* name, const TAttribute<T>& attribute, std::string (*render)(const T&))
	{
		widget_argument argument;
		argument.name = name;
		argument.bound = attribute.IsBound();
		argument.value = attribute.IsSet() ? render(attribute.Get()) : std::string("<unset>");
		return argument;
	}
}
