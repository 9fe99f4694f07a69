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

	std::string to_utf8(const TCHAR* text)
	{
		std::string out;
		if (text == nullptr)
		{
			return out;
		}
		for (const TCHAR* at = text; *at != 0; ++at)
		{
			uint32 code = static_cast<uint32>(*at);
			// Join a surrogate pair into one code point.
			if (code >= 0xD800 && code <= 0xDBFF && at[1] >= 0xDC00 && at[1] <= 0xDFFF)
			{
				code = 0x10000 + ((code - 0xD800) << 10) + (static_cast<uint32>(at[1]) - 0xDC00);
				++at;
			}
			if (code < 0x80)
			{
				out += static_cast<char>(code);
			}
			else if (code < 0x800)
			{
				out += static_cast<char>(0xC0 | (code >> 6));
				out += static_cast<char>(0x80 | (code & 0x3F));
			}
			else if (code < 0x10000)
			{
				out += static_cast<char>(0xE0 | (code >> 12));
				out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
				out += static_cast<char>(0x80 | (code & 0x3F));
			}
			else
			{
				out += static_cast<char>(0xF0 | (code >> 18));
				out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
				out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
				out += static_cast<char>(0x80 | (code & 0x3F));
			}
		}
		return out;
	}

	std::string to_utf8(const FString& text)
	{
		return to_utf8(*text);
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
		if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
		{
			return std::to_string(static_cast<long long>(value));
		}
		char buffer[64];
		std::snprintf(buffer, sizeof(buffer), "%g", value);
		return buffer;
	}

	std::string describe_margin(const FMargin& margin)
	{
		return "(" + describe_number(margin.Left) + ", " + describe_number(margin.Top) + ", " + describe_number(margin.Right) + ", "
			+ describe_number(margin.Bottom) + ")";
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
