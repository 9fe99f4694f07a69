// A skeleton none of us made: a motion capture from Debian's assimp test models.

#include "editor_run.h"

#include <gtest/gtest.h>

#include <filesystem>

TEST(ThirdPartyModel, CompilesAgainstACaptureSkeleton)
{
	const std::string Capture = "/usr/share/assimp/models/BVH/Boxing_Toes.bvh";
	if (!std::filesystem::exists(Capture))
	{
		GTEST_SKIP() << "assimp-testmodels is not installed (" << Capture << ")";
	}
	// The capture's joints, mapped as far as they go; the hands have no bones of their own there.
	const std::string Blueprint = WriteScratchFile("boxing.json", R"({
		"skeleton": ")" +
			Capture + R"(",
		"nodes": [ { "class": "KelvimoPose", "properties": {
			"retarget_asset": "LiveLinkRemapAsset",
			"bone_map": {
				"pelvis": "Hips", "l_hip": "LeftHip", "r_hip": "RightHip", "spine1": "Ab", "l_knee": "LeftKnee", "r_knee": "RightKnee",
				"spine2": "Chest", "l_ankle": "LeftAnkle", "r_ankle": "RightAnkle", "spine3": "Chest", "l_foot": "LeftToes",
				"r_foot": "RightToes", "neck": "Neck", "l_collar": "LeftCollar", "r_collar": "RightCollar", "head": "Head",
				"l_shoulder": "LeftShoulder", "r_shoulder": "RightShoulder", "l_elbow": "LeftElbow", "r_elbow": "RightElbow",
				"l_wrist": "LeftWrist", "r_wrist": "RightWrist", "l_hand": "LeftFingers", "r_hand": null } } } ]
	})");

	const FEditorRun Run = RunEditorScript("compile " + Blueprint + "\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	// The capture's 21 joints; its five end sites are not bones.
	EXPECT_TRUE(Run.Contains("against Boxing_Toes.bvh (21 bones)")) << Run.Output;
	// The engine's check of the bone references, then the node's own.
	EXPECT_TRUE(Run.Contains("  Warning: Kelvimo Body Pose - Bone LeftFingers not found in Skeleton\n")) << Run.Output;
	EXPECT_TRUE(Run.Contains("  Warning: Kelvimo Body Pose - Bone override of \"LeftFingers\" for \"l_hand\" in the bone override map wasn't found in the skeleton\n"
							 "  Warning: Kelvimo Body Pose - Bone r_hand override in the bone override map is not set\n"))
		<< Run.Output;
	EXPECT_TRUE(Run.Contains("boxing.json: 3 warnings, 0 errors")) << Run.Output;
}

TEST(ThirdPartyModel, SkeletonsComeFromEveryCommonFormat)
{
	struct FCase
	{
		std::string File;
		int BoneCount;
		// A bone of the file's skeleton, deep in its hierarchy.
		std::string Bone;
	};
	const std::string Models = "/usr/share/assimp/models/";
	const std::vector<FCase> Cases = {
		{"BVH/01_01.bvh", 31, "LeftToeBase"},
		{"FBX/huesitos.fbx", 10, "Bone.008"},
		{"FBX/animation_with_skeleton.fbx", 15, "Bone.013"},
		{"glTF2/simple_skin/simple_skin.gltf", 2, "nodes[2]"},
		{"Collada/box_nested_animation.dae", 2, "Armature_Bone"},
	};
	if (!std::filesystem::exists(Models + Cases[0].File))
	{
		GTEST_SKIP() << "assimp-testmodels is not installed (" << Models << ")";
	}
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.File);
		// The bone is found; a made-up one is not; the other 22 joints are not set.
		const std::string Blueprint = WriteScratchFile("third_party.json", "{ \"skeleton\": \"" + Models + Case.File + "\", \"nodes\": [ { \"class\": \"KelvimoPose\", \"properties\": { \"retarget_asset\": \"LiveLinkRemapAsset\", "
																													   "\"bone_map\": { \"pelvis\": \"" +
				Case.Bone + "\", \"l_hip\": \"NoSuchBone\" } } } ] }");

		const FEditorRun Run = RunEditorScript("compile " + Blueprint + "\n");

		EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
		const std::string FileName = std::filesystem::path(Case.File).filename().string();
		EXPECT_TRUE(Run.Contains("against " + FileName + " (" + std::to_string(Case.BoneCount) + " bones)")) << Run.Output;
		EXPECT_EQ(Run.Count("wasn't found in the skeleton"), 1) << Run.Output;
		EXPECT_TRUE(Run.Contains("\"NoSuchBone\" for \"l_hip\"")) << Run.Output;
		EXPECT_EQ(Run.Count("Bone NoSuchBone not found in Skeleton"), 1) << Run.Output;
		EXPECT_EQ(Run.Count("override in the bone override map is not set"), 22) << Run.Output;
		EXPECT_TRUE(Run.Contains("third_party.json: 24 warnings, 0 errors")) << Run.Output;
	}
}
