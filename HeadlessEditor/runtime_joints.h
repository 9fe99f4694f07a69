// The pose node's joints as the plug-in's runtime module lists them (kelvimo_bones), read from the
// loaded module: the headless editor keeps no list of its own to drift from the plug-in's.

#pragma once

#include <string>
#include <vector>

namespace HeadlessEditor
{
	// The joints in the bone map's order; empty with OutError when the runtime module is not loaded
	// or does not export its list.
	std::vector<std::string> RuntimeJointNames(std::string& OutError);
}
