// Poses and takes written as glTF and read back, with a reader of our own and with assimp: every
// bone's world transform where it was posed, to 1e-5 m and 1e-4 degrees, the smallest offsets and
// turns included (a bone a few millimetres from its parent, a spine turned 0.4 degrees), on rigs in
// the shapes users have: a CMU capture, an A-posed rig facing +Y with bone-aligned axes, a Mixamo
// character. For a take, every key of every bone.

#include "formats/pose_gltf.h"
#include "gltf_readback.h"
#include "pose_view_files.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

using namespace HeadlessEditor;
using gltf_readback::FMatrix;
using gltf_readback::ReferencePose;

namespace
{
	const std::string CmuCapture = "/usr/share/assimp/models/BVH/01_01.bvh";
	const std::string Examples = std::string(KELVIMO_SOURCE_DIR) + "/Examples/";

	FPoseQuat Turn(const FPoseVector& Axis, double Degrees)
	{
		FPoseVector Unit;
		kelvimo_math::direction(Axis, Unit);
		const double Half = Degrees * M_PI / 360.0;
		return FPoseQuat{Unit.x * std::sin(Half), Unit.y * std::sin(Half), Unit.z * std::sin(Half), std::cos(Half)};
	}

	int BoneIndex(const FPosedSkeleton& Pose, const std::string& Name)
	{
		for (std::size_t Index = 0; Index < Pose.Bones.size(); ++Index)
		{
			if (Pose.Bones[Index].Name == Name)
			{
				return static_cast<int>(Index);
			}
		}
		ADD_FAILURE() << "no bone " << Name;
		return 0;
	}

	// The bone and everything it carries turned about the bone's joint, as a posed bone moves its
	// children.
	void TurnBone(FPosedSkeleton& Pose, const std::string& Name, const FPoseQuat& Rotation)
	{
		const int Turned = BoneIndex(Pose, Name);
		const FPoseVector Pivot = Pose.Bones[static_cast<std::size_t>(Turned)].Transform.translation;
		std::vector<bool> Carried(Pose.Bones.size(), false);
		for (std::size_t Index = 0; Index < Pose.Bones.size(); ++Index)
		{
			const int Parent = Pose.Bones[Index].ParentIndex;
			Carried[Index] = static_cast<int>(Index) == Turned || (Parent >= 0 && Carried[static_cast<std::size_t>(Parent)]);
			if (Carried[Index])
			{
				FRigidTransform& Transform = Pose.Bones[Index].Transform;
				Transform.translation = Pivot + kelvimo_math::rotate(Rotation, Transform.translation - Pivot);
				Transform.rotation = kelvimo_math::normalized_or_identity(Rotation * Transform.rotation);
			}
		}
	}

	struct FRigCase
	{
		std::string Name;
		std::function<FPosedSkeleton()> Make;
	};

	void PrintTo(const FRigCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	std::vector<FRigCase> RigCases()
	{
		return {
			// LFingers and RFingers sit 7 and 6 mm from their parents; a spine bone turned 0.4 degrees
			// carries the whole upper body with it.
			{"cmu_spine_turned_0_4_deg", [] {
				 FPosedSkeleton Pose = ReferencePose(CmuCapture);
				 TurnBone(Pose, "LowerBack", Turn({0, 1, 0}, 0.4));
				 return Pose;
			 }},
			// A-posed, facing +Y, every bone's axes along the bone; a hand turned 0.05 degrees and a
			// finger 0.09 degrees.
			{"ue5_a_pose_small_turns", [] {
				 FPosedSkeleton Pose = ReferencePose(Examples + "ue5_mannequin.gltf");
				 TurnBone(Pose, "hand_l", Turn({1, 2, 3}, 0.05));
				 TurnBone(Pose, "middle_02_r", Turn({0, 0, 1}, 0.09));
				 return Pose;
			 }},
			{"mixamo_reference", [] {
				 return ReferencePose(Examples + "mixamo_character.gltf");
			 }},
			// Bones within a millimetre and a tenth of a degree of their parents, and one exactly on it.
			{"near_identity_chain", [] {
				 FPosedSkeleton Pose;
				 Pose.Bones = {{"root", -1, {{3, -2, 95}, Turn({0, 0, 1}, 30)}}};
				 const auto AddChild = [&](const std::string& Name, const FRigidTransform& Local) {
					 const FRigidTransform& Parent = Pose.Bones.back().Transform;
					 Pose.Bones.push_back({Name, static_cast<int>(Pose.Bones.size() - 1), kelvimo_math::compose(Parent, Local)});
				 };
				 AddChild("half_millimetre", {{0.05, 0, 0}, {}});
				 AddChild("turned_0_05_deg", {{0, 0, 0}, Turn({1, 1, 0}, 0.05)});
				 AddChild("on_its_parent", {{0, 0, 0}, {}});
				 AddChild("far", {{0, 0, 40}, Turn({0, 1, 0}, 0.099)});
				 AddChild("tip", {{0.09, 0.02, 0}, {}});
				 return Pose;
			 }},
		};
	}

	class GltfRoundTrip : public ::testing::TestWithParam<std::tuple<FRigCase, std::string>>
	{
	protected:
		FPosedSkeleton Pose;
		std::string Path;

		void SetUp() override
		{
			const auto& [Case, Extension] = GetParam();
			Pose = Case.Make();
			ASSERT_FALSE(Pose.Bones.empty());
			const std::string Folder = ScratchPath("round_trip_" + Case.Name + "_" + Extension.substr(1));
			std::filesystem::create_directories(Folder);
			Path = Folder + "/" + Case.Name + Extension;
			std::string Error;
			ASSERT_TRUE(WritePoseGltf(Pose, Path, Error)) << Error;
		}
	};
}

TEST_P(GltfRoundTrip, OurReaderFindsEveryBoneWherePosedWithItsTransformWritten)
{
	gltf_readback::FFile File;
	std::string Error;
	ASSERT_TRUE(gltf_readback::ReadFile(Path, File, Error)) << Error;

	std::vector<FMatrix> Worlds;
	for (std::size_t Node = 0; Node < File.Nodes.size(); ++Node)
	{
		Worlds.push_back(File.World(static_cast<int>(Node)));
	}
	gltf_readback::ExpectWorldsMatchPose(File, Worlds, Pose);
	for (const FPosedBone& Bone : Pose.Bones)
	{
		const int Node = File.NodeNamed(Bone.Name);
		ASSERT_GE(Node, 0) << Bone.Name;
		const nlohmann::json& Json = File.Json["nodes"][static_cast<std::size_t>(Node)];
		EXPECT_TRUE(Json.contains("translation") && Json.contains("rotation")) << Bone.Name << " is written without its transform: " << Json.dump();
	}
}

TEST_P(GltfRoundTrip, AssimpFindsEveryBoneWherePosed)
{
	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Path, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	gltf_readback::ExpectAssimpWorldsMatchPose(*Scene, Pose);
}

INSTANTIATE_TEST_SUITE_P(Rigs, GltfRoundTrip, ::testing::Combine(::testing::ValuesIn(RigCases()), ::testing::Values(".gltf", ".glb")),
	[](const ::testing::TestParamInfo<GltfRoundTrip::ParamType>& Info) {
	return std::get<0>(Info.param).Name + "_" + std::get<1>(Info.param).substr(1);
});

namespace
{
	// A take of the CMU capture's skeleton: the whole body walking and turning, the spine bending a
	// few hundredths of a degree a frame, an arm swinging through more than half a turn; frames
	// stamped by a clock that does not start at zero, unevenly spaced.
	FPoseTake CmuTake()
	{
		FPoseTake Take;
		Take.Rest = ReferencePose(CmuCapture);
		const std::vector<double> Seconds = {3.25, 3.2833, 3.3166, 3.36, 3.4, 3.45};
		for (std::size_t Frame = 0; Frame < Seconds.size(); ++Frame)
		{
			FPosedSkeleton Posed = Take.Rest;
			const double Step = static_cast<double>(Frame);
			TurnBone(Posed, "LowerBack", Turn({0, 1, 0}, 0.03 * Step));
			TurnBone(Posed, "LeftArm", Turn({1, 0, 0.2}, 40.0 * Step));
			TurnBone(Posed, "Hips", Turn({0, 0, 1}, 7.0 * Step));
			for (FPosedBone& Bone : Posed.Bones)
			{
				Bone.Transform.translation = Bone.Transform.translation + FPoseVector{12.0 * Step, -3.0 * Step, 0.4 * Step};
			}
			Take.FrameSeconds.push_back(Seconds[Frame]);
			std::vector<FRigidTransform> Transforms;
			for (const FPosedBone& Bone : Posed.Bones)
			{
				Transforms.push_back(Bone.Transform);
			}
			Take.Frames.push_back(Transforms);
		}
		return Take;
	}

	FPosedSkeleton FrameOf(const FPoseTake& Take, std::size_t Frame)
	{
		FPosedSkeleton Posed = Take.Rest;
		for (std::size_t Bone = 0; Bone < Posed.Bones.size(); ++Bone)
		{
			Posed.Bones[Bone].Transform = Take.Frames[Frame][Bone];
		}
		return Posed;
	}

	class GltfTakeRoundTrip : public ::testing::TestWithParam<std::string>
	{
	protected:
		FPoseTake Take = CmuTake();
		std::string Path;

		void SetUp() override
		{
			const std::string Folder = ScratchPath("take_round_trip_" + GetParam().substr(1));
			std::filesystem::create_directories(Folder);
			Path = Folder + "/cmu_take" + GetParam();
			std::string Error;
			ASSERT_TRUE(WriteTakeGltf(Take, Path, Error)) << Error;
		}
	};
}

TEST_P(GltfTakeRoundTrip, OurReaderFindsEveryBoneOfEveryKeyWherePosedAtTheTakesTimes)
{
	gltf_readback::FFile File;
	std::string Error;
	ASSERT_TRUE(gltf_readback::ReadFile(Path, File, Error)) << Error;
	ASSERT_EQ(File.Json["animations"].size(), 1u);

	// The nodes keep the rest pose.
	std::vector<FMatrix> RestWorlds;
	for (std::size_t Node = 0; Node < File.Nodes.size(); ++Node)
	{
		RestWorlds.push_back(File.World(static_cast<int>(Node)));
	}
	{
		SCOPED_TRACE("rest pose");
		gltf_readback::ExpectWorldsMatchPose(File, RestWorlds, Take.Rest);
	}

	std::map<int, const gltf_readback::FChannel*> Translations;
	std::map<int, const gltf_readback::FChannel*> Rotations;
	for (const gltf_readback::FChannel& Channel : File.Channels)
	{
		EXPECT_EQ(Channel.Interpolation, "LINEAR");
		ASSERT_EQ(Channel.Times.size(), Take.Frames.size());
		for (std::size_t Key = 0; Key < Take.Frames.size(); ++Key)
		{
			EXPECT_NEAR(Channel.Times[Key], Take.FrameSeconds[Key] - Take.FrameSeconds.front(), 1e-6) << "key " << Key;
		}
		(Channel.Path == "translation" ? Translations : Rotations)[Channel.Node] = &Channel;
	}
	// Each rotation key in the hemisphere of the one before, so interpolation turns the short way
	// (the arm turns 200 degrees over the take).
	for (const auto& [Node, Channel] : Rotations)
	{
		const std::vector<float>& Q = Channel->Values;
		for (std::size_t Key = 1; Key < Take.Frames.size() && Q.size() == Take.Frames.size() * 4; ++Key)
		{
			const double Dot = Q[Key * 4] * Q[Key * 4 - 4] + Q[Key * 4 + 1] * Q[Key * 4 - 3] + Q[Key * 4 + 2] * Q[Key * 4 - 2] + Q[Key * 4 + 3] * Q[Key * 4 - 1];
			EXPECT_GE(Dot, 0.0) << File.Nodes[static_cast<std::size_t>(Node)].Name << " key " << Key;
		}
	}
	ASSERT_EQ(Translations.size(), Take.Rest.Bones.size());
	ASSERT_EQ(Rotations.size(), Take.Rest.Bones.size());

	for (std::size_t Key = 0; Key < Take.Frames.size(); ++Key)
	{
		SCOPED_TRACE("key " + std::to_string(Key));
		std::vector<FMatrix> Locals;
		for (std::size_t Node = 0; Node < File.Nodes.size(); ++Node)
		{
			const int Index = static_cast<int>(Node);
			if (Translations.count(Index) == 0 || Rotations.count(Index) == 0)
			{
				Locals.push_back(File.Nodes[Node].Local);
				continue;
			}
			const std::vector<float>& T = Translations[Index]->Values;
			const std::vector<float>& Q = Rotations[Index]->Values;
			ASSERT_EQ(T.size(), Take.Frames.size() * 3);
			ASSERT_EQ(Q.size(), Take.Frames.size() * 4);
			Locals.push_back(gltf_readback::MatrixOf({T[Key * 3], T[Key * 3 + 1], T[Key * 3 + 2]}, {Q[Key * 4], Q[Key * 4 + 1], Q[Key * 4 + 2], Q[Key * 4 + 3]}));
		}
		std::vector<FMatrix> Worlds;
		for (std::size_t Node = 0; Node < File.Nodes.size(); ++Node)
		{
			Worlds.push_back(File.World(static_cast<int>(Node), Locals));
		}
		gltf_readback::ExpectWorldsMatchPose(File, Worlds, FrameOf(Take, Key));
	}
}

TEST_P(GltfTakeRoundTrip, AssimpFindsEveryBoneOfEveryKeyWherePosed)
{
	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Path, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	ASSERT_EQ(Scene->mNumAnimations, 1u);
	const aiAnimation& Animation = *Scene->mAnimations[0];
	const double TicksPerSecond = Animation.mTicksPerSecond > 0 ? Animation.mTicksPerSecond : 1.0;
	std::map<std::string, const aiNodeAnim*> Channels;
	for (unsigned Index = 0; Index < Animation.mNumChannels; ++Index)
	{
		Channels[Animation.mChannels[Index]->mNodeName.C_Str()] = Animation.mChannels[Index];
	}
	ASSERT_EQ(Channels.size(), Take.Rest.Bones.size());

	for (std::size_t Key = 0; Key < Take.Frames.size(); ++Key)
	{
		SCOPED_TRACE("key " + std::to_string(Key));
		// The nodes' transforms at this key, then the bones' worlds through assimp's hierarchy.
		std::map<const aiNode*, aiMatrix4x4> Locals;
		for (const auto& [Name, Channel] : Channels)
		{
			const aiNode* Node = Scene->mRootNode->FindNode(Name.c_str());
			ASSERT_NE(Node, nullptr) << Name;
			ASSERT_EQ(Channel->mNumPositionKeys, Take.Frames.size()) << Name;
			ASSERT_EQ(Channel->mNumRotationKeys, Take.Frames.size()) << Name;
			EXPECT_NEAR(Channel->mRotationKeys[Key].mTime / TicksPerSecond, Take.FrameSeconds[Key] - Take.FrameSeconds.front(), 1e-5) << Name;
			aiMatrix4x4 Local(Channel->mRotationKeys[Key].mValue.GetMatrix());
			Local.a4 = Channel->mPositionKeys[Key].mValue.x;
			Local.b4 = Channel->mPositionKeys[Key].mValue.y;
			Local.c4 = Channel->mPositionKeys[Key].mValue.z;
			Locals[Node] = Local;
		}
		const FPosedSkeleton Posed = FrameOf(Take, Key);
		for (const FPosedBone& Bone : Posed.Bones)
		{
			const aiNode* Node = Scene->mRootNode->FindNode(Bone.Name.c_str());
			ASSERT_NE(Node, nullptr) << Bone.Name;
			aiMatrix4x4 World;
			for (const aiNode* Each = Node; Each != nullptr; Each = Each->mParent)
			{
				World = (Locals.count(Each) > 0 ? Locals[Each] : Each->mTransformation) * World;
			}
			const FMatrix Actual = {World.a1, World.b1, World.c1, World.d1, World.a2, World.b2, World.c2, World.d2, World.a3, World.b3, World.c3, World.d3,
				World.a4, World.b4, World.c4, World.d4};
			const gltf_readback::FDistance Distance = gltf_readback::DistanceBetween(Actual, gltf_readback::ExpectedInGltf(Bone.Transform));
			EXPECT_LE(Distance.Metres, 1e-5) << Bone.Name;
			EXPECT_LE(Distance.Degrees, 1e-4) << Bone.Name;
		}
	}
}

INSTANTIATE_TEST_SUITE_P(Files, GltfTakeRoundTrip, ::testing::Values(".gltf", ".glb"), [](const ::testing::TestParamInfo<std::string>& Info) {
	return Info.param.substr(1);
});

// A name with a blank and a letter beyond ASCII: the buffer file's name needs no escape in the
// .gltf, so assimp, which does not undo escapes, reads it as well as a reader that does.
TEST(GltfFileNames, ABufferBesideAGltfOfAnyNameIsFoundByEveryReader)
{
	const FPosedSkeleton Pose = RigCases()[3].Make();
	const std::string Folder = ScratchPath("names");
	std::filesystem::create_directories(Folder);
	const std::string Path = Folder + "/my take \xC3\xA9.gltf";
	std::string Error;
	ASSERT_TRUE(WritePoseGltf(Pose, Path, Error)) << Error;

	EXPECT_TRUE(std::filesystem::exists(Folder + "/my_take___.bin"));
	gltf_readback::FFile File;
	ASSERT_TRUE(gltf_readback::ReadFile(Path, File, Error)) << Error;
	EXPECT_EQ(File.Json["buffers"][0]["uri"], "my_take___.bin");
	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Path, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	gltf_readback::ExpectAssimpWorldsMatchPose(*Scene, Pose);
}
