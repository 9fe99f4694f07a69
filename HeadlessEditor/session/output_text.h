// Numbers and file names as the editor prints them, in its lines and on its pictures.

#pragma once

#include <cstddef>
#include <string>

namespace HeadlessEditor
{
	// Value with Decimals digits after the point ("95.0", "0.40").
	std::string Fixed(double Value, int Decimals);

	// Text filled with spaces to Width, for the columns of a table; longer text is kept whole.
	std::string Padded(std::string Text, std::size_t Width);

	// The last part of a path ("jump.bvh" of "clips/jump.bvh").
	std::string FileName(const std::string& Path);
}
