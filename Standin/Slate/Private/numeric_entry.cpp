/*
 * Converts between the text of a numeric field and its value, rejecting text that is not entirely
 * one finite number.
 */
#include "Widgets/Input/SNumericEntryBox.h"

#include <cctype>
#include <cstdio>

namespace standin
{
	// On failure out_value keeps its old value.
	bool parse_number(const std::string& text, double& out_value)
	{
		size_t begin = 0;
		size_t end = text.size();
		while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
		{
			++begin;
		}
		while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
		{
			--end;
		}
		if (begin == end)
		{
			return false;
		}
		const std::string trimmed = text.substr(begin, end - begin);
		// Plain decimal notation only: strtod alone would also take "inf", "nan" and hexadecimal.
		for (const char c : trimmed)
		{
			if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E'))
			{
				return false;
			}
		}
		char* parse_end = nullptr;
		errno = 0;
		const double value = std::strtod(trimmed.c_str(), &parse_end);
		// The end check rejects leftovers such as "1.5e" or "1-2"; isfinite rejects overflow such
		// as "1e999".
		if (parse_end != trimmed.c_str() + trimmed.size() || !std::isfinite(value))
		{
			return false;
		}
		out_value = value;
		return true;
	}

	std::string format_number(double value, bool integral)
	{
		if (integral)
		{
			// Drops the fraction: 2.9 becomes "2".
			return std::to_string(static_cast<long long>(value));
		}
		char buffer[64];
		// Keeps six significant digits: 1234567 becomes "1.23457e+06".
		std::snprintf(buffer, sizeof(buffer), "%g", value);
		return buffer;
	}
}
