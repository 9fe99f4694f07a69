// The registered style sets, in registration order: kept by the registry (SlateStyleRegistry.cpp),
// read and cleared through standin/style_registry_testing.h.

#pragma once

#include <vector>

class ISlateStyle;

namespace standin::styles
{
	std::vector<const ISlateStyle*>& Registered();
} // namespace standin::styles
