// An animation blueprint described in a small JSON file: the target skeleton (a model file) and the
// nodes of its anim graph, each with its class and the properties set on it.

#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace HeadlessEditor
{
	struct FBlueprintNodeDescription
	{
		// Class name as the registry knows it, without its prefix letter ("KelvimoPose").
		std::string ClassName;
		// The "properties" object as written; each node kind reads its own keys.
		nlohmann::json Properties = nlohmann::json::object();
		// What feeds the node's input pose ("input_pose"): empty for nothing (the skeleton's reference
		// pose), "tpose" for the skeleton's straightened T-pose, else a model file, resolved against
		// the blueprint file's folder, whose reference pose it is.
		std::string InputPose;
	};

	struct FBlueprintDescription
	{
		std::string FilePath;
		// The skeleton's model file, resolved against the blueprint file's folder.
		std::string SkeletonPath;
		std::vector<FBlueprintNodeDescription> Nodes;
	};

	// Reads and checks the file's shape. On failure OutError says what is wrong (without the file
	// name, which the caller puts in front).
	bool LoadBlueprintFile(const std::string& Path, FBlueprintDescription& OutBlueprint, std::string& OutError);
}
