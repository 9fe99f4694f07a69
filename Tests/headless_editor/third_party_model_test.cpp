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
		"skeleton": ")" + Capture + R"(",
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
	// 21 joints plus the five end sites of the capture.
	EXPECT_TRUE(Run.Contains("against Boxing_Toes.bvh (26 bones)")) << Run.Output;
	EXPECT_TRUE(Run.Contains("  Warning: Kelvimo Body Pose - Bone override of \"LeftFingers\" for \"l_hand\" in the bone override map wasn't found in the skeleton\n"
							 "  Warning: Kelvimo Body Pose - Bone r_hand override in the bone override map is not set\n"))
		<< Run.Output;
	EXPECT_TRUE(Run.Contains("boxing.json: 2 warnings, 0 errors")) << Run.Output;
}
