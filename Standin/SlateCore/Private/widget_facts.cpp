/*
 * Supplies the base actions of a widget driver and the helpers that turn widget values into
 * readable text. Each base action only reports itself as unsupported. Texts and names go through
 * their string form, a margin is put together from four number descriptions, and alignments become
 * their enumerator names.
 */
#include "standin/widget_facts.h"

#include "standin/unsupported.h"

#include <cmath>
#include <cstdio>

namespace standin
{
	widget_driver::~widget_driver() = default;

	bool widget_driver::type_text(const std::string& /*text*/)
	{
		STANDIN_UNSUPPORTED("standin::widget_driver::type_text on a widget without a text field");
	}

	bool widget_driver::drag_to(double /*value*/)
	{
		STANDIN_UNSUPPORTED("standin::widget_driver::drag_to on a widget that cannot be dragged");
	}

	FReply widget_driver::click()
	{
		STANDIN_UNSUPPORTED("standin::widget_driver::click on a widget that cannot be clicked");
	}

	std::string to_utf8(const FText& text)
	{
		return to_utf8(text.ToString());
	}

	std::string to_utf8(const FName& name)
	{
		return to_utf8(name.ToString());
	}

	std::string quoted(const std::string& text)
	{
		return "\"" + text + "\"";
	}

	std::string describe_number(double value)
	{
		// Whole values print without an exponent: 1500000.0 gives 1500000, where %g would give
		// 1.5e+06. The finite test and the 1e15 limit keep the cast within long long; NaN,
		// infinities and larger values go to %g.
		if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
		{
			return std::to_string(static_cast<long long>(value));
		}
		char buffer[64];
		// Six significant digits hide float rounding: 0.1f widened to double still prints as 0.1.
		std::snprintf(buffer, sizeof(buffer), "%g", value);
		return buffer;
	}

	std::string describe_margin(const FMargin& margin)
	{
		return "(" + describe_number(margin.Left) + ", " + describe_number(margin.Top) + ", " + describe_number(margin.Right) + ", " + describe_number(margin.Bottom) + ")";
	}

	const char* describe_h_align(EHorizontalAlignment align)
	{
		switch (align)
		{
		case HAlign_Left:
			return "HAlign_Left";
		case HAlign_Center:
			return "HAlign_Center";
		case HAlign_Right:
			return "HAlign_Right";
		// HAlign_Fill and any value outside the enum both end here.
		default:
			return "HAlign_Fill";
		}
	}

	const char* describe_v_align(EVerticalAlignment align)
	{
		switch (align)
		{
		case VAlign_Top:
			return "VAlign_Top";
		case VAlign_Center:
			return "VAlign_Center";
		case VAlign_Bottom:
			return "VAlign_Bottom";
		default:
			return "VAlign_Fill";
		}
	}
}
