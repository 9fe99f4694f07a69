/*
 * Reads a blueprint JSON file into an FBlueprintDescription, stopping at the first problem with a
 * message for the user. The text is loaded whole and its nesting measured before the parser sees
 * it; then the top level and each node are checked key by key. Relative model paths are resolved
 * against the blueprint's own folder, so the result doesn't depend on the working directory.
 * Whether classes, properties and model files exist is left to the compiler.
 */
#include "blueprint_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace HeadlessEditor
{
	namespace
	{
		// nlohmann's messages start with "[json.exception.parse_error.101] "; the tag helps no user.
		std::string WithoutExceptionTag(const std::string& Message)
		{
			// A message without the leading bracket or the closing "] " comes back whole. For
			// "[tag] text" the close is found at 4, so the result starts at 6 with "text".
			if (!Message.empty() && Message.front() == '[')
			{
				const std::size_t Close = Message.find("] ");
				if (Close != std::string::npos)
				{
					return Message.substr(Close + 2);
				}
			}
			return Message;
		}

		// A blueprint nests a few levels. Copying or printing a JSON value takes a stack frame a level,
		// so a file nested deeper than this is refused before it is parsed.
		constexpr std::size_t MaxNesting = 64;

		// How deep the text's objects and lists nest, in one pass that skips strings.
		std::size_t NestingDepth(const std::string& Text)
		{
			std::size_t Depth = 0;
			std::size_t Deepest = 0;
			bool bInString = false;
			for (std::size_t Index = 0; Index < Text.size(); ++Index)
			{
				const char Char = Text[Index];
				if (bInString)
				{
					if (Char == '\\')
					{
						// The character after a backslash is skipped, so an escaped quote doesn't
						// end the string and brackets after it still count as text.
						++Index;
					}
					else if (Char == '"')
					{
						bInString = false;
					}
				}
				else if (Char == '"')
				{
					bInString = true;
				}
				else if (Char == '{' || Char == '[')
				{
					// Depth rises before the comparison, so the outermost object counts as level
					// 1: {"a": [1]} gives 2.
					Deepest = std::max(Deepest, ++Depth);
				}
				else if ((Char == '}' || Char == ']') && Depth > 0)
				{
					// Depth is unsigned, so a stray closing bracket at level 0 would wrap it to a
					// huge number. It is ignored here and left for the parser to report.
					--Depth;
				}
			}
			return Deepest;
		}
	}

	bool LoadBlueprintFile(const std::string& Path, FBlueprintDescription& OutBlueprint, std::string& OutError)
	{
		OutBlueprint = FBlueprintDescription{};
		OutBlueprint.FilePath = Path;

		std::error_code FileError;
		// The error_code overloads report trouble through their result instead of throwing, which
		// suits a method that answers with false.
		if (!std::filesystem::is_regular_file(Path, FileError))
		{
			OutError = std::filesystem::exists(Path, FileError) ? "not a file" : "no such file";
			return false;
		}
		std::ifstream Stream(Path);
		if (!Stream)
		{
			OutError = "cannot open the file";
			return false;
		}
		std::stringstream Buffer;
		Buffer << Stream.rdbuf();

		const std::string Text = Buffer.str();
		const std::size_t Nesting = NestingDepth(Text);
		// Exactly 64 levels still pass; 65 are refused.
		if (Nesting > MaxNesting)
		{
			OutError = "its objects and lists nest " + std::to_string(Nesting) + " levels deep, more than the " + std::to_string(MaxNesting) + " a blueprint file may have";
			return false;
		}
		nlohmann::json Document;
		try
		{
			Document = nlohmann::json::parse(Text);
		}
		catch (const nlohmann::json::exception& Exception)
		{
			OutError = "bad JSON: " + WithoutExceptionTag(Exception.what());
			return false;
		}

		if (!Document.is_object())
		{
			OutError = "the top level must be an object with \"skeleton\" and \"nodes\"";
			return false;
		}
		// Unknown keys are errors, so a misspelt key is reported instead of being silently
		// ignored.
		for (const auto& [Key, Value] : Document.items())
		{
			if (Key != "skeleton" && Key != "nodes")
			{
				OutError = "unknown key \"" + Key + "\" (expected \"skeleton\" and \"nodes\")";
				return false;
			}
		}

		const auto Skeleton = Document.find("skeleton");
		if (Skeleton == Document.end() || !Skeleton->is_string() || Skeleton->get<std::string>().empty())
		{
			OutError = "\"skeleton\" must name the skeleton's model file";
			return false;
		}
		std::filesystem::path SkeletonPath = Skeleton->get<std::string>();
		if (SkeletonPath.is_relative())
		{
			SkeletonPath = std::filesystem::path(Path).parent_path() / SkeletonPath;
		}
		// Normalizing works on the text alone and doesn't look at the disk. In "proj/walk.json",
		// the skeleton "../body.fbx" first becomes "proj/../body.fbx" and then "body.fbx".
		OutBlueprint.SkeletonPath = SkeletonPath.lexically_normal().string();

		const auto Nodes = Document.find("nodes");
		if (Nodes == Document.end() || !Nodes->is_array())
		{
			OutError = "\"nodes\" must be a list of anim graph nodes";
			return false;
		}
		for (std::size_t Index = 0; Index < Nodes->size(); ++Index)
		{
			const nlohmann::json& Node = (*Nodes)[Index];
			const std::string Where = "node " + std::to_string(Index + 1);
			if (!Node.is_object())
			{
				OutError = Where + " must be an object with \"class\" and \"properties\" (and, if something feeds it, \"input_pose\")";
				return false;
			}
			FBlueprintNodeDescription Description;
			for (const auto& [Key, Value] : Node.items())
			{
				if (Key == "class")
				{
					if (!Value.is_string() || Value.get<std::string>().empty())
					{
						OutError = Where + ": \"class\" must be a class name";
						return false;
					}
					Description.ClassName = Value.get<std::string>();
				}
				else if (Key == "properties")
				{
					if (!Value.is_object())
					{
						OutError = Where + ": \"properties\" must be an object";
						return false;
					}
					// Only the outer shape is checked; the names and values inside are judged when
					// the compiler applies them to a node.
					Description.Properties = Value;
				}
				else if (Key == "input_pose")
				{
					if (!Value.is_string() || Value.get<std::string>().empty())
					{
						OutError = Where + ": \"input_pose\" must be \"tpose\" or a model file whose reference pose feeds the node";
						return false;
					}
					std::filesystem::path Pose = Value.get<std::string>();
					// "tpose" is a keyword, not a file, so it must not get the folder put in front
					// of it.
					if (Pose != "tpose" && Pose.is_relative())
					{
						Pose = std::filesystem::path(Path).parent_path() / Pose;
					}
					Description.InputPose = Pose == "tpose" ? Pose.string() : Pose.lexically_normal().string();
				}
				else
				{
					OutError = Where + ": unknown key \"" + Key + "\" (expected \"class\", \"properties\" and \"input_pose\")";
					return false;
				}
			}
			// Checked after the loop because the keys may come in any order, and an absent "class"
			// never reaches the branch that reads it.
			if (Description.ClassName.empty())
			{
				OutError = Where + " has no \"class\"";
				return false;
			}
			// Nodes are appended as each one passes, so after a failure OutBlueprint may hold the
			// nodes before the bad one. Use it only when the result is true.
			OutBlueprint.Nodes.push_back(std::move(Description));
		}
		return true;
	}
}
