// Skeletons the headless editor makes from model files, as its compile and pose actions make them:
// every bone's parent-relative reference transform, as the file has it, brought into the engine's
// frame, for each kind of example file.

#include "Animation/Skeleton.h"
#include "AnimationRuntime.h"
#include "ReferenceSkeleton.h"
#include "editor/skeleton_builder.h"
#include "formats/skeleton_import.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

TEST(SkeletonImport, ImportedModelCarriesEachBonesTransformInTheEnginesFrame)
{
	// The example mannequin with some bones turned and scaled, so every part of a transform shows.
	std::ifstream In(std::string(KELVIMO_SOURCE_DIR) + "/Examples/mannequin.gltf");
	nlohmann::json Gltf = nlohmann::json::parse(In);
	const double Half = std::sqrt(0.5);
	for (nlohmann::json& Node : Gltf["nodes"])
	{
		if (Node["name"] == "spine_01")
		{
			Node["rotation"] = {0.0, 0.0, Half, Half};
		}
		else if (Node["name"] == "upperarm_l")
		{
			Node["rotation"] = {Half, 0.0, 0.0, Half};
			Node["scale"] = {1.5, 1.5, 1.5};
		}
		else if (Node["name"] == "pelvis")
		{
			Node["scale"] = {0.5, 0.5, 0.5};
		}
	}
	const std::filesystem::path Dir = std::filesystem::temp_directory_path() / ("skeleton_import_" + std::to_string(getpid()));
	std::filesystem::create_directories(Dir);
	const std::string Path = (Dir / "turned.gltf").string();
	std::ofstream(Path) << Gltf.dump();

	HeadlessEditor::FImportedSkeleton Imported;
	std::string Error;
	ASSERT_TRUE(HeadlessEditor::ImportSkeleton(Path, Imported, Error)) << Error;
	USkeleton* Skeleton = HeadlessEditor::MakeSkeleton(Path, Imported);
	std::filesystem::remove_all(Dir);

	const FReferenceSkeleton& Reference = Skeleton->GetReferenceSkeleton();
	ASSERT_EQ(Reference.GetNum(), 25);
	int32 Checked = 0;
	for (const nlohmann::json& Node : Gltf["nodes"])
	{
		const std::string Name = Node["name"];
		const int32 Bone = Reference.FindBoneIndex(FName(Name.c_str()));
		if (Name == "mannequin_mesh")
		{
			EXPECT_EQ(Bone, INDEX_NONE);
			continue;
		}
		SCOPED_TRACE(Name);
		ASSERT_NE(Bone, INDEX_NONE);
		auto Value = [&](const char* Key, int Index, double Default) {
			return Node.contains(Key) ? Node[Key][Index].get<double>() : Default;
		};
		// glTF is Y up, facing +Z, its left at +X, in metres: the engine's (z, -x, y) * 100, a turn
		// about the axis that maps so (the map mirrors, so the axis flips: (-z, x, -y)), scales permuted.
		const FTransform Expected(FQuat(-Value("rotation", 2, 0), Value("rotation", 0, 0), -Value("rotation", 1, 0), Value("rotation", 3, 1)),
			FVector(Value("translation", 2, 0), -Value("translation", 0, 0), Value("translation", 1, 0)) * 100.0,
			FVector(Value("scale", 2, 1), Value("scale", 0, 1), Value("scale", 1, 1)));
		EXPECT_TRUE(Reference.GetRefBonePose()[Bone].Equals(Expected, 1e-5));
		++Checked;
	}
	EXPECT_EQ(Checked, 25);

	// The upper arm in component space: under the scaled pelvis and the turned spine chain.
	const int32 UpperArm = Reference.FindBoneIndex(TEXT("upperarm_l"));
	FTransform Composed = Reference.GetRefBonePose()[UpperArm];
	for (int32 Parent = Reference.GetParentIndex(UpperArm); Parent != INDEX_NONE; Parent = Reference.GetParentIndex(Parent))
	{
		Composed = Composed * Reference.GetRefBonePose()[Parent];
	}
	EXPECT_TRUE(FAnimationRuntime::GetComponentSpaceTransformRefPose(Reference, UpperArm).Equals(Composed, 1e-9));
	EXPECT_NEAR(Composed.GetScale3D().X, 0.75, 1e-6);
}

TEST(SkeletonImport, EachExampleFileImportsAsTheEngineMannequin)
{
	// glTF (metres) and BVH (centimetres) are both Y up, facing +Z, the left at +X; in the engine the
	// mannequin faces +X with its left on -Y and stands up along Z, in centimetres, turned nowhere.
	struct row
	{
		const char* bone;
		FVector place;
	};
	const row Rows[] = {
		{"pelvis", FVector(0, 0, 96)},
		{"head", FVector(0, 0, 160)},
		{"hand_l", FVector(0, -72, 146)},
		{"hand_r", FVector(0, 72, 146)},
		{"foot_l", FVector(0, -9, 6)},
		{"ball_r", FVector(14, 9, 0)},
	};
	for (const char* File : {"mannequin.gltf", "mannequin.bvh"})
	{
		SCOPED_TRACE(File);
		const std::string Path = std::string(KELVIMO_SOURCE_DIR) + "/Examples/" + File;
		HeadlessEditor::FImportedSkeleton Imported;
		std::string Error;
		ASSERT_TRUE(HeadlessEditor::ImportSkeleton(Path, Imported, Error)) << Error;
		const FReferenceSkeleton& Reference = HeadlessEditor::MakeSkeleton(Path, Imported)->GetReferenceSkeleton();
		for (const row& Row : Rows)
		{
			SCOPED_TRACE(Row.bone);
			const int32 Bone = Reference.FindBoneIndex(FName(Row.bone));
			ASSERT_NE(Bone, INDEX_NONE);
			const FTransform Placed = FAnimationRuntime::GetComponentSpaceTransformRefPose(Reference, Bone);
			EXPECT_TRUE(Placed.GetTranslation().Equals(Row.place, 1e-4));
			EXPECT_TRUE(Placed.GetRotation().Equals(FQuat::Identity, 1e-9));
			EXPECT_TRUE(Placed.GetScale3D().Equals(FVector(1, 1, 1), 1e-9));
		}
	}
}
