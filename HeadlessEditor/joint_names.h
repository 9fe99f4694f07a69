// The pose node's joints by name, in the bone map's order: the plug-in's own joint table, the header
// the runtime module builds with, so the editor keeps no list of its own.

#pragma once

#include "kelvimo_joints.h"

#include <string>
#include <vector>

namespace HeadlessEditor
{
	inline std::vector<std::string> JointNames()
	{
		std::vector<std::string> Names;
		for (const kelvimo_joints::FJoint& Joint : kelvimo_joints::joints)
		{
			Names.emplace_back(Joint.name);
		}
		return Names;
	}
}
