// Model files as a user meets them: `skeleton` shows the bone tree the compile uses, and a file that
// is damaged, absurd or not a model at all is one clear error naming the file and the reason, with
// the editor still running. The damaged files are assimp's own test models, changed here.

#include "editor_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
	const std::string Models = "/usr/share/assimp/models/";

	std::string ReadText(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		std::ostringstream Text;
		Text << File.rdbuf();
		return Text.str();
	}

	// A copy of a test model with its first From replaced by To.
	std::string Mutated(const std::string& Model, const std::string& Name, const std::string& From, const std::string& To)
	{
		std::string Text = ReadText(Models + Model);
		const std::size_t At = Text.find(From);
		EXPECT_NE(At, std::string::npos) << From << " is not in " << Model;
		if (At != std::string::npos)
		{
			Text.replace(At, From.size(), To);
		}
		return WriteScratchFile(Name, Text);
	}

	// A capture whose joints each hang below the one before, Depth of them.
	std::string DeepCapture(int Depth)
	{
		std::string Text = "HIERARCHY\nROOT J0\n{\nOFFSET 0 0 0\nCHANNELS 3 Xposition Yposition Zposition\n";
		for (int Index = 1; Index < Depth; ++Index)
		{
			Text += "JOINT J" + std::to_string(Index) + "\n{\nOFFSET 0 1 0\nCHANNELS 1 Zrotation\n";
		}
		Text += "End Site\n{\nOFFSET 0 1 0\n}\n";
		for (int Index = 0; Index < Depth; ++Index)
		{
			Text += "}\n";
		}
		Text += "MOTION\nFrames: 1\nFrame Time: 0.1\n";
		for (int Index = 0; Index < Depth + 2; ++Index)
		{
			Text += "0 ";
		}
		return WriteScratchFile("deep.bvh", Text + "\n");
	}

	bool HaveTestModels()
	{
		return std::filesystem::exists(Models + "BVH/01_01.bvh");
	}
}

TEST(ModelFile, SkeletonShowsTheBoneTreeTheCompileUses)
{
	if (!HaveTestModels())
	{
		GTEST_SKIP() << "assimp-testmodels is not installed (" << Models << ")";
	}
	struct FCase
	{
		std::string File;
		int Bones;
		// A line of the tree: index, depth, the name indented by depth, the parent.
		std::string Line;
	};
	const std::vector<FCase> Cases = {
		// 31 joints; the seven end sites are no bones, as in the engine's import of the capture.
		{Models + "BVH/01_01.bvh", 31, "  5     5                LeftToeBase            LeftFoot\n"},
		{Models + "BVH/Boxing_Toes.bvh", 21, "Hips"},
		{Models + "FBX/huesitos.fbx", 10, "Bone.008"},
		{Models + "glTF2/simple_skin/simple_skin.gltf", 2, "nodes[2]"},
		{Models + "Collada/box_nested_animation.dae", 2, "Armature_Bone"},
		{std::string(KELVIMO_SOURCE_DIR) + "/Examples/mannequin.bvh", 25, "middle_01_l"},
		{std::string(KELVIMO_SOURCE_DIR) + "/Examples/mannequin.gltf", 25, "middle_01_l"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		const FEditorRun Run = RunEditorScript("skeleton " + Case.File + "\n");

		EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
		const std::string Name = std::filesystem::path(Case.File).filename().string();
		EXPECT_TRUE(Run.Contains("Skeleton of " + Name + ": " + std::to_string(Case.Bones) + " bones in ")) << Run.Output;
		EXPECT_TRUE(Run.Contains(Case.Line)) << Run.Output;
		EXPECT_FALSE(Run.Contains("EndSite")) << Run.Output;
	}
}

TEST(ModelFile, TheCompileCountsTheSameBonesAndNoEndSite)
{
	if (!HaveTestModels())
	{
		GTEST_SKIP() << "assimp-testmodels is not installed (" << Models << ")";
	}
	const std::string Blueprint = WriteScratchFile("end_site.json", "{ \"skeleton\": \"" + Models + "BVH/01_01.bvh\", \"nodes\": [ { \"class\": \"KelvimoPose\", \"properties\": { \"retarget_asset\": \"LiveLinkRemapAsset\", "
																									"\"bone_map\": { \"head\": \"EndSite_Head\" } } } ] }");

	const FEditorRun Run = RunEditorScript("compile " + Blueprint + "\n");

	EXPECT_TRUE(Run.Contains("against 01_01.bvh (31 bones)")) << Run.Output;
	EXPECT_TRUE(Run.Contains("Bone override of \"EndSite_Head\" for \"head\" in the bone override map wasn't found in the skeleton")) << Run.Output;
}

TEST(ModelFile, AFileThatCannotBeReadIsOneSentenceAndTheEditorGoesOn)
{
	if (!HaveTestModels())
	{
		GTEST_SKIP() << "assimp-testmodels is not installed (" << Models << ")";
	}
	const std::string Skinned = "Collada/box_nested_animation.dae";
	const std::string Capture = "BVH/01_01.bvh";
	struct FCase
	{
		std::string Name;
		std::string Path;
		std::string Reason;
	};
	const std::vector<FCase> Cases = {
		// assimp's Collada reader crashes on these in the editor's own process (a segmentation fault;
		// under a sanitizer, which catches the fault, an abort).
		{"a count attribute misspelt", Mutated(Skinned, "cou.t.dae", "count=", "cou.t="), "the reader crashed on it ("},
		{"vertex weights without a count", Mutated(Skinned, "weights.dae", "<vertex_weights count=", "<vertex_weights cou.t="),
			"the reader crashed on it ("},
		{"vertex weights that lie about their count", Mutated(Skinned, "lying.dae", "<vertex_weights count=\"8\"", "<vertex_weights count=\"80000\""),
			"it is damaged: assimp's reader stopped with"},
		// Without limits assimp allocates on without end (9 GB after 90 s).
		{"a word in a list of numbers", Mutated(Skinned, "word.dae", "<p>4 0 0", "<p>4 x 0"), "MB of memory a model file may take"},
		{"four billion frames", Mutated(Capture, "frames.bvh", "Frames: 2752", "Frames: 4000000000"), "it is a damaged BVH capture: line 186: it claims 4000000000 frames of 96 numbers, but the rest of the file has room for at most"},
		{"30,000 joints deep", DeepCapture(30000), "its joints nest more than 1000 levels deep, deeper than any skeleton"},
		{"two joints of one name", Mutated(Capture, "twice.bvh", "JOINT LeftLeg", "JOINT leftupleg"),
			"two bones are named \"LeftUpLeg\" and \"leftupleg\", one name to the engine, which ignores case; bone names must be unique"},
		{"a mesh without a skeleton", Models + "Collada/cube_triangulate.dae", "it holds no skeleton"},
		{"not a model", WriteScratchFile("notes.txt", "just some words\n"), "it is not a model file assimp reads"},
		{"no file", ScratchFolder() + "/absent.fbx", "there is no such file"},
		{"a folder", ScratchFolder(), "it is a folder, not a file"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		// Time decides none of these: the file that asks for gigabytes reaches the memory limit after a
		// few seconds of processor time (more under a sanitizer), far within this limit, and the reader's
		// watch on the wall clock (twice the limit and more) leaves room for a loaded machine.
		const FEditorRun Run = RunEditorScript("skeleton " + Case.Path + "\necho still here\n", "model.session", "--model-memory 1024 --model-seconds 60");

		EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
		const std::vector<std::string> Errors = Run.LinesWith(": error: ");
		ASSERT_EQ(Errors.size(), 1u) << Run.Output;
		EXPECT_EQ(Errors[0].rfind(ScratchFolder() + "/model.session:1: error: cannot read the model file " + Case.Path + ": ", 0), 0u) << Errors[0];
		EXPECT_NE(Errors[0].find(Case.Reason), std::string::npos) << Errors[0];
		EXPECT_EQ(Errors[0].find("std::"), std::string::npos) << Errors[0];
		EXPECT_TRUE(Run.Contains("\nstill here\n")) << Run.Output;
	}
}

TEST(ModelFile, ABlueprintWhoseSkeletonIsDamagedSaysSoAndCompilesNothing)
{
	if (!HaveTestModels())
	{
		GTEST_SKIP() << "assimp-testmodels is not installed (" << Models << ")";
	}
	const std::string Model = Mutated("Collada/box_nested_animation.dae", "crash.dae", "count=", "cou.t=");
	const std::string Blueprint = WriteScratchFile("crash.json", "{ \"skeleton\": \"crash.dae\", \"nodes\": [] }");

	const FEditorRun Run = RunEditorScript("compile " + Blueprint + "\ncompile " + Blueprint + "\n");

	// A segmentation fault, or an abort where a sanitizer caught it: the same sentence either way.
	EXPECT_EQ(Run.Count(Blueprint + ": cannot import its skeleton " + Model + ": the reader crashed on it ("), 2) << Run.Output;
	EXPECT_EQ(Run.Count("): the file is damaged"), 2) << Run.Output;
	EXPECT_FALSE(Run.Contains("Compiling")) << Run.Output;
}
