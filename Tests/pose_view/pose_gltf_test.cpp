// The glTF files of a posed skeleton and of a recorded take, read back as JSON and with assimp's
// importer: the hierarchy, each bone's local transform in glTF's frame, the skin, the animation.

#include "formats/pose_gltf.h"
#include "formats/pose_picture.h"
#include "formats/skeleton_import.h"
#include "gltf_readback.h"
#include "gltf_validator.h"
#include "pose_view_files.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <limits>
#include <map>

using namespace HeadlessEditor;

namespace
{
	constexpr double Tolerance = 1e-5;
	const double Half = std::sqrt(0.5);

	struct FExpectedBone
	{
		std::string Name;
		// "" for the root bone.
		std::string Parent;
		// glTF's frame: metres, Y up, the character facing +Z with its left at +X.
		std::array<double, 3> Translation;
		// x y z w
		std::array<double, 4> Rotation;
	};

	struct FSkeletonCase
	{
		std::string Name;
		FPosedSkeleton Pose;
		std::vector<FExpectedBone> Expected;
	};

	// Worked by hand from what the bones mean, not from the converter's formula: engine forward
	// (+X) is glTF +Z, engine up (+Z) is glTF +Y, the character's right (engine +Y) is glTF -X.
	std::vector<FSkeletonCase> SkeletonCases()
	{
		std::vector<FSkeletonCase> Cases;
		{
			FSkeletonCase Case{"one_bone", {}, {}};
			Case.Pose.Bones = {{"root", -1, {{10, 20, 30}, {}}}};
			Case.Expected = {{"root", "", {-0.2, 0.3, 0.1}, {0, 0, 0, 1}}};
			Cases.push_back(Case);
		}
		{
			// "mid" is turned 90 degrees to the character's right (yaw); "tip" sits 50 cm to the
			// right of it, which is straight ahead of the turned "mid".
			FSkeletonCase Case{"chain", {}, {}};
			Case.Pose.Bones = {{"root", -1, {{0, 0, 0}, {}}}, {"mid", 0, {{0, 0, 100}, {0, 0, Half, Half}}}, {"tip", 1, {{0, 50, 100}, {0, 0, Half, Half}}}};
			// A turn to the right seen from above, about glTF's up axis, is -90 degrees.
			Case.Expected = {{"root", "", {0, 0, 0}, {0, 0, 0, 1}}, {"mid", "root", {0, 1, 0}, {0, -Half, 0, Half}}, {"tip", "mid", {0, 0, 0.5}, {0, 0, 0, 1}}};
			Cases.push_back(Case);
		}
		{
			// Positions only, and bone names that the file's own objects would take (the file is
			// named after its root bone; assimp names a skin "skin").
			FSkeletonCase Case{"tree", {}, {}};
			Case.Pose.bHasRotations = false;
			Case.Pose.Bones = {{"tree", -1, {{0, 0, 90}, {}}}, {"spine", 0, {{0, 0, 120}, {}}}, {"thigh_l", 0, {{0, -10, 85}, {}}},
				{"skin", 0, {{0, 10, 85}, {}}}, {"head", 1, {{5, 0, 160}, {}}}};
			Case.Expected = {{"tree", "", {0, 0.9, 0}, {0, 0, 0, 1}}, {"spine", "tree", {0, 0.3, 0}, {0, 0, 0, 1}},
				{"thigh_l", "tree", {0.1, -0.05, 0}, {0, 0, 0, 1}}, {"skin", "tree", {-0.1, -0.05, 0}, {0, 0, 0, 1}},
				{"head", "spine", {0, 0.4, 0.05}, {0, 0, 0, 1}}};
			Cases.push_back(Case);
		}
		return Cases;
	}

	void PrintTo(const FSkeletonCase& Case, std::ostream* Out)
	{
		*Out << Case.Name;
	}

	using gltf_readback::FMatrix;
	using gltf_readback::MatrixOf;
	using gltf_readback::Multiply;

	gltf_readback::FFile ReadGltf(const std::string& Path)
	{
		gltf_readback::FFile File;
		std::string Error;
		EXPECT_TRUE(gltf_readback::ReadFile(Path, File, Error)) << Path << ": " << Error;
		return File;
	}

	std::string ReadText(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		return std::string(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	void ExpectMatrixNear(const FMatrix& Actual, const FMatrix& Expected)
	{
		for (int Index = 0; Index < 16; ++Index)
		{
			EXPECT_NEAR(Actual[Index], Expected[Index], Tolerance) << "matrix element " << Index;
		}
	}

	FMatrix MatrixOf(const aiMatrix4x4& M)
	{
		// assimp's matrices are row-major with the translation in the fourth column.
		return {M.a1, M.b1, M.c1, M.d1, M.a2, M.b2, M.c2, M.d2, M.a3, M.b3, M.c3, M.d3, M.a4, M.b4, M.c4, M.d4};
	}

	// q and -q are the same rotation.
	void ExpectRotationNear(const aiQuaternion& Actual, const std::array<double, 4>& Expected)
	{
		const double Dot = Actual.x * Expected[0] + Actual.y * Expected[1] + Actual.z * Expected[2] + Actual.w * Expected[3];
		EXPECT_NEAR(std::abs(Dot), 1.0, Tolerance) << "rotation " << Actual.x << " " << Actual.y << " " << Actual.z << " " << Actual.w;
	}

	class PoseGltfFiles : public ::testing::TestWithParam<std::tuple<FSkeletonCase, std::string>>
	{
	protected:
		std::string Write()
		{
			const auto& [Case, Extension] = GetParam();
			const std::string Folder = ScratchPath(Case.Name + Extension.substr(1));
			std::filesystem::create_directories(Folder);
			const std::string Path = Folder + "/" + Case.Name + Extension;
			std::string Error;
			EXPECT_TRUE(WritePoseGltf(Case.Pose, Path, Error)) << Error;
			return Path;
		}
	};
}

TEST_P(PoseGltfFiles, JsonHasEachBoneAsANodeWithItsParentLocalTransformAndSkinJoint)
{
	const FSkeletonCase& Case = std::get<0>(GetParam());
	const gltf_readback::FFile File = ReadGltf(Write());
	const nlohmann::json& Gltf = File.Json;

	EXPECT_EQ(Gltf["asset"]["version"], "2.0");
	const nlohmann::json& Nodes = Gltf["nodes"];
	const nlohmann::json& SceneRoots = Gltf["scenes"][Gltf["scene"].get<int>()]["nodes"];
	for (const FExpectedBone& Bone : Case.Expected)
	{
		SCOPED_TRACE(Bone.Name);
		const int Node = File.NodeNamed(Bone.Name);
		ASSERT_GE(Node, 0);
		const int Parent = File.Nodes[static_cast<std::size_t>(Node)].Parent;
		if (Bone.Parent.empty())
		{
			// The skeleton's root is one of the scene's roots, under no other node.
			EXPECT_EQ(Parent, -1);
			EXPECT_NE(std::find(SceneRoots.begin(), SceneRoots.end(), Node), SceneRoots.end());
		}
		else
		{
			ASSERT_GE(Parent, 0);
			EXPECT_EQ(File.Nodes[static_cast<std::size_t>(Parent)].Name, Bone.Parent);
		}
		// Written as translation and rotation, an identity one too, never as a matrix.
		EXPECT_TRUE(Nodes[Node].contains("translation") && Nodes[Node].contains("rotation")) << Nodes[Node].dump();
		EXPECT_FALSE(Nodes[Node].contains("matrix"));
		ExpectMatrixNear(File.Nodes[static_cast<std::size_t>(Node)].Local, MatrixOf(Bone.Translation, Bone.Rotation));
	}

	ASSERT_EQ(Gltf["skins"].size(), 1u);
	std::vector<std::string> Joints;
	for (const nlohmann::json& Joint : Gltf["skins"][0]["joints"])
	{
		Joints.push_back(Nodes[Joint.get<int>()]["name"]);
	}
	std::vector<std::string> BoneNames;
	for (const FExpectedBone& Bone : Case.Expected)
	{
		BoneNames.push_back(Bone.Name);
	}
	EXPECT_EQ(Joints, BoneNames);
	EXPECT_FALSE(Gltf.contains("animations"));

	// The skinned mesh's node is a root of the scene too: nothing above it may move a mesh that
	// its joints alone place.
	std::vector<int> MeshNodes;
	for (std::size_t Index = 0; Index < Nodes.size(); ++Index)
	{
		if (Nodes[Index].contains("mesh"))
		{
			MeshNodes.push_back(static_cast<int>(Index));
		}
	}
	ASSERT_EQ(MeshNodes.size(), 1u);
	EXPECT_EQ(File.Nodes[static_cast<std::size_t>(MeshNodes[0])].Parent, -1);
	EXPECT_EQ(Nodes[MeshNodes[0]]["skin"], 0);
	EXPECT_NE(std::find(SceneRoots.begin(), SceneRoots.end(), MeshNodes[0]), SceneRoots.end());
	EXPECT_EQ(std::count(BoneNames.begin(), BoneNames.end(), Nodes[MeshNodes[0]]["name"].get<std::string>()), 0);
}

// Vertex attributes and indices in views marked for them; the skin's matrices in a view marked for
// neither, as the views of data that is not drawn must be.
TEST_P(PoseGltfFiles, BufferViewsAreMarkedForWhatTheyHold)
{
	const gltf_readback::FFile File = ReadGltf(Write());
	const nlohmann::json& Gltf = File.Json;
	const auto TargetOf = [&](int Accessor) {
		const nlohmann::json& View = Gltf["bufferViews"][Gltf["accessors"][Accessor]["bufferView"].get<std::size_t>()];
		return View.value("target", 0);
	};
	const nlohmann::json& Primitive = Gltf["meshes"][0]["primitives"][0];
	for (const char* Attribute : {"POSITION", "JOINTS_0", "WEIGHTS_0"})
	{
		EXPECT_EQ(TargetOf(Primitive["attributes"][Attribute].get<int>()), 34962) << Attribute;
	}
	EXPECT_EQ(TargetOf(Primitive["indices"].get<int>()), 34963);
	EXPECT_EQ(TargetOf(Gltf["skins"][0]["inverseBindMatrices"].get<int>()), 0);
}

TEST_P(PoseGltfFiles, InverseBindMatricesUndoEachBonesRestPlacementExactlyRigid)
{
	const FSkeletonCase& Case = std::get<0>(GetParam());
	const std::string Path = Write();
	const gltf_readback::FFile File = ReadGltf(Path);

	const std::vector<float> Matrices = File.Floats(File.Json["skins"][0]["inverseBindMatrices"].get<int>());
	ASSERT_EQ(Matrices.size(), Case.Expected.size() * 16);
	// The bones' global placements, chained from the expected local transforms.
	std::map<std::string, FMatrix> Global;
	for (std::size_t Index = 0; Index < Case.Expected.size(); ++Index)
	{
		const FExpectedBone& Bone = Case.Expected[Index];
		SCOPED_TRACE(Bone.Name);
		const FMatrix Local = MatrixOf(Bone.Translation, Bone.Rotation);
		Global[Bone.Name] = Bone.Parent.empty() ? Local : Multiply(Global.at(Bone.Parent), Local);
		FMatrix Inverse{};
		std::copy(Matrices.begin() + Index * 16, Matrices.begin() + Index * 16 + 16, Inverse.begin());
		// glTF asks for an exact last row; a general inverse in floats misses it by a rounding.
		EXPECT_EQ(Inverse[3], 0.0);
		EXPECT_EQ(Inverse[7], 0.0);
		EXPECT_EQ(Inverse[11], 0.0);
		EXPECT_EQ(Inverse[15], 1.0);
		ExpectMatrixNear(Multiply(Inverse, Global[Bone.Name]), MatrixOf({0, 0, 0}, {0, 0, 0, 1}));
	}
}

TEST_P(PoseGltfFiles, AssimpReadsTheSameHierarchyAndTransformsBack)
{
	const FSkeletonCase& Case = std::get<0>(GetParam());
	const std::string Path = Write();

	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Path, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	for (const FExpectedBone& Bone : Case.Expected)
	{
		SCOPED_TRACE(Bone.Name);
		const aiNode* Node = Scene->mRootNode->FindNode(Bone.Name.c_str());
		ASSERT_NE(Node, nullptr);
		ASSERT_NE(Node->mParent, nullptr);
		if (!Bone.Parent.empty())
		{
			EXPECT_EQ(std::string(Node->mParent->mName.C_Str()), Bone.Parent);
		}
		ExpectMatrixNear(MatrixOf(Node->mTransformation), MatrixOf(Bone.Translation, Bone.Rotation));
	}
	ASSERT_EQ(Scene->mNumMeshes, 1u);
	EXPECT_EQ(Scene->mMeshes[0]->mNumBones, Case.Expected.size());
}

TEST_P(PoseGltfFiles, TheEditorsOwnImporterTakesItAsASkeleton)
{
	const FSkeletonCase& Case = std::get<0>(GetParam());
	FImportedSkeleton Imported;
	std::string Error;

	ASSERT_TRUE(ImportSkeleton(Write(), Imported, Error)) << Error;

	// Bone order may differ (the importer walks depth first); the names and parents may not.
	std::map<std::string, std::string> ParentByBone;
	for (const FImportedBone& Bone : Imported.Bones)
	{
		ParentByBone[Bone.Name] = Bone.ParentIndex < 0 ? std::string() : Imported.Bones[Bone.ParentIndex].Name;
	}
	std::map<std::string, std::string> Expected;
	for (const FExpectedBone& Bone : Case.Expected)
	{
		Expected[Bone.Name] = Bone.Parent;
	}
	EXPECT_EQ(ParentByBone, Expected);
}

INSTANTIATE_TEST_SUITE_P(Skeletons, PoseGltfFiles, ::testing::Combine(::testing::ValuesIn(SkeletonCases()), ::testing::Values(".gltf", ".glb")),
	[](const ::testing::TestParamInfo<PoseGltfFiles::ParamType>& Info) {
	return std::get<0>(Info.param).Name + "_" + std::get<1>(Info.param).substr(1);
});

namespace
{
	// Three frames of the chain turning to its right, 30 degrees a frame, stamped with a clock that
	// does not start at zero.
	class TakeTest : public ::testing::Test
	{
	protected:
		static constexpr double FirstSecond = 12.5;
		FPoseTake Take;

		void SetUp() override
		{
			Take.Rest = SkeletonCases()[1].Pose;
			for (int Frame = 0; Frame < 3; ++Frame)
			{
				const double Angle = Frame * M_PI / 6.0;
				const FPoseQuat Yaw{0, 0, std::sin(Angle / 2), std::cos(Angle / 2)};
				Take.FrameSeconds.push_back(FirstSecond + Frame / 30.0);
				Take.Frames.push_back({{{0, 0, 0}, {}}, {{0, 0, 100}, Yaw}, {{50 * std::cos(Angle), 50 * std::sin(Angle), 100}, Yaw}});
			}
		}

		static std::array<double, 4> ExpectedMidRotation(int Frame)
		{
			const double Angle = Frame * M_PI / 6.0;
			return {0, -std::sin(Angle / 2), 0, std::cos(Angle / 2)};
		}
	};
}

TEST_F(TakeTest, AnimationHasATranslationAndARotationChannelPerBoneKeyedAtTheFrameTimes)
{
	const std::string Path = ScratchPath("take.glb");
	std::string Error;
	ASSERT_TRUE(WriteTakeGltf(Take, Path, Error)) << Error;

	const nlohmann::json Gltf = ReadGltf(Path).Json;
	ASSERT_EQ(Gltf["animations"].size(), 1u);
	const nlohmann::json& Animation = Gltf["animations"][0];
	std::map<std::string, std::vector<std::string>> PathsByNode;
	for (const nlohmann::json& Channel : Animation["channels"])
	{
		const std::string Node = Gltf["nodes"][Channel["target"]["node"].get<int>()]["name"];
		PathsByNode[Node].push_back(Channel["target"]["path"]);
		const nlohmann::json& Sampler = Animation["samplers"][Channel["sampler"].get<int>()];
		const nlohmann::json& Times = Gltf["accessors"][Sampler["input"].get<int>()];
		EXPECT_EQ(Times["count"], 3);
		EXPECT_NEAR(Times["min"][0].get<double>(), 0.0, 1e-6);
		EXPECT_NEAR(Times["max"][0].get<double>(), 2.0 / 30.0, 1e-6);
		EXPECT_EQ(Gltf["accessors"][Sampler["output"].get<int>()]["count"], 3);
		EXPECT_EQ(Sampler["interpolation"], "LINEAR");
	}
	const std::vector<std::string> Both = {"translation", "rotation"};
	EXPECT_EQ(PathsByNode, (std::map<std::string, std::vector<std::string>>{{"root", Both}, {"mid", Both}, {"tip", Both}}));
	// Animated nodes carry their rest pose as translation and rotation, never as a matrix.
	for (const nlohmann::json& Node : Gltf["nodes"])
	{
		EXPECT_FALSE(Node.contains("matrix")) << Node.dump();
	}
}

TEST_F(TakeTest, AssimpReadsTheKeysAsLocalTransformsAtTheFrameTimes)
{
	const std::string Path = ScratchPath("take_keys.glb");
	std::string Error;
	ASSERT_TRUE(WriteTakeGltf(Take, Path, Error)) << Error;

	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Path, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	ASSERT_EQ(Scene->mNumAnimations, 1u);
	const aiAnimation& Animation = *Scene->mAnimations[0];
	ASSERT_EQ(Animation.mNumChannels, 3u);
	const double TicksPerSecond = Animation.mTicksPerSecond > 0 ? Animation.mTicksPerSecond : 1.0;
	std::map<std::string, const aiNodeAnim*> Channels;
	for (unsigned Index = 0; Index < Animation.mNumChannels; ++Index)
	{
		Channels[Animation.mChannels[Index]->mNodeName.C_Str()] = Animation.mChannels[Index];
	}
	ASSERT_EQ(Channels.count("mid"), 1u);
	ASSERT_EQ(Channels.count("tip"), 1u);
	const aiNodeAnim& Mid = *Channels["mid"];
	const aiNodeAnim& Tip = *Channels["tip"];
	ASSERT_EQ(Mid.mNumRotationKeys, 3u);
	ASSERT_EQ(Mid.mNumPositionKeys, 3u);
	ASSERT_EQ(Tip.mNumPositionKeys, 3u);
	for (int Frame = 0; Frame < 3; ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		EXPECT_NEAR(Mid.mRotationKeys[Frame].mTime / TicksPerSecond, Frame / 30.0, 1e-5);
		ExpectRotationNear(Mid.mRotationKeys[Frame].mValue, ExpectedMidRotation(Frame));
		EXPECT_NEAR(Mid.mPositionKeys[Frame].mValue.y, 1.0, Tolerance);
		// The tip turns with "mid": straight ahead of it, with no turn of its own.
		const aiVector3D TipOffset = Tip.mPositionKeys[Frame].mValue;
		EXPECT_NEAR(TipOffset.x, 0.0, Tolerance);
		EXPECT_NEAR(TipOffset.y, 0.0, Tolerance);
		EXPECT_NEAR(TipOffset.z, 0.5, Tolerance);
		ExpectRotationNear(Tip.mRotationKeys[Frame].mValue, {0, 0, 0, 1});
	}
	// The nodes keep the rest pose.
	const aiNode* MidNode = Scene->mRootNode->FindNode("mid");
	ASSERT_NE(MidNode, nullptr);
	ExpectMatrixNear(MatrixOf(MidNode->mTransformation), MatrixOf({0, 1, 0}, {0, -Half, 0, Half}));
}

TEST(PoseViewErrors, FilesThatCannotBeWrittenAreRefusedWithOneSentenceNamingTheFile)
{
	const double NaN = std::numeric_limits<double>::quiet_NaN();
	const FPosedSkeleton Chain = SkeletonCases()[1].Pose;
	const std::string Missing = ScratchPath("no_such_folder");
	const std::string Directory = ScratchPath("a_folder.glb");
	std::filesystem::create_directories(Directory);
	// A .gltf written before, whose buffer file's name is now taken by a folder: the new buffer
	// cannot be written, and the earlier .gltf stays as it was.
	const std::string Earlier = ScratchPath("earlier.gltf");
	{
		std::string Error;
		ASSERT_TRUE(WritePoseGltf(Chain, Earlier, Error)) << Error;
		std::filesystem::remove(ScratchPath("earlier.bin"));
		std::filesystem::create_directories(ScratchPath("earlier.bin"));
	}
	// A device behind a .glb name: written in place, and full.
	const std::string Full = ScratchPath("full.glb");
	std::filesystem::create_symlink("/dev/full", Full);
	FPosedSkeleton TooMany;
	TooMany.bHasRotations = false;
	for (int Bone = 0; Bone <= 65536; ++Bone)
	{
		TooMany.Bones.push_back({"b" + std::to_string(Bone), Bone - 1, {}});
	}

	FPoseTake Good;
	Good.Rest = Chain;
	Good.FrameSeconds = {0.0, 0.1};
	Good.Frames = {{{}, {}, {}}, {{}, {}, {}}};
	auto TakeWith = [&](auto Change) {
		FPoseTake Take = Good;
		Change(Take);
		return Take;
	};

	struct FCase
	{
		std::string Name;
		std::string Path;
		std::function<bool(const std::string&, std::string&)> Write;
		std::string Expected;
	};
	const auto Picture = [&](const FPosedSkeleton& Pose) {
		return [Pose](const std::string& Path, std::string& Error) {
			return WritePosePicture(Pose, Path, FPosePictureOptions{}, Error);
		};
	};
	const auto Gltf = [&](const FPosedSkeleton& Pose) {
		return [Pose](const std::string& Path, std::string& Error) {
			return WritePoseGltf(Pose, Path, Error);
		};
	};
	const auto TakeFile = [&](const FPoseTake& Take) {
		return [Take](const std::string& Path, std::string& Error) {
			return WriteTakeGltf(Take, Path, Error);
		};
	};

	const std::vector<FCase> Cases = {
		{"picture into a missing folder", Missing + "/pose.png", Picture(Chain),
			"cannot write the picture " + Missing + "/pose.png: the folder " + Missing + " does not exist"},
		{"picture over a folder", Directory, Picture(Chain), "cannot write the picture " + Directory + ": it is a folder"},
		{"picture of no bones", ScratchPath("none.png"), Picture(FPosedSkeleton{}), "cannot draw the picture " + ScratchPath("none.png") + ": the pose has no bones"},
		{"glTF into a missing folder", Missing + "/pose.gltf", Gltf(Chain),
			"cannot write the glTF file " + Missing + "/pose.gltf: the folder " + Missing + " does not exist"},
		{"glTF over a folder", Directory, Gltf(Chain), "cannot write the glTF file " + Directory + ": it is a folder"},
		{"glTF whose buffer file is a folder", Earlier, Gltf(SkeletonCases()[0].Pose),
			"cannot write the glTF file " + Earlier + ": its buffer " + ScratchPath("earlier.bin") + " was not written: it is a folder"},
		{"glTF onto a full disk", Full, Gltf(Chain), "cannot write the glTF file " + Full + ": writing it failed: the disk is full"},
		{"glTF of more bones than a skin holds", ScratchPath("many.glb"), Gltf(TooMany),
			"cannot write the glTF file " + ScratchPath("many.glb") + ": the skeleton has 65537 bones; a glTF skin holds at most 65536"},
		{"glTF of another format", ScratchPath("pose.obj"), Gltf(Chain), "cannot write the glTF file " + ScratchPath("pose.obj") + ": its name must end in .gltf or .glb"},
		{"glTF of no bones", ScratchPath("none.glb"), Gltf(FPosedSkeleton{}), "cannot write the glTF file " + ScratchPath("none.glb") + ": the pose has no bones"},
		{"take of no frames", ScratchPath("t1.glb"), TakeFile(TakeWith([](FPoseTake& Take) {
			 Take.Frames.clear(), Take.FrameSeconds.clear();
		 })),
			"cannot write the take " + ScratchPath("t1.glb") + ": the take has no frames"},
		{"take frame with a bone missing", ScratchPath("t2.glb"), TakeFile(TakeWith([](FPoseTake& Take) {
			 Take.Frames[1].pop_back();
		 })),
			"cannot write the take " + ScratchPath("t2.glb") + ": frame 2 has 2 bones, not the skeleton's 3"},
		{"take frames out of order", ScratchPath("t3.glb"), TakeFile(TakeWith([](FPoseTake& Take) {
			 Take.FrameSeconds = {0.1, 0.1};
		 })),
			"cannot write the take " + ScratchPath("t3.glb") + ": frame 2 does not come after the frame before it"},
		{"take frame with NaN", ScratchPath("t4.glb"), TakeFile(TakeWith([&](FPoseTake& Take) {
			 Take.Frames[1][2].translation.x = NaN;
		 })),
			"cannot write the take " + ScratchPath("t4.glb") + ": frame 2: bone \"tip\" has a position that is not a number"},
		{"take over a folder", Directory, TakeFile(Good), "cannot write the take " + Directory + ": it is a folder"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const bool bExisted = std::filesystem::exists(Case.Path);
		const bool bEarlierFile = bExisted && std::filesystem::is_regular_file(Case.Path);
		const std::string Before = bEarlierFile ? ReadText(Case.Path) : std::string();
		std::string Error;

		EXPECT_FALSE(Case.Write(Case.Path, Error));
		EXPECT_EQ(Error, Case.Expected);
		EXPECT_EQ(std::filesystem::exists(Case.Path), bExisted);
		if (bEarlierFile)
		{
			EXPECT_EQ(ReadText(Case.Path), Before);
		}
	}
}

// The Khronos validator finds neither an error nor a warning in a pose, a take (of several frames and
// of one, as tpose writes), in either form, or in the example rigs the repository ships.
TEST(PoseGltfValidator, KhronosValidatorFindsNoErrorOrWarningInAPoseATakeOrTheExampleRigs)
{
	KELVIMO_FIND_GLTF_VALIDATOR_OR_SKIP(Modules);
	FPoseTake Take;
	Take.Rest = SkeletonCases()[1].Pose;
	Take.FrameSeconds = {0.0, 0.5};
	Take.Frames = {{{{0, 0, 0}, {}}, {{0, 0, 100}, {0, 0, Half, Half}}, {{0, 50, 100}, {0, 0, Half, Half}}},
		{{{0, 0, 0}, {}}, {{0, 0, 100}, {}}, {{50, 0, 100}, {}}}};
	FPoseTake Still = Take;
	Still.FrameSeconds = {0.0};
	Still.Frames.resize(1);
	const std::string Folder = ScratchPath("validated");
	std::filesystem::create_directories(Folder);
	std::vector<std::string> Files;
	for (const std::string Extension : {".gltf", ".glb"})
	{
		std::string Error;
		Files.push_back(Folder + "/tree" + Extension);
		ASSERT_TRUE(WritePoseGltf(SkeletonCases()[2].Pose, Files.back(), Error)) << Error;
		Files.push_back(Folder + "/take" + Extension);
		ASSERT_TRUE(WriteTakeGltf(Take, Files.back(), Error)) << Error;
		Files.push_back(Folder + "/one_frame" + Extension);
		ASSERT_TRUE(WriteTakeGltf(Still, Files.back(), Error)) << Error;
	}
	for (const std::filesystem::directory_entry& Entry : std::filesystem::directory_iterator(std::string(KELVIMO_SOURCE_DIR) + "/Examples"))
	{
		if (Entry.path().extension() == ".gltf")
		{
			Files.push_back(Entry.path().string());
		}
	}

	for (const std::string& Path : Files)
	{
		gltf_validator::ExpectValid(Modules, Path);
	}
}
