// Copyright kelvimo. All Rights Reserved.

// One capture streamed into the plug-in drives characters shaped as users' are, and every mapped
// segment of each points where the performer's does: our T-posed mannequin, one like the UE5
// mannequin (A-pose, bone-aligned axes, facing +Y, fed the T-pose `tpose` straightens it to, written
// as the glTF `tpose` writes and read back) and one like a Mixamo character (T-pose, `mixamorig:`
// names, Y along its bones). The performer's segments come from this test's own reading of the BVH
// text and its own forward kinematics, turned into the engine's frame; the characters' from the pose
// the node makes, turned back by the way each faces.

#include "Animation/Skeleton.h"
#include "AnimationRuntime.h"
#include "LiveLinkClient.h"
#include "ReferenceSkeleton.h"
#include "bounded_wait.h"
#include "bvh_reference.h"
#include "kelvimo_bones.h"
#include "kelvimo_facing.h"
#include "kelvimo_joints.h"
#include "kelvimo_pose_node.h"
#include "kelvimo_source.h"
#include "formats/motion_clip.h"
#include "formats/pose_gltf.h"
#include "editor/skeleton_builder.h"
#include "formats/skeleton_import.h"
#include "standin/anim_evaluation.h"
#include "editor/text_conversion.h"
#include "formats/tpose_straightening.h"
#include "live/vmc_sender.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
	using namespace kelvimo_bvh_reference;
	using FJointNames = std::array<const char*, kelvimo_joints::joint_count>;

	constexpr double worst_allowed_degrees = 0.5;

	// CMU's joint for each of the 24 joints, in joint order.
	const FJointNames cmu_map = {"Hips", "LeftUpLeg", "RightUpLeg", "LowerBack", "LeftLeg", "RightLeg", "Spine", "LeftFoot", "RightFoot", "Spine1",
		"LeftToeBase", "RightToeBase", "Neck", "LeftShoulder", "RightShoulder", "Head", "LeftArm", "RightArm", "LeftForeArm", "RightForeArm", "LeftHand",
		"RightHand", "LeftFingerBase", "RightFingerBase"};

	const FJointNames mannequin_map = {"pelvis", "thigh_l", "thigh_r", "spine_01", "calf_l", "calf_r", "spine_02", "foot_l", "foot_r", "spine_03", "ball_l",
		"ball_r", "neck_01", "clavicle_l", "clavicle_r", "head", "upperarm_l", "upperarm_r", "lowerarm_l", "lowerarm_r", "hand_l", "hand_r", "middle_01_l",
		"middle_01_r"};

	// UE5's five spine bones: the first, middle and last stand for the three spine joints.
	const FJointNames ue5_map = {"pelvis", "thigh_l", "thigh_r", "spine_01", "calf_l", "calf_r", "spine_03", "foot_l", "foot_r", "spine_05", "ball_l",
		"ball_r", "neck_01", "clavicle_l", "clavicle_r", "head", "upperarm_l", "upperarm_r", "lowerarm_l", "lowerarm_r", "hand_l", "hand_r", "middle_01_l",
		"middle_01_r"};

	const FJointNames mixamo_map = {"mixamorig:Hips", "mixamorig:LeftUpLeg", "mixamorig:RightUpLeg", "mixamorig:Spine", "mixamorig:LeftLeg",
		"mixamorig:RightLeg", "mixamorig:Spine1", "mixamorig:LeftFoot", "mixamorig:RightFoot", "mixamorig:Spine2", "mixamorig:LeftToeBase",
		"mixamorig:RightToeBase", "mixamorig:Neck", "mixamorig:LeftShoulder", "mixamorig:RightShoulder", "mixamorig:Head", "mixamorig:LeftArm",
		"mixamorig:RightArm", "mixamorig:LeftForeArm", "mixamorig:RightForeArm", "mixamorig:LeftHand", "mixamorig:RightHand", "mixamorig:LeftHandMiddle1",
		"mixamorig:RightHandMiddle1"};

	constexpr int joint(const char* Name)
	{
		return kelvimo_joints::find_joint(Name);
	}

	// The segments whose direction the T-pose sets, from a joint to the next of its chain: spine and
	// neck, collar bones, arms and hands, legs; and across the hips.
	const std::vector<std::array<int, 2>> segments = {
		{joint("spine1"), joint("spine2")},
		{joint("spine2"), joint("spine3")},
		{joint("spine3"), joint("neck")},
		{joint("neck"), joint("head")},
		{joint("l_collar"), joint("l_shoulder")},
		{joint("l_shoulder"), joint("l_elbow")},
		{joint("l_elbow"), joint("l_wrist")},
		{joint("l_wrist"), joint("l_hand")},
		{joint("r_collar"), joint("r_shoulder")},
		{joint("r_shoulder"), joint("r_elbow")},
		{joint("r_elbow"), joint("r_wrist")},
		{joint("r_wrist"), joint("r_hand")},
		{joint("l_hip"), joint("l_knee")},
		{joint("l_knee"), joint("l_ankle")},
		{joint("r_hip"), joint("r_knee")},
		{joint("r_knee"), joint("r_ankle")},
		{joint("r_hip"), joint("l_hip")},
	};

	// The joints whose T-pose is the rig's own rest (pelvis, head, feet, toes, finger): no direction of
	// theirs is set by the T-pose, so each is compared by its turn from that pose.
	const std::vector<int> turned_joints = {joint("pelvis"), joint("head"), joint("l_ankle"), joint("r_ankle"), joint("l_foot"), joint("r_foot"), joint("l_hand"),
		joint("r_hand")};

	double degrees_between(const FVector& A, const FVector& B)
	{
		const double Cosine = A.GetSafeNormal() | B.GetSafeNormal();
		return std::acos(std::fmax(-1.0, std::fmin(1.0, Cosine))) * 57.29577951308232;
	}

	// A vector or rotation of the character seen as if it faced +X.
	FVector unturned(const int Facing, const FVector& V)
	{
		const kelvimo_math::FPoseVector Back = kelvimo_facing::turn(4 - (Facing & 3), kelvimo_math::FPoseVector{V.X, V.Y, V.Z});
		return FVector(Back.x, Back.y, Back.z);
	}

	FQuat unturned(const int Facing, const FQuat& Q)
	{
		const kelvimo_math::FPoseQuat Back = kelvimo_facing::turn(4 - (Facing & 3), kelvimo_math::FPoseQuat{Q.X, Q.Y, Q.Z, Q.W});
		return FQuat(Back.x, Back.y, Back.z, Back.w);
	}

	struct FRig
	{
		const char* name;
		const char* model;
		const FJointNames* map;
		// The way it faces, as the import leaves it.
		int facing;
		// Fed the T-pose `tpose` makes of it, else its reference pose.
		bool bStraightened;
	};

	struct FClip
	{
		const char* path;
		// Every step-th frame is compared.
		int step;
	};

	const FRig rigs[] = {
		{"our T-posed mannequin", "mannequin.gltf", &mannequin_map, 0, false},
		{"a UE5-like mannequin: A-pose, bone-aligned axes, facing +Y, fed its T-pose", "ue5_mannequin.gltf", &ue5_map, 1, true},
		{"a Mixamo-like character", "mixamo_character.gltf", &mixamo_map, 0, false},
	};

	const FClip clips[] = {
		{KELVIMO_SOURCE_DIR "/Examples/clips/cmu_01_01_jump.bvh", 10},
		{"/usr/share/assimp/models/BVH/01_03.bvh", 50},
	};

	class RigAccuracy : public ::testing::TestWithParam<std::tuple<FRig, FClip>>
	{
	protected:
		virtual void TearDown() override
		{
			FKelvimoSource::SetInstance(nullptr);
			Client.RemoveAllSources();
			if (Skeleton != nullptr)
			{
				Skeleton->RemoveFromRoot();
			}
			std::error_code Error;
			std::filesystem::remove_all(Scratch, Error);
		}

		// The rig's T-pose as `tpose` writes it, read back as a model file: each bone's local transform,
		// matched by name.
		void straightened_input(const FRig& Rig, TArray<FTransform>& OutLocal)
		{
			const FReferenceSkeleton& Reference = Skeleton->GetReferenceSkeleton();
			std::vector<int> Parents;
			std::vector<kelvimo_math::FRigidTransform> Rest;
			HeadlessEditor::FPoseTake Take;
			for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
			{
				const FTransform Transform = FAnimationRuntime::GetComponentSpaceTransformRefPose(Reference, Bone);
				const FVector T = Transform.GetTranslation();
				const FQuat Q = Transform.GetRotation();
				Parents.push_back(Reference.GetParentIndex(Bone));
				Rest.push_back({{T.X, T.Y, T.Z}, {Q.X, Q.Y, Q.Z, Q.W}});
			}
			std::array<int, kelvimo_joints::joint_count> JointBones;
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				JointBones[Joint] = bone((*Rig.map)[Joint]);
			}
			const HeadlessEditor::FStraightenedSkeleton Straight = HeadlessEditor::StraightenSkeleton(Parents, Rest, JointBones);
			EXPECT_EQ(Straight.Facing, Rig.facing);
			for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
			{
				Take.Rest.Bones.push_back({HeadlessEditor::ToStd(Reference.GetBoneName(Bone)), Parents[Bone], Straight.ComponentSpace[Bone]});
			}
			Take.FrameSeconds = {0.0};
			Take.Frames = {Straight.ComponentSpace};

			std::filesystem::create_directories(Scratch);
			const std::string Path = (Scratch / "tpose.glb").string();
			std::string Error;
			ASSERT_TRUE(HeadlessEditor::WriteTakeGltf(Take, Path, Error)) << Error;
			HeadlessEditor::FImportedSkeleton Written;
			ASSERT_TRUE(HeadlessEditor::ImportSkeleton(Path, Written, Error)) << Error;
			std::map<std::string, FTransform> ByName;
			for (const HeadlessEditor::FImportedBone& Bone : Written.Bones)
			{
				const FQuat Rotation(Bone.Rotation[0], Bone.Rotation[1], Bone.Rotation[2], Bone.Rotation[3]);
				ByName[Bone.Name] = FTransform(Rotation.GetNormalized(), FVector(Bone.Translation[0], Bone.Translation[1], Bone.Translation[2]));
			}
			OutLocal.Reset();
			for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
			{
				const auto Found = ByName.find(HeadlessEditor::ToStd(Reference.GetBoneName(Bone)));
				ASSERT_NE(Found, ByName.end()) << HeadlessEditor::ToStd(Reference.GetBoneName(Bone));
				OutLocal.Add(Found->second);
			}
		}

		int32 bone(const char* Name) const
		{
			return Skeleton->GetReferenceSkeleton().FindBoneIndex(FName(Name));
		}

		// Streams every Step-th frame of the clip onto the rig and returns the worst angle between the
		// rig's and the performer's segments, and between their turns.
		void drive(const FRig& Rig, const FClip& ClipCase, double& OutWorstSegment, double& OutWorstTurn)
		{
			FBvh Bvh;
			std::string Error;
			ASSERT_TRUE(Bvh.Parse(ClipCase.path, Error)) << Error;
			HeadlessEditor::FMotionClip Clip;
			ASSERT_TRUE(Clip.Load(ClipCase.path, HeadlessEditor::FMotionClipOptions(), Error)) << Error;
			ASSERT_EQ(Clip.GetFrameCount(), static_cast<int>(Bvh.Frames.size()));

			const std::string Model = std::string(KELVIMO_SOURCE_DIR) + "/Examples/" + Rig.model;
			HeadlessEditor::FImportedSkeleton Imported;
			ASSERT_TRUE(HeadlessEditor::ImportSkeleton(Model, Imported, Error)) << Error;
			Skeleton = HeadlessEditor::MakeSkeleton(Model, Imported);
			Skeleton->AddToRoot();
			FKelvimoPoseNode Node;
			for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
			{
				ASSERT_NE(bone((*Rig.map)[Joint]), INDEX_NONE) << (*Rig.map)[Joint];
				Node.bone_map[Joint].BoneName = FName((*Rig.map)[Joint]);
			}
			Node.InitBoneMap();

			TArray<FTransform> Input;
			for (int32 Bone = 0; Bone < Skeleton->GetReferenceSkeleton().GetNum(); ++Bone)
			{
				Input.Add(Skeleton->GetReferenceSkeleton().GetRefBonePose()[Bone]);
			}
			if (Rig.bStraightened)
			{
				straightened_input(Rig, Input);
				ASSERT_FALSE(HasFatalFailure());
			}

			Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(0));
			Client.AddSource(Source);
			ASSERT_TRUE(Source->IsSourceStillValid());
			FKelvimoSource::SetInstance(Source);
			HeadlessEditor::FVmcSender Sender;
			ASSERT_TRUE(Sender.Open(Source->get_port(), Error)) << Error;

			RigUnderTest = &Rig;
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				Performer[Joint] = Bvh.Find(cmu_map[Joint]);
				ASSERT_GE(Performer[Joint], 0) << cmu_map[Joint];
			}

			standin::FSkeletalControlEvaluator Evaluator(Node, *Skeleton);
			// The T-pose's own orientations, the basis of the turn comparisons.
			const standin::FAnimEvaluation TPose = standin::evaluate_skeletal_control(Node, *Skeleton, &Input);
			OutWorstSegment = 0.0;
			OutWorstTurn = 0.0;
			int Compared = 0;
			int SegmentsCompared = 0;
			for (int Frame = 0; Frame < Clip.GetFrameCount(); Frame += ClipCase.step)
			{
				SCOPED_TRACE("frame " + std::to_string(Frame));
				const uint64 Before = Source->get_frame_count();
				ASSERT_TRUE(Sender.SendFrame(Clip.GetFrame(Frame), Frame / Clip.GetFrameRate(), Error)) << Error;
				ASSERT_TRUE(kelvimo_tests::WaitUntil([&] {
					return Source->get_frame_count() > Before;
				})) << "frame "
					<< Frame << " never arrived";
				Client.ForceTick();
				const standin::FAnimEvaluation Result = Evaluator.Evaluate(1.f / 30.f, &Input);
				const FBvh::FPose Pose = Bvh.Pose(Frame);

				for (const std::array<int, 2>& Segment : segments)
				{
					const std::size_t From = static_cast<std::size_t>(Performer[Segment[0]]);
					const std::size_t To = static_cast<std::size_t>(Performer[Segment[1]]);
					const double Along[3] = {Pose.Position[To][0] - Pose.Position[From][0], Pose.Position[To][1] - Pose.Position[From][1],
						Pose.Position[To][2] - Pose.Position[From][2]};
					const FVector Expected = ToEngine(Along);
					// The performer's own segment has no length (CMU's chest and neck share a place, as its
					// hand and finger base do): the joint has no direction, and is compared by its turn.
					if (Expected.Size() < 1e-6)
					{
						compare_turn(Segment[0], Result, TPose, Pose, OutWorstTurn);
						continue;
					}
					// A joint no bone map names, between the two, that turns on its own (CMU's second neck
					// bone) bends the performer's segment where the character has no joint to bend.
					if (turns_between(Bvh, Pose, Performer[Segment[0]], Performer[Segment[1]]))
					{
						continue;
					}
					const FVector Got = unturned(Rig.facing,
						Result.ComponentSpace[bone((*Rig.map)[Segment[1]])].GetTranslation() - Result.ComponentSpace[bone((*Rig.map)[Segment[0]])].GetTranslation());
					const double Degrees = degrees_between(Got, Expected);
					EXPECT_LT(Degrees, worst_allowed_degrees) << kelvimo_joints::joints[Segment[0]].name << " to " << kelvimo_joints::joints[Segment[1]].name;
					OutWorstSegment = std::fmax(OutWorstSegment, Degrees);
					++SegmentsCompared;
				}
				for (const int Joint : turned_joints)
				{
					compare_turn(Joint, Result, TPose, Pose, OutWorstTurn);
				}
				// The pelvis stands where the performer does, the way the character faces.
				const FVector Pelvis = unturned(Rig.facing, Result.ComponentSpace[bone((*Rig.map)[0])].GetTranslation());
				const FVector Root = ToEngine(Pose.Position[static_cast<std::size_t>(Performer[0])].data());
				EXPECT_LT((Pelvis - Root).Size(), 0.1) << "pelvis";
				++Compared;
			}
			EXPECT_EQ(Compared, (Clip.GetFrameCount() + ClipCase.step - 1) / ClipCase.step);
			// The arms, the legs, the collar bones, the lower spine and across the hips, in every frame.
			EXPECT_GE(SegmentsCompared, Compared * 13);
		}

		// The joint's turn from the character's T-pose against the performer's from its rest pose,
		// which is its T-pose for every joint compared this way.
		void compare_turn(const int Joint, const standin::FAnimEvaluation& Result, const standin::FAnimEvaluation& TPose, const FBvh::FPose& Pose, double& OutWorstTurn)
		{
			const int32 Bone = bone((*RigUnderTest->map)[Joint]);
			const FQuat Turn = unturned(RigUnderTest->facing, Result.ComponentSpace[Bone].GetRotation() * TPose.ComponentSpace[Bone].GetRotation().Inverse());
			const double Degrees = DegreesBetween(Turn, ToEngine(Pose.Global[static_cast<std::size_t>(Performer[Joint])]));
			EXPECT_LT(Degrees, worst_allowed_degrees) << kelvimo_joints::joints[Joint].name << "'s turn";
			OutWorstTurn = std::fmax(OutWorstTurn, Degrees);
		}

		// Whether a joint on the way from one to the other, below the joint above both, turns on its own in
		// this frame. The joint above both turns the whole way alike, so it bends nothing.
		static bool turns_between(const FBvh& Bvh, const FBvh::FPose& Pose, const int From, const int To)
		{
			std::vector<int> AboveFrom;
			for (int Joint = From; Joint >= 0; Joint = Bvh.Joints[static_cast<std::size_t>(Joint)].Parent)
			{
				AboveFrom.push_back(Joint);
			}
			int Common = -1;
			for (int Joint = To; Joint >= 0 && Common < 0; Joint = Bvh.Joints[static_cast<std::size_t>(Joint)].Parent)
			{
				if (std::find(AboveFrom.begin(), AboveFrom.end(), Joint) != AboveFrom.end())
				{
					Common = Joint;
				}
			}
			for (const int End : {From, To})
			{
				for (int Joint = End; Joint >= 0 && Joint != Common; Joint = Bvh.Joints[static_cast<std::size_t>(Joint)].Parent)
				{
					if (Joint != From && Joint != To && Pose.bTurned[static_cast<std::size_t>(Joint)])
					{
						return true;
					}
				}
			}
			return false;
		}

		USkeleton* Skeleton = nullptr;
		const FRig* RigUnderTest = nullptr;
		// Per joint, its joint in the capture.
		std::array<int, kelvimo_joints::joint_count> Performer{};
		FLiveLinkClient Client;
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source;
		std::filesystem::path Scratch = std::filesystem::temp_directory_path() / ("kelvimo_rig_accuracy_" + std::to_string(::getpid()));
	};

	TEST_P(RigAccuracy, EveryMappedSegmentPointsWhereThePerformersDoes)
	{
		const FRig& Rig = std::get<0>(GetParam());
		const FClip& Clip = std::get<1>(GetParam());
		if (!std::filesystem::exists(Clip.path))
		{
			GTEST_SKIP() << "assimp-testmodels is not installed (" << Clip.path << ")";
		}
		double WorstSegment = 0.0;
		double WorstTurn = 0.0;
		drive(Rig, Clip, WorstSegment, WorstTurn);
		std::printf("%s, %s: worst segment %.4f degrees, worst turn %.4f degrees\n", Rig.name, std::filesystem::path(Clip.path).filename().c_str(), WorstSegment, WorstTurn);
	}

	std::string case_name(const ::testing::TestParamInfo<std::tuple<FRig, FClip>>& Info)
	{
		const char* const RigNames[] = {"Mannequin", "Ue5Mannequin", "MixamoCharacter"};
		const char* const ClipNames[] = {"RepositoryClip", "Cmu0103"};
		return std::string(RigNames[Info.index / std::size(clips)]) + "_" + ClipNames[Info.index % std::size(clips)];
	}

	INSTANTIATE_TEST_SUITE_P(UsersRigs, RigAccuracy, ::testing::Combine(::testing::ValuesIn(rigs), ::testing::ValuesIn(clips)), case_name);
} // namespace
