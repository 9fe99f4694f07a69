// The glTF files that pose, record and tpose write in a session of the headless editor: a CMU
// capture's pose read back bone by bone, its finger bones a few millimetres long included, and every
// kind of file the session writes checked by the Khronos validator.

#include "editor_run.h"
#include "gltf_readback.h"
#include "gltf_validator.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace
{
	const std::string CmuCapture = "/usr/share/assimp/models/BVH/01_01.bvh";
	const std::string Examples = std::string(KELVIMO_SOURCE_DIR) + "/Examples/";
}

// With no Live Link subject the pose passes through: the file holds the capture's reference pose,
// every bone where the editor imported it.
TEST(GltfSession, PoseOfACmuCaptureWritesEveryBoneWhereItIsTheFingersIncluded)
{
	const std::string Blueprint = ScratchFolder() + "/cmu.json";
	const std::string Gltf = ScratchFolder() + "/ref.gltf";

	const FEditorRun Run = RunEditorScript("bonemap suggest " + CmuCapture + " --out " + Blueprint + "\npose " + Blueprint + " --gltf " + Gltf + "\n");

	ASSERT_EQ(Run.ExitStatus, 0) << Run.Output;
	const HeadlessEditor::FPosedSkeleton Reference = gltf_readback::ReferencePose(CmuCapture);
	gltf_readback::FFile File;
	std::string Error;
	ASSERT_TRUE(gltf_readback::ReadFile(Gltf, File, Error)) << Error;
	for (const char* Finger : {"LFingers", "RFingers"})
	{
		const int Node = File.NodeNamed(Finger);
		ASSERT_GE(Node, 0) << Finger;
		EXPECT_TRUE(File.Nodes[static_cast<std::size_t>(Node)].bHasTransform) << Finger << " is written without a transform";
		const gltf_readback::FMatrix& Local = File.Nodes[static_cast<std::size_t>(Node)].Local;
		const double Length = std::sqrt(Local[12] * Local[12] + Local[13] * Local[13] + Local[14] * Local[14]);
		EXPECT_GT(Length, 0.005) << Finger;
		EXPECT_LT(Length, 0.01) << Finger;
	}
	std::vector<gltf_readback::FMatrix> Worlds;
	for (std::size_t Node = 0; Node < File.Nodes.size(); ++Node)
	{
		Worlds.push_back(File.World(static_cast<int>(Node)));
	}
	gltf_readback::ExpectWorldsMatchPose(File, Worlds, Reference);

	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Gltf, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	gltf_readback::ExpectAssimpWorldsMatchPose(*Scene, Reference);
}

TEST(GltfSession, KhronosValidatorFindsNoErrorOrWarningInWhatPoseRecordAndTPoseWrite)
{
	KELVIMO_FIND_GLTF_VALIDATOR_OR_SKIP(Modules);
	const std::string Folder = ScratchFolder();
	const std::string Blueprint = Folder + "/cmu.json";
	const std::vector<std::string> Files = {Folder + "/pose.gltf", Folder + "/mannequin_pose.glb", Folder + "/take.glb", Folder + "/take.gltf",
		Folder + "/ue5_tpose.glb", Folder + "/cmu_tpose.gltf"};

	const FEditorRun Run = RunEditorScript("bonemap suggest " + CmuCapture + " --out " + Blueprint + "\n" + "pose " + Blueprint + " --gltf " + Files[0] + "\n" + "pose " +
		Examples + "mannequin_bone_map.json --gltf " + Files[1] + "\n" + "record " + Blueprint + " --out " + Files[2] + " --seconds 0.1 --fps 30\n" + "record " +
		Examples + "mannequin_bone_map.json --out " + Files[3] + " --seconds 0.1 --fps 30\n" + "tpose " + Examples + "ue5_mannequin.gltf --out " + Files[4] + "\n" +
		"tpose " + CmuCapture + " --out " + Files[5] + "\n");

	ASSERT_EQ(Run.ExitStatus, 0) << Run.Output;
	for (const std::string& Path : Files)
	{
		gltf_validator::ExpectValid(Modules, Path);
	}
}
