// skeleton / bonemap suggest: a model file's bone tree as the engine would import it, and a bone map
// for the Kelvimo Body Pose node suggested from its bone names.

#include "commands/commands.h"
#include "editor/joint_names.h"
#include "formats/bone_map_suggestion.h"
#include "formats/file_writer.h"
#include "formats/skeleton_import.h"
#include "formats/skeleton_reader.h"
#include "session/command_options.h"
#include "session/output_text.h"
#include "session/session.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>

namespace HeadlessEditor
{
	namespace
	{
		// Turns a failed read into a session error that names the file and the reason, so a caller
		// only has to stop on false. OutSkeleton is meant for use only after true.
		bool ReadOrReport(FSession& Session, const std::string& Path, FImportedSkeleton& OutSkeleton)
		{
			std::string Reason;
			if (!ReadSkeletonIsolated(Path, OutSkeleton, Reason))
			{
				Session.Error("cannot read the model file " + Path + ": " + Reason);
				return false;
			}
			return true;
		}

		// One pass is enough because a bone's depth is its parent's plus one, but this needs each
		// parent to stand before its children in Bones: Result is still growing while it is
		// indexed. Parents -1, 0, 1, 0 give depths 0, 1, 2, 1. A negative parent index marks a
		// root, and several roots all get depth 0.
		std::vector<int> Depths(const FImportedSkeleton& Skeleton)
		{
			std::vector<int> Result;
			for (const FImportedBone& Bone : Skeleton.Bones)
			{
				Result.push_back(Bone.ParentIndex < 0 ? 0 : Result[Bone.ParentIndex] + 1);
			}
			return Result;
		}

		void ShowSkeleton(FSession& Session, const std::string& Path, const FImportedSkeleton& Skeleton)
		{
			const std::vector<int> Depth = Depths(Skeleton);
			// max_element returns end for an empty list, which must not be dereferenced, so a
			// skeleton without bones counts 0 levels. Depths start at 0, hence the plus one: a
			// deepest bone at depth 3 means 4 levels.
			const int Levels = Depth.empty() ? 0 : *std::max_element(Depth.begin(), Depth.end()) + 1;
			const std::size_t Count = Skeleton.Bones.size();
			Session.PrintLine("Skeleton of " + FileName(Path) + ": " + std::to_string(Count) + (Count == 1 ? " bone" : " bones") + " in " + std::to_string(Levels) + (Levels == 1 ? " level" : " levels") + ", as the engine imports it (" + Path + ")");
			// Starts at the length of the heading "bone" and grows to the longest indented name. A
			// 5-letter name at depth 3 needs 2 * 3 + 5 = 11 columns. The indent of two spaces per
			// level must match the one the rows are printed with below, or the parent column goes
			// out of line.
			std::size_t NameWidth = 4;
			for (std::size_t Index = 0; Index < Count; ++Index)
			{
				NameWidth = std::max(NameWidth, 2 * static_cast<std::size_t>(Depth[Index]) + Skeleton.Bones[Index].Name.size());
			}
			Session.PrintLine("  " + Padded("#", 6) + Padded("depth", 7) + Padded("bone", NameWidth + 2) + "parent");
			for (std::size_t Index = 0; Index < Count; ++Index)
			{
				const FImportedBone& Bone = Skeleton.Bones[Index];
				const std::string Parent = Bone.ParentIndex < 0 ? "-" : Skeleton.Bones[Bone.ParentIndex].Name;
				// The number in the first column is the bone's position in Bones, the same
				// numbering that ParentIndex uses.
				Session.PrintLine("  " + Padded(std::to_string(Index), 6) + Padded(std::to_string(Depth[Index]), 7) + Padded(std::string(2 * static_cast<std::size_t>(Depth[Index]), ' ') + Bone.Name, NameWidth + 2) + Parent);
			}
		}

		// The model file as the blueprint names it: relative to the blueprint's folder when it lies in
		// it or below, so the two can move together; otherwise where it is.
		std::string SkeletonReference(const std::string& ModelPath, const std::string& BlueprintPath)
		{
			// Works on the text of the paths alone, so the blueprint need not exist yet and links
			// are not followed. For a blueprint /a/bp.json, the model /a/rig/m.fbx becomes
			// rig/m.fbx; for /a/out/bp.json, the model /a/m.fbx gives ../m.fbx, which the next
			// test turns down.
			const std::filesystem::path Relative = std::filesystem::path(ModelPath).lexically_relative(std::filesystem::path(BlueprintPath).parent_path());
			// The result is empty when no relative path can be formed, for example between two
			// Windows drives. Comparing the whole first path element, not its first characters,
			// keeps a folder whose name merely starts with two dots.
			if (!Relative.empty() && *Relative.begin() != "..")
			{
				// Forward slashes on every platform, so the reference in the file does not depend
				// on where it was written.
				return Relative.generic_string();
			}
			return ModelPath;
		}

		// Uses ordered_json throughout because the plain json type would sort the keys; here the
		// joints keep the order of the suggestion and the other keys the order in which they are
		// set.
		std::string BlueprintText(const std::string& SkeletonReference, const FImportedSkeleton& Skeleton, const FBoneMapSuggestion& Suggestion)
		{
			nlohmann::ordered_json BoneMap = nlohmann::ordered_json::object();
			for (const FJointSuggestion& Joint : Suggestion.Joints)
			{
				// A joint without a bone is written as null instead of being left out, so it still
				// shows in the file. Both branches are wrapped in the json type because null and a
				// string have no common type of their own.
				BoneMap[Joint.Joint] = Joint.Bone < 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(Skeleton.Bones[Joint.Bone].Name);
			}
			nlohmann::ordered_json Properties = nlohmann::ordered_json::object();
			Properties["retarget_asset"] = "LiveLinkRemapAsset";
			Properties["bone_map"] = BoneMap;
			nlohmann::ordered_json Node = nlohmann::ordered_json::object();
			Node["class"] = "KelvimoPose";
			Node["properties"] = Properties;
			nlohmann::ordered_json Blueprint = nlohmann::ordered_json::object();
			Blueprint["skeleton"] = SkeletonReference;
			Blueprint["nodes"] = nlohmann::ordered_json::array({Node});
			// Indents with one tab per level and leaves non-ASCII names as UTF-8. The replace
			// handler matters for bone names that are not valid UTF-8: the default handler would
			// throw, this one puts the replacement character in their place.
			return Blueprint.dump(1, '\t', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
		}

		void ShowSuggestion(FSession& Session, const std::string& Path, const FImportedSkeleton& Skeleton, const FBoneMapSuggestion& Suggestion)
		{
			// A negative bone index means the joint is unset, here and in the rows below.
			const std::size_t Set = static_cast<std::size_t>(
				std::count_if(Suggestion.Joints.begin(), Suggestion.Joints.end(), [](const FJointSuggestion& Joint) {
					return Joint.Bone >= 0;
				}));
			Session.PrintLine("Bone map for " + FileName(Path) + " (" + std::to_string(Skeleton.Bones.size()) + " bones): " + (Suggestion.Scheme.empty() ? "no naming scheme it knows" : "named as " + Suggestion.Scheme) + "; " + std::to_string(Set) + " of " + std::to_string(Suggestion.Joints.size()) + " joints set");
			std::size_t BoneWidth = 4;
			for (const FJointSuggestion& Joint : Suggestion.Joints)
			{
				BoneWidth = std::max(BoneWidth, Joint.Bone < 0 ? 1 : Skeleton.Bones[Joint.Bone].Name.size());
			}
			Session.PrintLine("  " + Padded("joint", 12) + Padded("bone", BoneWidth + 2) + "how sure");
			for (const FJointSuggestion& Joint : Suggestion.Joints)
			{
				const std::string Bone = Joint.Bone < 0 ? "-" : Skeleton.Bones[Joint.Bone].Name;
				// The certainty is shown only for a joint that has a bone; an unset one gets the
				// explanation instead.
				const std::string Certainty = Joint.Bone < 0 ? "unset: no bone of that name; the compile check will flag it" : CertaintyName(Joint.Certainty);
				Session.PrintLine("  " + Padded(Joint.Joint, 12) + Padded(Bone, BoneWidth + 2) + Certainty);
			}
			std::string LeftOver;
			for (const int Bone : Suggestion.LeftOver)
			{
				// The separator is chosen while the text is still without this name, so the first
				// name gets none: two bones a and b give "a, b".
				LeftOver += (LeftOver.empty() ? "" : ", ") + Skeleton.Bones[Bone].Name;
			}
			Session.PrintLine("Bones left over (" + std::to_string(Suggestion.LeftOver.size()) + ")" + (LeftOver.empty() ? "" : ": " + LeftOver));
		}

		// Reads Arguments[0] without a check, relying on the command being registered with exactly
		// one argument.
		void RunSkeleton(FSession& Session, const std::vector<std::string>& Arguments)
		{
			const std::string Path = Session.ResolvePath(Arguments[0]);
			FImportedSkeleton Skeleton;
			if (ReadOrReport(Session, Path, Skeleton))
			{
				ShowSkeleton(Session, Path, Skeleton);
			}
		}

		FCommandSyntax MakeBoneMapSyntax()
		{
			FCommandSyntax Syntax;
			Syntax.Command = "bonemap suggest";
			Syntax.Subject = "<model file>";
			Syntax.SubjectNoun = "a model file";
			Syntax.Options = {TextOption("--out", "<blueprint.json>")};
			return Syntax;
		}

		void RunBoneMapSuggest(FSession& Session, const std::vector<std::string>& Words)
		{
			// Built on the first call and kept for later ones.
			static const FCommandSyntax Syntax = MakeBoneMapSyntax();
			FCommandArguments Arguments;
			std::string Problem;
			if (!ReadCommandArguments(Syntax, Words, Arguments, Problem))
			{
				Session.Error(Problem);
				return;
			}
			const std::string Model = Session.ResolvePath(Arguments.GetSubject());
			FImportedSkeleton Skeleton;
			if (!ReadOrReport(Session, Model, Skeleton))
			{
				return;
			}
			// The suggestion refers to bones by index, so it is valid only together with this same
			// Skeleton; both are passed on as a pair.
			const FBoneMapSuggestion Suggestion = SuggestBoneMap(Skeleton, JointNames());
			// Printed before anything is written, so the user sees the table without --out and
			// also when the write fails.
			ShowSuggestion(Session, Model, Skeleton, Suggestion);
			if (!Arguments.Has("--out"))
			{
				return;
			}
			const std::string Out = Session.ResolvePath(Arguments.GetText("--out"));
			// Needs both paths already resolved, since the comparison is made on their text.
			const std::string Reference = SkeletonReference(Model, Out);
			if (!WriteWholeFile(Out, BlueprintText(Reference, Skeleton, Suggestion), Problem))
			{
				Session.Error("the blueprint " + Out + " was not written: " + Problem);
				return;
			}
			Session.PrintLine("Wrote the blueprint " + Out + " (skeleton " + Reference + "); check it with: compile " + Out);
		}
	}

	void RegisterSkeletonCommands(FSession& Session, FEditorContext& /*Context*/)
	{
		Session.AddCommand({"skeleton", "<model file>", "show a model file's bone tree as the engine imports it: names, depth, parents, count", 1, 1, RunSkeleton});
		// At most three words: the model file, --out and its value.
		Session.AddCommand({"bonemap suggest", "<model file> [--out <blueprint.json>]",
			"suggest the pose node's bone map from the skeleton's names; --out writes it as a blueprint file", 1, 3, RunBoneMapSuggest});
	}
}
