// Compiling animation blueprint files: the compiler results as the editor's panel shows them, and
// clear errors for files that cannot be compiled.

#include "editor_run.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Ends in a slash, so a file name can be added to it directly.
	const std::string Examples = std::string(KELVIMO_SOURCE_DIR) + "/Examples/";
	// Starts with the indent of a result line and has no line break of its own; the expected texts
	// below add the breaks around it.
	const std::string UsageNote =
		"  Note: Kelvimo Body Pose - For this animation node to work properly the character needs to be in T-pose when this node is "
		"evaluating the pose and all bones in Bone Map need to be specified. This node will change the body position of the character to "
		"match that of the Vestiro, assuming the character is in TPose, which means it will set an absolute position of the character. If "
		"you want to change the position of the character is better to do it after this node. The alpha value of this node is ignored at "
		"the moment.";

	// Builds the deeply nested file below. A count of zero gives an empty string.
	std::string Repeated(const std::string& Text, int Count)
	{
		std::string Result;
		for (int Index = 0; Index < Count; ++Index)
		{
			Result += Text;
		}
		return Result;
	}

	// A blueprint with one KelvimoPose node. Properties goes in as raw JSON, so the caller passes
	// a whole object, "{}" when there is nothing to set; neither argument is escaped.
	std::string BlueprintWith(const std::string& Skeleton, const std::string& Properties)
	{
		return "{ \"skeleton\": \"" + Skeleton + "\", \"nodes\": [ { \"class\": \"KelvimoPose\", \"properties\": " + Properties + " } ] }";
	}
}

TEST(CompileSession, CorrectBoneMapGivesOnlyTheTwoNotes)
{
	const FEditorRun Run = RunEditorScript("compile " + Examples + "mannequin_bone_map.json\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	// One string covers all the lines from the heading to the counts, so a warning anywhere
	// between them breaks the match.
	EXPECT_TRUE(Run.Contains("Compiling mannequin_bone_map.json against mannequin.gltf (25 bones); anim graph: Kelvimo Body Pose\n"
							 "  Note: retarget asset: LiveLinkRemapAsset\n" +
		UsageNote + "\nmannequin_bone_map.json: 0 warnings, 0 errors\n"))
		<< Run.Output;
}

// The six warnings are two from the engine's check, for the bones that do not exist, and four from
// the node: those two again, then the two hands that are not set. The node's four follow the order
// of the joints and not that of the file.
TEST(CompileSession, MistakesShowAsWarningsInJointOrderWithCounts)
{
	const FEditorRun Run = RunEditorScript("compile " + Examples + "mistakes_bone_map.json\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	// thigh_left and spine_04 are not bones of the mannequin, l_hand is null and r_hand is left out;
	// "LowerArm_L" differs from a bone only in case and counts as found. The engine's own check of the
	// node's bone references comes first and names the two missing bones again, as the editor shows it.
	EXPECT_TRUE(Run.Contains(
		"  Warning: Kelvimo Body Pose - Bone thigh_left not found in Skeleton\n"
		"  Warning: Kelvimo Body Pose - Bone spine_04 not found in Skeleton\n"
		"  Note: retarget asset: LiveLinkRemapAsset\n"
		"  Warning: Kelvimo Body Pose - Bone override of \"thigh_left\" for \"l_hip\" in the bone override map wasn't found in the skeleton\n"
		"  Warning: Kelvimo Body Pose - Bone override of \"spine_04\" for \"spine3\" in the bone override map wasn't found in the skeleton\n"
		"  Warning: Kelvimo Body Pose - Bone l_hand override in the bone override map is not set\n"
		"  Warning: Kelvimo Body Pose - Bone r_hand override in the bone override map is not set\n" +
		UsageNote + "\nmistakes_bone_map.json: 6 warnings, 0 errors\n"))
		<< Run.Output;
}

TEST(CompileSession, NoRemapClassGivesTheTwoRetargetWarnings)
{
	// The null is written out on purpose: it stands for a node whose remap class was cleared.
	const std::string Blueprint = WriteScratchFile("no_remap.json", BlueprintWith(Examples + "mannequin.bvh", "{ \"retarget_asset\": null }"));

	const FEditorRun Run = RunEditorScript("compile " + Blueprint + "\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	// The capture's 25 joints, as the glTF's bones; its end sites are not bones.
	EXPECT_TRUE(Run.Contains("against mannequin.bvh (25 bones)")) << Run.Output;
	// No bone_map is given either, yet the count is 2: without a remap class the node reports the
	// map as a whole and gives no warning per joint.
	EXPECT_TRUE(Run.Contains("  Warning: could not get retarget asset!\n"
							 "  Warning: Bone map override appears to not be set.  If is set, try recompiling\n" +
		UsageNote + "\nno_remap.json: 2 warnings, 0 errors\n"))
		<< Run.Output;
}

// Each bad file must give one error that names the file and the problem, and the session must go
// on to its next command.
TEST(CompileSession, FilesThatCannotBeCompiledNameTheFileAndTheProblem)
{
	struct FCase
	{
		std::string Name;
		// Left empty when no file is to be written; the path then points at a name that does not
		// exist.
		std::string FileName;
		std::string Content;
		std::string Expected;
	};
	// Two expected numbers follow from the content. In the bad JSON, column 36 is the closing
	// brace, met while the list is still open. In the deep file the outer object, the nodes list,
	// the node and its properties make 4 levels, and the million objects below them bring it to
	// 1000004. The unreadable skeleton is the blueprint itself, a file that exists but is no
	// model; a relative skeleton name is looked up in the blueprint's folder.
	const std::vector<FCase> Cases = {
		{"missing blueprint", "", "", ScratchFolder() + "/absent.json: no such file"},
		{"bad JSON", "bad_json.json", "{ \"skeleton\": \"x.gltf\", \"nodes\": [ }", "bad_json.json: bad JSON: parse error at line 1, column 36"},
		{"missing skeleton file", "no_model.json", BlueprintWith("absent.gltf", "{}"), "no_model.json: cannot import its skeleton " + ScratchFolder() + "/absent.gltf: there is no such file"},
		{"unreadable skeleton file", "not_a_model.json", BlueprintWith("not_a_model.json", "{}"), "not_a_model.json: it is not a model file assimp reads"},
		{"unknown class", "unknown_class.json", "{ \"skeleton\": \"" + Examples + "mannequin.gltf\", \"nodes\": [ { \"class\": \"KelvimoPoze\" } ] }",
			"unknown_class.json: node 1: unknown class \"KelvimoPoze\""},
		{"unknown joint", "unknown_joint.json", BlueprintWith(Examples + "mannequin.gltf", "{ \"bone_map\": { \"l_hipp\": \"thigh_l\" } }"),
			"unknown_joint.json: node 1 (KelvimoPose): property \"bone_map\" unknown joint \"l_hipp\""},
		{"unknown remap class", "unknown_remap.json", BlueprintWith(Examples + "mannequin.gltf", "{ \"retarget_asset\": \"NoSuchRemap\" }"),
			"property \"retarget_asset\" unknown class \"NoSuchRemap\""},
		{"unknown property", "unknown_property.json", BlueprintWith(Examples + "mannequin.gltf", "{ \"bone_mapp\": {} }"),
			"unknown_property.json: node 1 (KelvimoPose): unknown property \"bone_mapp\""},
		// Each level of a value costs the editor's stack a frame when the value is copied or printed.
		{"nested a million levels deep", "deep.json", BlueprintWith(Examples + "mannequin.gltf", "{ \"bone_map\": " + Repeated("{ \"a\": ", 1000000) + "1" + Repeated("}", 1000000) + " }"),
			"deep.json: its objects and lists nest 1000004 levels deep, more than the 64 a blueprint file may have"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const std::string Path = Case.FileName.empty() ? ScratchFolder() + "/absent.json" : WriteScratchFile(Case.FileName, Case.Content);

		// The script gets a fixed name because errors start with the script's name and line, which
		// is how the error is found below. The echo is there to show that the second command still
		// runs.
		const FEditorRun Run = RunEditorScript("compile " + Path + "\necho still running\n", "bad_blueprint.session");

		// One failed command sets the status to 1 even though the last command succeeds.
		EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
		const std::vector<std::string> Errors = Run.LinesWith("bad_blueprint.session:1: error: ");
		// Must stop the test here if the count is wrong, as the next line reads the first error.
		ASSERT_EQ(Errors.size(), 1u) << Run.Output;
		EXPECT_NE(Errors[0].find(Case.Expected), std::string::npos) << Errors[0];
		EXPECT_TRUE(Run.Contains("still running")) << Run.Output;
		// The compiles above print this note when a remap class is set, so its absence shows that
		// the bad file was turned down before that step.
		EXPECT_FALSE(Run.Contains("Note: retarget asset")) << "nothing is compiled from a bad file";
	}
}
