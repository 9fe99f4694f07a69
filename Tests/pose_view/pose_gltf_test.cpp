// The glTF files of a posed skeleton and of a recorded take, read back as JSON and with assimp's
// importer: the hierarchy, each bone's local transform in glTF's frame, the skin, the animation.

#include "formats/pose_gltf.h"
#include "formats/pose_picture.h"
#include "formats/skeleton_import.h"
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

	std::vector<char> ReadBytes(const std::string& Path)
	{
		std::ifstream File(Path, std::ios::binary);
		return std::vector<char>(std::istreambuf_iterator<char>(File), std::istreambuf_iterator<char>());
	}

	// The JSON of a .gltf, or the JSON chunk of a .glb (after checking its header).
	nlohmann::json ReadGltfJson(const std::string& Path)
	{
		const std::vector<char> Bytes = ReadBytes(Path);
		if (Path.size() > 4 && Path.substr(Path.size() - 4) == ".glb")
		{
			EXPECT_GE(Bytes.size(), 20u);
			EXPECT_EQ(std::string(Bytes.data(), 4), "glTF");
			std::uint32_t Version = 0;
			std::uint32_t ChunkLength = 0;
			std::memcpy(&Version, Bytes.data() + 4, 4);
			std::memcpy(&ChunkLength, Bytes.data() + 12, 4);
			EXPECT_EQ(Version, 2u);
			EXPECT_EQ(std::string(Bytes.data() + 16, 4), "JSON");
			return nlohmann::json::parse(Bytes.begin() + 20, Bytes.begin() + 20 + ChunkLength);
		}
		return nlohmann::json::parse(Bytes.begin(), Bytes.end());
	}

	// The floats an accessor points at, from the .glb's binary chunk or the .gltf's buffer file.
	std::vector<float> ReadFloats(const std::string& Path, const nlohmann::json& Gltf, int Accessor)
	{
		const std::vector<char> Bytes = ReadBytes(Path);
		std::vector<char> Buffer;
		if (Path.substr(Path.size() - 4) == ".glb")
		{
			std::uint32_t JsonLength = 0;
			std::uint32_t BinaryLength = 0;
			std::memcpy(&JsonLength, Bytes.data() + 12, 4);
			const std::size_t Binary = 20 + JsonLength;
			std::memcpy(&BinaryLength, Bytes.data() + Binary, 4);
			EXPECT_EQ(std::string(Bytes.data() + Binary + 4, 3), "BIN");
			Buffer.assign(Bytes.begin() + Binary + 8, Bytes.begin() + Binary + 8 + BinaryLength);
		}
		else
		{
			Buffer = ReadBytes((std::filesystem::path(Path).parent_path() / Gltf["buffers"][0]["uri"].get<std::string>()).string());
		}
		const nlohmann::json& Info = Gltf["accessors"][Accessor];
		const nlohmann::json& View = Gltf["bufferViews"][Info["bufferView"].get<int>()];
		EXPECT_EQ(Info["componentType"], 5126);
		const std::map<std::string, int> Components = {{"SCALAR", 1}, {"VEC3", 3}, {"VEC4", 4}, {"MAT4", 16}};
		const std::size_t Count = Info["count"].get<std::size_t>() * Components.at(Info["type"].get<std::string>());
		const std::size_t Offset = View.value("byteOffset", 0) + Info.value("byteOffset", 0);
		EXPECT_LE(Offset + Count * 4, Buffer.size());
		std::vector<float> Floats(Count);
		std::memcpy(Floats.data(), Buffer.data() + Offset, Count * 4);
		return Floats;
	}

	using FMatrix = std::array<double, 16>;

	// Column-major, as glTF stores a node's matrix.
	FMatrix MatrixOf(const std::array<double, 3>& T, const std::array<double, 4>& Q)
	{
		const double X = Q[0], Y = Q[1], Z = Q[2], W = Q[3];
		return {1 - 2 * (Y * Y + Z * Z), 2 * (X * Y + Z * W), 2 * (X * Z - Y * W), 0, 2 * (X * Y - Z * W), 1 - 2 * (X * X + Z * Z), 2 * (Y * Z + X * W), 0,
			2 * (X * Z + Y * W), 2 * (Y * Z - X * W), 1 - 2 * (X * X + Y * Y), 0, T[0], T[1], T[2], 1};
	}

	FMatrix NodeMatrix(const nlohmann::json& Node)
	{
		if (Node.contains("matrix"))
		{
			FMatrix Matrix{};
			for (int Index = 0; Index < 16; ++Index)
			{
				Matrix[Index] = Node["matrix"][Index].get<double>();
			}
			return Matrix;
		}
		std::array<double, 3> T{0, 0, 0};
		std::array<double, 4> Q{0, 0, 0, 1};
		for (int Index = 0; Index < 3 && Node.contains("translation"); ++Index)
		{
			T[Index] = Node["translation"][Index].get<double>();
		}
		for (int Index = 0; Index < 4 && Node.contains("rotation"); ++Index)
		{
			Q[Index] = Node["rotation"][Index].get<double>();
		}
		EXPECT_FALSE(Node.contains("scale"));
		return MatrixOf(T, Q);
	}

	FMatrix Multiply(const FMatrix& A, const FMatrix& B)
	{
		FMatrix Result{};
		for (int Column = 0; Column < 4; ++Column)
		{
			for (int Row = 0; Row < 4; ++Row)
			{
				for (int K = 0; K < 4; ++K)
				{
					Result[Column * 4 + Row] += A[K * 4 + Row] * B[Column * 4 + K];
				}
			}
		}
		return Result;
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
	const nlohmann::json Gltf = ReadGltfJson(Write());

	EXPECT_EQ(Gltf["asset"]["version"], "2.0");
	const nlohmann::json& Nodes = Gltf["nodes"];
	std::map<std::string, int> IndexOf;
	std::map<int, int> ParentOf;
	for (int Index = 0; Index < static_cast<int>(Nodes.size()); ++Index)
	{
		IndexOf[Nodes[Index].value("name", "")] = Index;
		for (const nlohmann::json& Child : Nodes[Index].value("children", nlohmann::json::array()))
		{
			ParentOf[Child.get<int>()] = Index;
		}
	}
	for (const FExpectedBone& Bone : Case.Expected)
	{
		SCOPED_TRACE(Bone.Name);
		ASSERT_EQ(IndexOf.count(Bone.Name), 1u);
		const int Node = IndexOf[Bone.Name];
		if (Bone.Parent.empty())
		{
			// Under the file's root, beside the skinned mesh, not under another bone.
			ASSERT_EQ(ParentOf.count(Node), 1u);
			EXPECT_EQ(ParentOf.count(ParentOf[Node]), 0u);
		}
		else
		{
			EXPECT_EQ(Nodes[ParentOf[Node]]["name"], Bone.Parent);
		}
		ExpectMatrixNear(NodeMatrix(Nodes[Node]), MatrixOf(Bone.Translation, Bone.Rotation));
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
}

TEST_P(PoseGltfFiles, InverseBindMatricesUndoEachBonesRestPlacementExactlyRigid)
{
	const FSkeletonCase& Case = std::get<0>(GetParam());
	const std::string Path = Write();
	const nlohmann::json Gltf = ReadGltfJson(Path);

	const std::vector<float> Matrices = ReadFloats(Path, Gltf, Gltf["skins"][0]["inverseBindMatrices"].get<int>());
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

	const nlohmann::json Gltf = ReadGltfJson(Path);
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
		{"glTF over a folder", Directory, Gltf(Chain), "cannot write the glTF file " + Directory + ": the glTF exporter could not write it there"},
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
		{"take over a folder", Directory, TakeFile(Good), "cannot write the take " + Directory + ": the glTF exporter could not write it there"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		const bool bExisted = std::filesystem::exists(Case.Path);
		std::string Error;

		EXPECT_FALSE(Case.Write(Case.Path, Error));
		EXPECT_EQ(Error, Case.Expected);
		EXPECT_EQ(std::filesystem::exists(Case.Path), bExisted);
	}
}

namespace
{
	// The Khronos validator, where it has been fetched once (it then runs without the network):
	// GLTF_VALIDATOR_DIR, or tools/gltf-validator in the build folder.
	std::string FindValidatorModules()
	{
		const char* FromEnvironment = std::getenv("GLTF_VALIDATOR_DIR");
		const std::filesystem::path Folder = FromEnvironment != nullptr ? std::filesystem::path(FromEnvironment)
																		: std::filesystem::path(KELVIMO_BINARY_DIR) / "tools" / "gltf-validator";
		const std::filesystem::path Modules = Folder / "node_modules";
		return std::filesystem::exists(Modules / "gltf-validator" / "package.json") && std::system("command -v node > /dev/null 2>&1") == 0 ? Modules.string()
																																			: std::string();
	}
}

TEST(PoseGltfValidator, KhronosValidatorFindsNoErrorInAPoseATakeOrTheExampleRigs)
{
	const std::string Modules = FindValidatorModules();
	if (Modules.empty())
	{
		GTEST_SKIP() << "the Khronos glTF validator is not installed; fetch it once with: npm install --prefix " << KELVIMO_BINARY_DIR
					 << "/tools/gltf-validator gltf-validator@2.0.0-dev.3.10";
	}
	FPoseTake Take;
	Take.Rest = SkeletonCases()[1].Pose;
	Take.FrameSeconds = {0.0, 0.5};
	Take.Frames = {{{{0, 0, 0}, {}}, {{0, 0, 100}, {0, 0, Half, Half}}, {{0, 50, 100}, {0, 0, Half, Half}}},
		{{{0, 0, 0}, {}}, {{0, 0, 100}, {}}, {{50, 0, 100}, {}}}};
	const std::string Folder = ScratchPath("validated");
	std::filesystem::create_directories(Folder);
	std::string Error;
	ASSERT_TRUE(WritePoseGltf(SkeletonCases()[2].Pose, Folder + "/tree.gltf", Error)) << Error;
	ASSERT_TRUE(WriteTakeGltf(Take, Folder + "/take.glb", Error)) << Error;
	// A take of one frame, as tpose writes a T-pose.
	FPoseTake Still = Take;
	Still.FrameSeconds = {0.0};
	Still.Frames.resize(1);
	ASSERT_TRUE(WriteTakeGltf(Still, Folder + "/one_frame.glb", Error)) << Error;

	const std::string Examples = std::string(KELVIMO_SOURCE_DIR) + "/Examples/";
	for (const std::string& Path : {Folder + "/tree.gltf", Folder + "/take.glb", Folder + "/one_frame.glb", Examples + "ue5_mannequin.gltf", Examples + "mixamo_character.gltf"})
	{
		SCOPED_TRACE(Path);
		const std::string Report = Folder + "/" + std::filesystem::path(Path).filename().string() + ".report";
		// Bounded: the validator is stopped after a minute.
		const std::string Command = "NODE_PATH='" + Modules + "' timeout 60 node '" + std::string(KELVIMO_SOURCE_DIR) + "/Tests/pose_view/validate_gltf.js' '" + Path + "' > '" + Report + "' 2>&1";
		const int Status = std::system(Command.c_str());
		const std::vector<char> Output = ReadBytes(Report);
		EXPECT_EQ(Status, 0) << std::string(Output.begin(), Output.end());
		EXPECT_NE(std::string(Output.begin(), Output.end()).find("\"numErrors\": 0"), std::string::npos) << std::string(Output.begin(), Output.end());
	}
}
