// Numbers and file names as the editor prints them, in its lines and on its pictures.

#pragma once

#include <string>

namespace HeadlessEditor
{
	// Value with Decimals digits after the point ("95.0", "0.40").
	std::string Fixed(double Value, int Decimals);

	// The last part of a path ("jump.bvh" of "clips/jump.bvh").
	std::string FileName(const std::string& Path);
}
