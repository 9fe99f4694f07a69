// A take written as BVH and read back: a tool that opens the file puts every bone where the take
// had it and turns it as the take turned it from its rest pose, whatever the rig's rest rotations;
// frames are at a fixed time, a left-out frame holds the one before, and Euler angles run on
// without jumps.

#include "bvh_test_files.h"
#include "formats/bvh_reader.h"
#include "formats/pose_gltf.h"
#include "formats/take_bvh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

using namespace HeadlessEditor;
using namespace bvh_tests;

namespace
{
	constexpr double Pi = 3.14159265358979323846;

	FPoseQuat AboutAxis(FPoseVector Axis, double Degrees)
	{
		Axis = Axis * (1.0 / kelvimo_math::length(Axis));
		const double Half = Degrees * Pi / 360.0;
		return FPoseQuat{Axis.x * std::sin(Half), Axis.y * std::sin(Half), Axis.z * std::sin(Half), std::cos(Half)};
	}

	// The engine's frame (X forward, Y right, Z up) to BVH's (Y up, facing +Z, left at +X): the
	// test's own statement of it, checked by what it does to directions.
	FPoseVector ToBvh(const FPoseVector& V)
	{
		return FPoseVector{-V.y, V.z, V.x};
	}

	std::string ScratchPath(const std::string& Name)
	{
		static const std::string Folder = [] {
			std::string Pattern = (std::filesystem::temp_directory_path() / "kelvimo-take-bvh-XXXXXX").string();
			return std::string(mkdtemp(Pattern.data()));
		}();
		return Folder + "/" + Name;
	}

	// A rig whose bones are all turned at rest (glTF rigs are, along their bones): a root at the
	// origin, the pelvis under it, the spine and an arm whose name has a blank.
	struct FRig
	{
		FPosedSkeleton Rest;
		std::vector<FPoseQuat> RestTurn;

		FRig()
		{
			const auto Add = [this](const char* Name, int Parent, FPoseVector Place, FPoseQuat Turn) {
				Rest.Bones.push_back({Name, Parent, FRigidTransform{Place, Turn}});
				RestTurn.push_back(Turn);
			};
			Add("root", -1, {0, 0, 0}, FPoseQuat{});
			Add("pelvis", 0, {0, 0, 96}, AboutAxis({1, 0, 0}, 90));
			Add("spine", 1, {0, 0, 120}, AboutAxis({0.3, 1, 0.2}, 40));
			Add("arm l", 2, {0, -20, 140}, AboutAxis({1, 0, 0}, -45));
		}

		// The take's transforms for per-bone turns from the rest pose (component space) and a pelvis
		// moved by Walk: each bone stays where its parent's turn carries it.
		std::vector<FRigidTransform> Posed(const std::vector<FPoseQuat>& Turns, const FPoseVector& Walk) const
		{
			std::vector<FRigidTransform> Out(Rest.Bones.size());
			for (std::size_t Bone = 0; Bone < Rest.Bones.size(); ++Bone)
			{
				const int Parent = Rest.Bones[Bone].ParentIndex;
				FPoseVector Place = Rest.Bones[Bone].Transform.translation;
				if (Parent >= 0)
				{
					const std::size_t Above = static_cast<std::size_t>(Parent);
					Place = Out[Above].translation + kelvimo_math::rotate(Turns[Above], Place - Rest.Bones[Above].Transform.translation);
				}
				if (Rest.Bones[Bone].Name == "pelvis")
				{
					Place = Place + Walk;
				}
				Out[Bone] = FRigidTransform{Place, kelvimo_math::normalized_or_identity(Turns[Bone] * RestTurn[Bone])};
			}
			return Out;
		}
	};
}

TEST(TakeBvh, ReadBackEveryBoneStandsAndTurnsAsInTheTake)
{
	const FRig Rig;
	FPoseTake Take;
	Take.Rest = Rig.Rest;
	std::vector<std::vector<FPoseQuat>> Turns;
	for (int Frame = 0; Frame < 12; ++Frame)
	{
		const double T = Frame;
		// The spine turns through a half turn and on (its Euler angles cross 180 degrees); the arm
		// goes through a quarter turn about Y, where ZYX angles lose one axis.
		Turns.push_back({AboutAxis({0, 0, 1}, 5 * T), AboutAxis({1, 0.5, 0}, 3 * T), AboutAxis({0, 0, 1}, 150 + 10 * T), AboutAxis({0, 1, 0}, 80 + 2 * T) * AboutAxis({1, 0, 0}, T)});
		Take.FrameSeconds.push_back(Frame / 30.0);
		Take.Frames.push_back(Rig.Posed(Turns.back(), FPoseVector{2 * T, -T, 0.5 * T}));
	}
	const std::string Path = ScratchPath("walk.bvh");
	std::string Error;
	ASSERT_TRUE(WriteTakeBvh(Take, 1.0 / 30.0, Path, Error)) << Error;

	FBvhClip Clip;
	ASSERT_TRUE(ReadBvhFile(Path, Clip, Error)) << Error;
	ASSERT_EQ(Clip.Joints.size(), 4u);
	EXPECT_EQ(Clip.Joints[3].Name, "arm_l");
	EXPECT_EQ(Clip.FrameCount, 12u);
	EXPECT_NEAR(Clip.FrameSeconds, 1.0 / 30.0, 1e-9);
	// Positions on the root, and on the pelvis, which moves in its parent.
	EXPECT_EQ(Clip.Joints[0].Channels.size(), 6u);
	EXPECT_EQ(Clip.Joints[1].Channels.size(), 6u);
	EXPECT_EQ(Clip.Joints[2].Channels, (std::vector<EBvhChannel>{EBvhChannel::Zrotation, EBvhChannel::Yrotation, EBvhChannel::Xrotation}));
	EXPECT_TRUE(Clip.Joints[3].bHasEndSite);

	const std::vector<FPoseVector> Directions = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
	for (std::size_t Frame = 0; Frame < Clip.FrameCount; ++Frame)
	{
		const std::vector<FRigidTransform> World = WorldPose(Clip, Frame);
		for (std::size_t Bone = 0; Bone < 4; ++Bone)
		{
			SCOPED_TRACE("frame " + std::to_string(Frame) + ", " + Rig.Rest.Bones[Bone].Name);
			const FPoseVector Expected = ToBvh(Take.Frames[Frame][Bone].translation);
			EXPECT_LT(kelvimo_math::length(World[Bone].translation - Expected), 1e-4);
			for (const FPoseVector& Direction : Directions)
			{
				const FPoseVector Turned = kelvimo_math::rotate(World[Bone].rotation, ToBvh(Direction));
				EXPECT_LT(kelvimo_math::length(Turned - ToBvh(kelvimo_math::rotate(Turns[Frame][Bone], Direction))), 1e-6);
			}
		}
		// The spine turns 10 degrees a frame, on past a half turn: its angles move as little. (The arm
		// passes where ZYX angles lose an axis, and there Z and X may swing together.)
		for (std::size_t Value = Clip.Joints[2].FirstValue; Frame > 0 && Value < Clip.Joints[2].FirstValue + 3; ++Value)
		{
			EXPECT_LT(std::fabs(Clip.GetFrame(Frame)[Value] - Clip.GetFrame(Frame - 1)[Value]), 25.0) << "angle " << Value << " jumps at frame " << Frame;
		}
	}
}

TEST(TakeBvh, FramesAreAtTheFrameTimeAndALeftOutFrameHoldsTheOneBefore)
{
	const FRig Rig;
	FPoseTake Take;
	Take.Rest = Rig.Rest;
	const std::vector<FPoseQuat> Still(4);
	for (const int Frame : {0, 1, 3, 4})
	{
		std::vector<FPoseQuat> Turns = Still;
		Turns[2] = AboutAxis({0, 0, 1}, 10.0 * Frame);
		Take.FrameSeconds.push_back(1.0 + Frame * 0.04);
		Take.Frames.push_back(Rig.Posed(Turns, FPoseVector{}));
	}
	const std::string Path = ScratchPath("gap.bvh");
	std::string Error;
	ASSERT_TRUE(WriteTakeBvh(Take, 0.04, Path, Error)) << Error;
	FBvhClip Clip;
	ASSERT_TRUE(ReadBvhFile(Path, Clip, Error)) << Error;
	ASSERT_EQ(Clip.FrameCount, 5u);
	EXPECT_NEAR(Clip.FrameSeconds, 0.04, 1e-12);
	// A still pelvis has no position channels; the spine's angles follow it.
	EXPECT_EQ(Clip.Joints[1].Channels.size(), 3u);
	const int Spine = FindJoint(Clip, "spine");
	const std::vector<double> SpineTurn = {0, 10, 10, 30, 40};
	for (std::size_t Frame = 0; Frame < 5; ++Frame)
	{
		EXPECT_NEAR(DegreesBetween(WorldPose(Clip, Frame)[static_cast<std::size_t>(Spine)].rotation, FPoseQuat{}), SpineTurn[Frame], 1e-4) << "frame " << Frame;
	}
}

TEST(TakeBvh, WhatCannotBeWrittenIsSaidNamingTheFile)
{
	const FRig Rig;
	FPoseTake Empty;
	Empty.Rest = Rig.Rest;
	FPoseTake TwoRoots = Empty;
	TwoRoots.Rest.Bones[3].ParentIndex = -1;
	TwoRoots.FrameSeconds = {0.0};
	TwoRoots.Frames = {Rig.Posed(std::vector<FPoseQuat>(4), FPoseVector{})};
	FPoseTake Fine = TwoRoots;
	Fine.Rest = Rig.Rest;
	struct FRow
	{
		const char* Name;
		const FPoseTake& Take;
		std::string Path;
		std::string Says;
	};
	const std::vector<FRow> Rows = {
		{"no frames", Empty, ScratchPath("empty.bvh"), "the take holds no frames"},
		{"two roots", TwoRoots, ScratchPath("two.bvh"), "bone \"arm l\" is a second root; a skeleton has one"},
		{"a folder that is not there", Fine, ScratchPath("absent/take.bvh"), "the folder " + ScratchPath("absent") + " does not exist"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		std::string Error;
		EXPECT_FALSE(WriteTakeBvh(Row.Take, 1.0 / 30.0, Row.Path, Error));
		EXPECT_EQ(Error, "cannot write the take " + Row.Path + ": " + Row.Says);
		EXPECT_FALSE(std::filesystem::exists(Row.Path));
	}
}
