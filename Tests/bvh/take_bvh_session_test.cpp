// Takes recorded with `record --play ... --out take.bvh` and read back: a clip recorded on its own
// skeleton turns every mapped joint as the clip does, frame for frame, at the clip's frame time; an
// A-posed rig facing +Y stands in its BVH where its glTF take has it.

#include "bvh_test_files.h"
#include "editor_run.h"
#include "free_udp_port.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <string>
#include <vector>

using namespace bvh_tests;

TEST(TakeBvhSession, AClipRecordedToBvhOnItsOwnSkeletonReadsBackAsTheClip)
{
	const int Port = kelvimo_tests::FreeUdpPort();
	ASSERT_NE(Port, 0) << "no loopback UDP port";
	const std::string Clip = Example("clips/cmu_01_01_jump.bvh");
	const std::string Take = ScratchFolder() + "/jump.bvh";
	const std::string To = " --to " + std::to_string(Port);
	// The clip's own skeleton, mapped by its CMU names; --keep-rest sends the clip's rotations from
	// its own rest pose, which is that skeleton's reference pose.
	const FEditorRun Run = RunEditorScript("livelink open \"Kelvimo Source\"\n"
										   "type \"Kelvimo Source\" Port " +
		std::to_string(Port) + "\nclick \"Kelvimo Source\" Connect\n" + "bonemap suggest " + Clip + " --out ${TMP}/cmu.json\n" + "record ${TMP}/cmu.json --out " + Take +
		" --play " + Clip + To + " --seconds 0.25 --keep-rest\n");
	ASSERT_EQ(Run.ExitStatus, 0) << Run.Output;
	// A quarter second of a clip at 120 frames a second (its frame time, .0083333, a hair longer).
	std::smatch Sent;
	ASSERT_TRUE(std::regex_search(Run.Output, Sent, std::regex("Sent ([0-9]+) frames of cmu_01_01_jump\\.bvh"))) << Run.Output;
	const std::size_t FrameCount = std::stoul(Sent[1]);
	EXPECT_GE(FrameCount, 30u);
	EXPECT_TRUE(Run.Contains("Recorded " + std::to_string(FrameCount) + " frames")) << Run.Output;
	EXPECT_TRUE(Run.Contains("wrote the take " + Take)) << Run.Output;

	HeadlessEditor::FBvhClip Played;
	HeadlessEditor::FBvhClip Recorded;
	std::string Error;
	ASSERT_TRUE(HeadlessEditor::ReadBvhFile(Clip, Played, Error)) << Error;
	ASSERT_TRUE(HeadlessEditor::ReadBvhFile(Take, Recorded, Error)) << Error;
	ASSERT_EQ(Recorded.FrameCount, FrameCount);
	EXPECT_NEAR(Recorded.FrameSeconds, Played.FrameSeconds, 1e-9);
	ASSERT_EQ(Recorded.Joints.size(), Played.Joints.size());

	// The joints the CMU naming maps to the pose node's 24.
	const std::vector<std::string> Mapped = {"Hips", "LowerBack", "Spine", "Spine1", "Neck", "Head", "LeftShoulder", "LeftArm", "LeftForeArm", "LeftHand", "LeftFingerBase",
		"RightShoulder", "RightArm", "RightForeArm", "RightHand", "RightFingerBase", "LeftUpLeg", "LeftLeg", "LeftFoot", "LeftToeBase", "RightUpLeg", "RightLeg", "RightFoot",
		"RightToeBase"};
	double Worst = 0.0;
	std::string WorstAt;
	for (std::size_t Frame = 0; Frame < Recorded.FrameCount; ++Frame)
	{
		const std::vector<kelvimo_math::FRigidTransform> Expected = WorldPose(Played, Frame);
		const std::vector<kelvimo_math::FRigidTransform> Actual = WorldPose(Recorded, Frame);
		for (const std::string& Joint : Mapped)
		{
			const int InClip = FindJoint(Played, Joint);
			const int InTake = FindJoint(Recorded, Joint);
			ASSERT_TRUE(InClip >= 0 && InTake >= 0) << Joint;
			const double Degrees = DegreesBetween(Actual[static_cast<std::size_t>(InTake)].rotation, Expected[static_cast<std::size_t>(InClip)].rotation);
			if (Degrees > Worst)
			{
				Worst = Degrees;
				WorstAt = Joint + " in frame " + std::to_string(Frame);
			}
		}
	}
	EXPECT_LT(Worst, 0.01) << "the furthest turned: " << WorstAt;
}

namespace
{
	// Every node's place in the glTF take's world at a key (metres, glTF's frame), from assimp: the
	// animated nodes' keys, the others' own transforms.
	std::map<std::string, aiVector3D> GltfPlaces(const aiScene& Scene, unsigned Key)
	{
		std::map<std::string, const aiNodeAnim*> Channels;
		for (unsigned Index = 0; Index < Scene.mAnimations[0]->mNumChannels; ++Index)
		{
			Channels[Scene.mAnimations[0]->mChannels[Index]->mNodeName.C_Str()] = Scene.mAnimations[0]->mChannels[Index];
		}
		std::map<std::string, aiVector3D> Places;
		std::vector<std::pair<const aiNode*, aiMatrix4x4>> Pending{{Scene.mRootNode, aiMatrix4x4()}};
		while (!Pending.empty())
		{
			const auto [Node, Above] = Pending.back();
			Pending.pop_back();
			aiMatrix4x4 Local = Node->mTransformation;
			const auto Found = Channels.find(Node->mName.C_Str());
			if (Found != Channels.end())
			{
				const aiNodeAnim& Channel = *Found->second;
				aiVector3D Scale(1, 1, 1);
				aiQuaternion Rotation;
				aiVector3D Position;
				Node->mTransformation.Decompose(Scale, Rotation, Position);
				Position = Channel.mPositionKeys[std::min(Key, Channel.mNumPositionKeys - 1)].mValue;
				Rotation = Channel.mRotationKeys[std::min(Key, Channel.mNumRotationKeys - 1)].mValue;
				Local = aiMatrix4x4(Scale, Rotation, Position);
			}
			const aiMatrix4x4 World = Above * Local;
			Places[Node->mName.C_Str()] = aiVector3D(World.a4, World.b4, World.c4);
			for (unsigned Child = 0; Child < Node->mNumChildren; ++Child)
			{
				Pending.emplace_back(Node->mChildren[Child], World);
			}
		}
		return Places;
	}
}

// The A-posed rig of the examples, facing +Y with its bones' axes along them, recorded from one clip
// as glTF and as BVH: read back, every joint of the BVH stands where the glTF (read by assimp) has the
// bone, frame by frame. glTF and BVH share their axes (Y up, facing +Z, the left at +X); glTF is in
// metres, BVH in centimetres.
TEST(TakeBvhSession, AnAPosedRigFacingYStandsInTheBvhWhereTheGltfTakeHasIt)
{
	const int Port = kelvimo_tests::FreeUdpPort();
	ASSERT_NE(Port, 0) << "no loopback UDP port";
	const std::string Blueprint = Example("ue5_mannequin_bone_map.json");
	const std::string Play = " --play " + Example("clips/cmu_01_01_jump.bvh") + " --to " + std::to_string(Port) + " --seconds 0.5 --fps 30 --scale 0.056444\n";
	const std::string Gltf = ScratchFolder() + "/ue5_take.glb";
	const std::string Bvh = ScratchFolder() + "/ue5_take.bvh";
	const FEditorRun Run = RunEditorScript("livelink open \"Kelvimo Source\"\ntype \"Kelvimo Source\" Port " + std::to_string(Port) + "\nclick \"Kelvimo Source\" Connect\n" + "record " +
		Blueprint + " --out " + Gltf + Play + "record " + Blueprint + " --out " + Bvh + Play);
	ASSERT_EQ(Run.ExitStatus, 0) << Run.Output;
	ASSERT_EQ(Run.Count("Recorded 15 frames"), 2) << Run.Output;

	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Gltf, 0);
	ASSERT_TRUE(Scene != nullptr && Scene->mNumAnimations == 1) << Importer.GetErrorString();
	HeadlessEditor::FBvhClip Take;
	std::string Error;
	ASSERT_TRUE(HeadlessEditor::ReadBvhFile(Bvh, Take, Error)) << Error;
	ASSERT_EQ(Take.FrameCount, 15u);
	EXPECT_NEAR(Take.FrameSeconds, 1.0 / 30.0, 1e-9);

	double Worst = 0.0;
	std::string WorstAt;
	for (unsigned Frame = 0; Frame < 15; ++Frame)
	{
		const std::map<std::string, aiVector3D> Expected = GltfPlaces(*Scene, Frame);
		const std::vector<kelvimo_math::FRigidTransform> World = WorldPose(Take, Frame);
		for (std::size_t Joint = 0; Joint < Take.Joints.size(); ++Joint)
		{
			const auto Found = Expected.find(Take.Joints[Joint].Name);
			ASSERT_NE(Found, Expected.end()) << Take.Joints[Joint].Name << " is not in the glTF";
			const kelvimo_math::FPoseVector Place = World[Joint].translation * 0.01;
			const double Apart = kelvimo_math::length(Place - kelvimo_math::FPoseVector{Found->second.x, Found->second.y, Found->second.z});
			if (Apart > Worst)
			{
				Worst = Apart;
				WorstAt = Take.Joints[Joint].Name + " in frame " + std::to_string(Frame);
			}
		}
	}
	// A tenth of a millimetre: the glTF's single-precision floats, not the BVH, set this.
	EXPECT_LT(Worst, 1e-4) << "the furthest apart (m): " << WorstAt;
}
