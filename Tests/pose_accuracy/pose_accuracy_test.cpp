// Copyright kelvimo. All Rights Reserved.

// A capture streamed into the plug-in poses a skeleton as the capture itself moves: CMU 01_01 is sent
// as `stream play` sends it to a real Kelvimo source, and the pose node drives the CMU skeleton read
// from the same file by the headless editor's import. The expected pose comes from this test's own
// reading of the BVH text and its own forward kinematics, not from assimp or the plug-in's cores.

#include "Animation/Skeleton.h"
#include "AnimationRuntime.h"
#include "LiveLinkClient.h"
#include "ReferenceSkeleton.h"
#include "bounded_wait.h"
#include "bvh_reference.h"
#include "editor/skeleton_builder.h"
#include "formats/motion_clip.h"
#include "formats/skeleton_import.h"
#include "kelvimo_bones.h"
#include "kelvimo_pose_node.h"
#include "kelvimo_source.h"
#include "live/vmc_sender.h"
#include "standin/anim_evaluation.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace
{
	using namespace kelvimo_bvh_reference;

	const char* const CmuCapture = "/usr/share/assimp/models/BVH/01_01.bvh";

	// CMU's joint for each of the 24 joints, in joint order.
	const char* const CmuMap[kelvimo_bones::joint_count] = {"Hips", "LeftUpLeg", "RightUpLeg", "LowerBack", "LeftLeg", "RightLeg", "Spine",
		"LeftFoot", "RightFoot", "Spine1", "LeftToeBase", "RightToeBase", "Neck", "LeftShoulder", "RightShoulder", "Head", "LeftArm", "RightArm",
		"LeftForeArm", "RightForeArm", "LeftHand", "RightHand", "LeftFingerBase", "RightFingerBase"};

	// The example mannequin's bone for each joint, as Examples/mannequin_bone_map.json has it.
	const char* const MannequinMap[kelvimo_bones::joint_count] = {"pelvis", "thigh_l", "thigh_r", "spine_01", "calf_l", "calf_r", "spine_02",
		"foot_l", "foot_r", "spine_03", "ball_l", "ball_r", "neck_01", "clavicle_l", "clavicle_r", "head", "upperarm_l", "upperarm_r",
		"lowerarm_l", "lowerarm_r", "hand_l", "hand_r", "middle_01_l", "middle_01_r"};

	std::string Text(const FString& Value)
	{
		std::string Out;
		for (int32 Index = 0; Index < Value.Len(); ++Index)
		{
			Out.push_back(static_cast<char>((*Value)[Index]));
		}
		return Out;
	}

	bool IsFinite(const FTransform& Transform)
	{
		const FQuat Q = Transform.GetRotation();
		const FVector T = Transform.GetTranslation();
		const FVector S = Transform.GetScale3D();
		for (const double Value : {Q.X, Q.Y, Q.Z, Q.W, T.X, T.Y, T.Z, S.X, S.Y, S.Z})
		{
			if (!std::isfinite(Value))
			{
				return false;
			}
		}
		return true;
	}

	// A skeleton imported as the headless editor imports it, a pose node mapped onto it, and a real
	// Kelvimo source made current and fed by `stream play`'s sender.
	class PoseAccuracy : public ::testing::Test
	{
	protected:
		void Build(const std::string& ModelPath, const char* const (&Map)[kelvimo_bones::joint_count])
		{
			HeadlessEditor::FImportedSkeleton Imported;
			std::string Error;
			ASSERT_TRUE(HeadlessEditor::ImportSkeleton(ModelPath, Imported, Error)) << Error;
			Skeleton = HeadlessEditor::MakeSkeleton(ModelPath, Imported);
			Skeleton->AddToRoot();
			for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
			{
				Node.bone_map[Joint].BoneName = FName(Map[Joint]);
				ASSERT_NE(Bone(Map[Joint]), INDEX_NONE) << Map[Joint];
			}
			Node.InitBoneMap();

			Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(0));
			Client.AddSource(Source);
			ASSERT_TRUE(Source->IsSourceStillValid());
			FKelvimoSource::SetInstance(Source);
			ASSERT_TRUE(Sender.Open(Source->get_port(), Error)) << Error;
		}

		virtual void TearDown() override
		{
			FKelvimoSource::SetInstance(nullptr);
			Client.RemoveAllSources();
			if (Skeleton != nullptr)
			{
				Skeleton->RemoveFromRoot();
			}
		}

		// Sends one frame of the clip and ticks the client once the source has it.
		void Stream(const HeadlessEditor::FMotionClip& Clip, int Frame)
		{
			const uint64 Before = Source->get_frame_count();
			std::string Error;
			ASSERT_TRUE(Sender.SendFrame(Clip.GetFrame(Frame), Frame / Clip.GetFrameRate(), Error)) << Error;
			ASSERT_TRUE(kelvimo_tests::WaitUntil([&] {
				return Source->get_frame_count() > Before;
			})) << "frame "
				<< Frame << " never arrived";
			Client.ForceTick();
		}

		int32 Bone(const char* Name) const
		{
			return Skeleton->GetReferenceSkeleton().FindBoneIndex(FName(Name));
		}

		USkeleton* Skeleton = nullptr;
		FKelvimoPoseNode Node;
		FLiveLinkClient Client;
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source;
		HeadlessEditor::FVmcSender Sender;
	};

	TEST_F(PoseAccuracy, TheCmuSkeletonTakesEachJointsRotationAndTheRootsPlaceFromTheCapture)
	{
		if (!std::filesystem::exists(CmuCapture))
		{
			GTEST_SKIP() << "assimp-testmodels is not installed (" << CmuCapture << ")";
		}
		FBvh Bvh;
		std::string Error;
		ASSERT_TRUE(Bvh.Parse(CmuCapture, Error)) << Error;
		HeadlessEditor::FMotionClip Clip;
		// The skeleton is the file's own, so its reference pose is the rest pose the rotations are
		// sent from.
		HeadlessEditor::FMotionClipOptions Options;
		Options.bKeepRestPose = true;
		ASSERT_TRUE(Clip.Load(CmuCapture, Options, Error)) << Error;
		ASSERT_EQ(Clip.GetFrameCount(), static_cast<int>(Bvh.Frames.size()));
		Build(CmuCapture, CmuMap);
		ASSERT_FALSE(HasFatalFailure());

		// A BVH has no rest rotations, and the import's change of frame keeps none; were there any,
		// the node would put each joint's rotation on top of its bone's.
		const FReferenceSkeleton& Reference = Skeleton->GetReferenceSkeleton();
		FQuat RestRotation[kelvimo_bones::joint_count];
		for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
		{
			RestRotation[Joint] = FAnimationRuntime::GetComponentSpaceTransformRefPose(Reference, Bone(CmuMap[Joint])).GetRotation();
			EXPECT_LT(DegreesBetween(RestRotation[Joint], FQuat::Identity), 1e-9) << CmuMap[Joint];
		}

		std::vector<bool> bMapped(Bvh.Joints.size(), false);
		for (const char* Name : CmuMap)
		{
			bMapped[static_cast<std::size_t>(Bvh.Find(Name))] = true;
		}

		standin::FSkeletalControlEvaluator Evaluator(Node, *Skeleton);
		int Checked = 0;
		int PlacesChecked = 0;
		for (int Frame = 0; Frame < Clip.GetFrameCount(); Frame += 100)
		{
			Stream(Clip, Frame);
			ASSERT_FALSE(HasFatalFailure());
			const standin::FAnimEvaluation Result = Evaluator.Evaluate();
			ASSERT_EQ(Result.ComponentSpace.Num(), Reference.GetNum());
			const FBvh::FPose Pose = Bvh.Pose(Frame);
			SCOPED_TRACE("frame " + std::to_string(Frame));

			const FVector Pelvis = Result.ComponentSpace[Bone("Hips")].GetTranslation();
			const FVector Root = ToEngine(Pose.Position[0].data());
			EXPECT_LT((Pelvis - Root).Size(), 0.1) << Text(Pelvis.ToString()) << " against " << Text(Root.ToString());
			for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
			{
				SCOPED_TRACE(CmuMap[Joint]);
				const std::size_t Index = static_cast<std::size_t>(Bvh.Find(CmuMap[Joint]));
				const FQuat Expected = ToEngine(Pose.Global[Index]) * RestRotation[Joint];
				EXPECT_LT(DegreesBetween(Result.ComponentSpace[Bone(CmuMap[Joint])].GetRotation(), Expected), 0.1);

				// The skeleton's offsets must be in the engine's frame too for the joints to stand where the
				// capture has them. A joint no bone map names follows its parent unturned, so only joints
				// below none that turns on its own can be placed exactly.
				bool bPlaceable = true;
				for (int Above = Bvh.Joints[Index].Parent; Above >= 0; Above = Bvh.Joints[static_cast<std::size_t>(Above)].Parent)
				{
					bPlaceable = bPlaceable && (bMapped[static_cast<std::size_t>(Above)] || !Pose.bTurned[static_cast<std::size_t>(Above)]);
				}
				if (bPlaceable)
				{
					const FVector Place = Result.ComponentSpace[Bone(CmuMap[Joint])].GetTranslation();
					EXPECT_LT((Place - ToEngine(Pose.Position[Index].data())).Size(), 0.1) << Text(Place.ToString());
					++PlacesChecked;
				}
			}
			++Checked;
		}
		// The legs and the spine up to the neck at least, in every frame.
		EXPECT_GE(PlacesChecked, Checked * 10);
		// Every hundredth frame of the capture was compared, the first included.
		EXPECT_EQ(Checked, (Clip.GetFrameCount() + 99) / 100);
	}

	TEST_F(PoseAccuracy, TheMannequinStreamedFromAClipKeepsEveryBonesLength)
	{
		HeadlessEditor::FMotionClip Clip;
		std::string Error;
		ASSERT_TRUE(Clip.Load(KELVIMO_SOURCE_DIR "/Examples/clips/cmu_01_01_jump.bvh", HeadlessEditor::FMotionClipOptions(), Error)) << Error;
		Build(KELVIMO_SOURCE_DIR "/Examples/mannequin.gltf", MannequinMap);
		ASSERT_FALSE(HasFatalFailure());

		const FReferenceSkeleton& Reference = Skeleton->GetReferenceSkeleton();
		standin::FSkeletalControlEvaluator Evaluator(Node, *Skeleton);
		for (int Frame = 0; Frame < Clip.GetFrameCount(); Frame += 10)
		{
			Stream(Clip, Frame);
			ASSERT_FALSE(HasFatalFailure());
			const standin::FAnimEvaluation Result = Evaluator.Evaluate();
			ASSERT_EQ(Result.ComponentSpace.Num(), Reference.GetNum());
			SCOPED_TRACE("frame " + std::to_string(Frame));
			for (int32 Index = 0; Index < Reference.GetNum(); ++Index)
			{
				SCOPED_TRACE(Text(Reference.GetBoneName(Index).ToString()));
				EXPECT_TRUE(IsFinite(Result.ComponentSpace[Index]));
				const int32 Parent = Reference.GetParentIndex(Index);
				// The pelvis alone moves away from its parent: it stands where the performer stands.
				if (Parent == INDEX_NONE || Index == Bone("pelvis"))
				{
					continue;
				}
				const double Rest = Reference.GetRefBonePose()[Index].GetTranslation().Size();
				const double Posed = (Result.ComponentSpace[Index].GetTranslation() - Result.ComponentSpace[Parent].GetTranslation()).Size();
				EXPECT_NEAR(Posed, Rest, 1e-6 * Rest);
			}
			if (Frame == 0)
			{
				// The clip starts crouched for the jump, knees apart: neither thigh leans across under
				// the body (the mannequin's left is -Y), whatever the capture's rest pose was.
				const auto Thigh = [&](const char* Upper, const char* Lower) {
					return (Result.ComponentSpace[Bone(Lower)].GetTranslation() - Result.ComponentSpace[Bone(Upper)].GetTranslation()).GetSafeNormal();
				};
				const double Across = std::sin(5.0 * PI / 180.0);
				EXPECT_LT(Thigh("thigh_l", "calf_l").Y, Across);
				EXPECT_GT(Thigh("thigh_r", "calf_r").Y, -Across);
				EXPECT_LT(Result.ComponentSpace[Bone("foot_l")].GetTranslation().Y, Result.ComponentSpace[Bone("foot_r")].GetTranslation().Y);
			}
		}
	}
}
