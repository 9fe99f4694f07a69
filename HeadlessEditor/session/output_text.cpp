/*
 * Formats numbers, file names and table cells as plain strings.
 */
#include "session/output_text.h"

#include <cstdio>
#include <filesystem>

namespace HeadlessEditor
{
	std::string Fixed(double Value, int Decimals)
	{
		char Text[64];
		std::snprintf(Text, sizeof(Text), "%.*f", Decimals, Value);
		return Text;
	}

	std::string FileName(const std::string& Path)
	{
		return std::filesystem::path(Path).filename().string();
	}

	std::string Padded(std::string Text, std::size_t Width)
	{
		// Width counts bytes, so a letter of two UTF-8 bytes fills two places.
		if (Text.size() < Width)
		{
			Text.resize(Width, ' ');
		}
		return Text;
	}
}
