// Compiles an animation blueprint described in a JSON file, as the editor's compiler does for the
// anim graph: preload each node's assets, validate each node against the target skeleton, and show
// the compiler results.

#pragma once

#include <string>
#include <vector>

class UAnimGraphNode_Base;
class UObject;
class USkeleton;

namespace HeadlessEditor
{
	struct FCompilerResultLine
	{
		// "Error", "Warning" or "Note", as the compiler-results panel labels them.
		std::string Severity;
		// The message with each node link shown as the node's title.
		std::string Text;
	};

	struct FCompileReport
	{
		std::string SkeletonFile;
		int BoneCount = 0;
		std::vector<std::string> NodeTitles;
		std::vector<FCompilerResultLine> Lines;
		int NumWarnings = 0;
		int NumErrors = 0;
	};

	// False when the blueprint cannot be compiled at all (a file missing or unreadable, bad JSON, an
	// unknown class, property or joint); OutError then names the file and the problem.
	bool CompileBlueprintFile(const std::string& Path, FCompileReport& OutReport, std::string& OutError);

	// What a compile made, kept for use after it (posing the skeleton with the nodes): the objects
	// stay rooted until this is destroyed, which then collects them.
	struct FCompiledBlueprint
	{
		FCompileReport Report;
		USkeleton* Skeleton = nullptr;
		// In the order of the file's nodes.
		std::vector<UAnimGraphNode_Base*> Nodes;
		// What feeds each node's input, as the file says it (see FBlueprintNodeDescription::InputPose).
		std::vector<std::string> InputPoses;

		FCompiledBlueprint() = default;
		FCompiledBlueprint(const FCompiledBlueprint&) = delete;
		FCompiledBlueprint& operator=(const FCompiledBlueprint&) = delete;
		~FCompiledBlueprint();

		std::vector<UObject*> Rooted;
	};

	// Compiles as CompileBlueprintFile does and keeps the skeleton and nodes in OutCompiled.
	bool CompileBlueprintFile(const std::string& Path, FCompiledBlueprint& OutCompiled, std::string& OutError);
}
