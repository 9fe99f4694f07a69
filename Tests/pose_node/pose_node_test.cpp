// Copyright kelvimo. All Rights Reserved.

// The pose node as the animation instance runs it (the stand-in's evaluator), reading the subject a
// real Kelvimo source publishes from a VMC datagram through the stand-in's Live Link client, on the
// skeleton of the example mannequin imported as the headless editor imports it.

#include "Animation/AnimNodeBase.h"
#include "Animation/Skeleton.h"
#include "AnimationRuntime.h"
#include "ILiveLinkClient.h"
#include "LiveLinkClient.h"
#include "ReferenceSkeleton.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "bounded_wait.h"
#include "editor/skeleton_builder.h"
#include "formats/skeleton_import.h"
#include "kelvimo_bones.h"
#include "kelvimo_pose_node.h"
#include "kelvimo_source.h"
#include "osc_test_writer.h"
#include "standin/anim_evaluation.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace
{
	using kelvimo_tests::FBytes;

	constexpr double tolerance = 1e-6;
	constexpr double half_pi = 1.57079632679489661923;

	// The mannequin's bone for each joint, in joint order, as Examples/mannequin_bone_map.json has it.
	const TCHAR* const mannequin_map[kelvimo_bones::joint_count] = {
		TEXT("pelvis"),
		TEXT("thigh_l"),
		TEXT("thigh_r"),
		TEXT("spine_01"),
		TEXT("calf_l"),
		TEXT("calf_r"),
		TEXT("spine_02"),
		TEXT("foot_l"),
		TEXT("foot_r"),
		TEXT("spine_03"),
		TEXT("ball_l"),
		TEXT("ball_r"),
		TEXT("neck_01"),
		TEXT("clavicle_l"),
		TEXT("clavicle_r"),
		TEXT("head"),
		TEXT("upperarm_l"),
		TEXT("upperarm_r"),
		TEXT("lowerarm_l"),
		TEXT("lowerarm_r"),
		TEXT("hand_l"),
		TEXT("hand_r"),
		TEXT("middle_01_l"),
		TEXT("middle_01_r"),
	};

	std::string text(const FString& Value)
	{
		std::string Out;
		for (int32 Index = 0; Index < Value.Len(); ++Index)
		{
			Out.push_back(static_cast<char>((*Value)[Index]));
		}
		return Out;
	}

	// A plain POSIX UDP sender, so the test does not lean on the stand-in's sockets.
	bool send_datagram(const uint16 Port, const FBytes& Payload)
	{
		const int Descriptor = ::socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in Address = {};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		Address.sin_port = htons(Port);
		const bool bSent = ::sendto(Descriptor, Payload.data(), Payload.size(), 0, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) >= 0;
		::close(Descriptor);
		return bSent;
	}

	uint16 free_port()
	{
		const int Descriptor = ::socket(AF_INET, SOCK_DGRAM, 0);
		sockaddr_in Address = {};
		Address.sin_family = AF_INET;
		Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		socklen_t Length = sizeof(Address);
		::bind(Descriptor, reinterpret_cast<sockaddr*>(&Address), sizeof(Address));
		::getsockname(Descriptor, reinterpret_cast<sockaddr*>(&Address), &Length);
		::close(Descriptor);
		return ntohs(Address.sin_port);
	}

	// A performer mid-move, as a VMC sender writes one frame (Unity's frame: X right, Y up, Z forward,
	// metres). The avatar stands 0.5 m to the right of and 0.2 m ahead of the origin; hips, spine, the
	// left arm and the right leg are turned about different axes.
	FBytes moving_frame()
	{
		using namespace kelvimo_tests;
		const float C30 = std::cos(0.2617994f);
		const float S30 = std::sin(0.2617994f);
		const float C45 = std::cos(0.3926991f);
		const float S45 = std::sin(0.3926991f);
		return bundle({
			vmc_root(0.5f, 0.0f, 0.2f, 0.0f, 0.0f, 0.0f, 1.0f),
			vmc_bone("Hips", 0.0f, 0.93f, 0.0f, 0.0f, S30, 0.0f, C30),
			vmc_bone("Spine", 0.0f, 0.1f, 0.0f, S30, 0.0f, 0.0f, C30),
			vmc_bone("LeftUpperArm", -0.1f, 0.0f, 0.0f, 0.0f, S45, 0.0f, C45),
			vmc_bone("LeftLowerArm", -0.28f, 0.0f, 0.0f, 0.0f, 0.0f, S45, C45),
			vmc_bone("RightUpperLeg", 0.09f, -0.04f, 0.0f, S45, 0.0f, S30, C45),
			vmc_bone("Head", 0.0f, 0.1f, 0.0f, 0.0f, 0.0f, S30, C30),
			vmc_ok(1),
			vmc_time(2.0f),
		});
	}

	// Each joint's rotation in the performer's space: the frame's local rotations down the subject's
	// parents, computed here from what Live Link holds rather than by the node.
	std::array<FQuat, kelvimo_bones::joint_count> joint_rotations(const FLiveLinkSubjectFrameData& Subject)
	{
		const FLiveLinkAnimationFrameData& Frame = *Subject.FrameData.Cast<FLiveLinkAnimationFrameData>();
		const TArray<int32>& Parents = Subject.StaticData.Cast<FLiveLinkSkeletonStaticData>()->GetBoneParents();
		std::array<FQuat, kelvimo_bones::joint_count> Rotations;
		for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
		{
			const FQuat Local = Frame.Transforms[Joint].GetRotation();
			Rotations[Joint] = Parents[Joint] < 0 ? Local : Rotations[Parents[Joint]] * Local;
		}
		return Rotations;
	}

	/** The angle between two rotations, in radians (q and -q are the same rotation). */
	double angle_between(const FQuat& A, const FQuat& B)
	{
		const double Dot = std::fabs(A.X * B.X + A.Y * B.Y + A.Z * B.Z + A.W * B.W);
		return 2.0 * std::acos(std::fmin(1.0, Dot));
	}

	bool is_finite(const FTransform& Transform)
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

	class PoseNode : public ::testing::Test
	{
	protected:
		virtual void SetUp() override
		{
			HeadlessEditor::FImportedSkeleton Imported;
			std::string Error;
			const std::string Path = std::string(KELVIMO_SOURCE_DIR) + "/Examples/mannequin.gltf";
			ASSERT_TRUE(HeadlessEditor::ImportSkeleton(Path, Imported, Error)) << Error;
			Skeleton = HeadlessEditor::MakeSkeleton(Path, Imported);
			Skeleton->AddToRoot();
			for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
			{
				Node.bone_map[Joint].BoneName = FName(mannequin_map[Joint]);
			}
			// The blueprint compile prepares the bone map.
			Node.InitBoneMap();
		}

		virtual void TearDown() override
		{
			FKelvimoSource::SetInstance(nullptr);
			for (const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>& Source : Sources)
			{
				EXPECT_TRUE(kelvimo_tests::WaitUntil([&] {
					return Source->RequestSourceShutdown();
				})) << "a source did not agree to shut down";
			}
			if (Skeleton != nullptr)
			{
				Skeleton->RemoveFromRoot();
			}
		}

		// A Kelvimo source handed to the client as Live Link hands it, and made the plug-in's current one.
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> start_source(FLiveLinkClient& Client)
		{
			const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(free_port());
			Client.AddSource(Source);
			FKelvimoSource::SetInstance(Source);
			Sources.push_back(Source);
			return Source;
		}

		// Sends the frame to the source and ticks the client until the frame is visible; false when it
		// did not arrive within the bound.
		bool stream(FLiveLinkClient& Client, const FKelvimoSource& Source, const FBytes& Datagram, FLiveLinkSubjectFrameData& OutFrame)
		{
			if (!send_datagram(Source.get_port(), Datagram))
			{
				return false;
			}
			return kelvimo_tests::WaitUntil([&] {
				Client.ForceTick();
				return Client.EvaluateFrame_AnyThread(Source.get_subject_name(), ULiveLinkAnimationRole::StaticClass(), OutFrame);
			});
		}

		int32 bone(const TCHAR* Name) const
		{
			return Skeleton->GetReferenceSkeleton().FindBoneIndex(FName(Name));
		}

		FTransform reference_cs(const int32 Bone) const
		{
			return FAnimationRuntime::GetComponentSpaceTransformRefPose(Skeleton->GetReferenceSkeleton(), Bone);
		}

		void expect_reference_pose(const standin::FAnimEvaluation& Result) const
		{
			const int32 BoneCount = Skeleton->GetReferenceSkeleton().GetNum();
			ASSERT_EQ(Result.ComponentSpace.Num(), BoneCount);
			for (int32 Bone = 0; Bone < BoneCount; ++Bone)
			{
				SCOPED_TRACE(text(Skeleton->GetReferenceSkeleton().GetBoneName(Bone).ToString()));
				EXPECT_TRUE(Result.ComponentSpace[Bone].Equals(reference_cs(Bone), 1e-9));
			}
		}

		USkeleton* Skeleton = nullptr;
		FKelvimoPoseNode Node;
		std::vector<TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe>> Sources;
	};

	// Without a pose to read, the node passes its input through, whatever the reason.
	TEST_F(PoseNode, WithNothingToReadThePosePassesThrough)
	{
		struct FCase
		{
			const char* name;
			std::function<void(TUniquePtr<FLiveLinkClient>&)> arrange;
		};
		const std::vector<FCase> Cases = {
			{"no Live Link client, no source", [](TUniquePtr<FLiveLinkClient>&) {
			 }},
			{"a client, no source", [](TUniquePtr<FLiveLinkClient>& Client) {
				 Client = MakeUnique<FLiveLinkClient>();
			 }},
			{"a source, nothing received yet", [this](TUniquePtr<FLiveLinkClient>& Client) {
				 Client = MakeUnique<FLiveLinkClient>();
				 start_source(*Client);
				 Client->ForceTick();
			 }},
			{"a source that has received, but Live Link gone", [this](TUniquePtr<FLiveLinkClient>& Client) {
				 Client = MakeUnique<FLiveLinkClient>();
				 const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = start_source(*Client);
				 FLiveLinkSubjectFrameData Frame;
				 ASSERT_TRUE(stream(*Client, *Source, moving_frame(), Frame)) << "the frame never reached Live Link";
				 // Its destruction shuts the source down, as the LiveLink plug-in's unloading does.
				 Client.Reset();
			 }},
			{"the source's subject holds something other than the 24 joints", [this](TUniquePtr<FLiveLinkClient>& Client) {
				 Client = MakeUnique<FLiveLinkClient>();
				 const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = start_source(*Client);
				 const FLiveLinkSubjectKey Key(Client->GetSources()[0], Source->get_subject_name().Name);
				 FLiveLinkStaticDataStruct Static(FLiveLinkSkeletonStaticData::StaticStruct());
				 Static.Cast<FLiveLinkSkeletonStaticData>()->SetBoneNames({FName(TEXT("pelvis")), FName(TEXT("spine"))});
				 Static.Cast<FLiveLinkSkeletonStaticData>()->SetBoneParents({-1, 0});
				 Client->PushSubjectStaticData_AnyThread(Key, ULiveLinkAnimationRole::StaticClass(), MoveTemp(Static));
				 FLiveLinkFrameDataStruct Frame(FLiveLinkAnimationFrameData::StaticStruct());
				 Frame.Cast<FLiveLinkAnimationFrameData>()->Transforms = {FTransform(FVector(0, 0, 50)), FTransform(FQuat(FVector(1, 0, 0), 1.0))};
				 Client->PushSubjectFrameData_AnyThread(Key, MoveTemp(Frame));
				 Client->ForceTick();
				 FLiveLinkSubjectFrameData Seen;
				 ASSERT_TRUE(Client->EvaluateFrame_AnyThread(Source->get_subject_name(), ULiveLinkAnimationRole::StaticClass(), Seen));
			 }},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(Case.name);
			TUniquePtr<FLiveLinkClient> Client;
			Case.arrange(Client);
			ASSERT_FALSE(HasFatalFailure());
			expect_reference_pose(standin::evaluate_skeletal_control(Node, *Skeleton));
			FKelvimoSource::SetInstance(nullptr);
		}
	}

	// A frame streamed to the source poses the mannequin: each mapped bone takes its joint's rotation
	// (the product down from the pelvis of what Live Link holds) on its reference orientation, the
	// pelvis stands where the performer stands, every bone keeps its offset from its parent, and the
	// bone no joint drives follows its parent. The alpha pin changes nothing.
	TEST_F(PoseNode, AStreamedFramePosesTheMannequin)
	{
		// l_hand has no bone here, so middle_01_l is driven by nothing.
		Node.bone_map[22].BoneName = FName(TEXT("not_in_this_skeleton"));
		Node.InitBoneMap();

		FLiveLinkClient Client;
		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = start_source(Client);
		FLiveLinkSubjectFrameData Subject;
		ASSERT_TRUE(stream(Client, *Source, moving_frame(), Subject)) << text(Source->GetSourceStatus().ToString());
		const std::array<FQuat, kelvimo_bones::joint_count> JointRotation = joint_rotations(Subject);

		const FReferenceSkeleton& Reference = Skeleton->GetReferenceSkeleton();
		for (const float Alpha : {1.0f, 0.0f, 0.3f})
		{
			SCOPED_TRACE(Alpha);
			Node.Alpha = Alpha;
			const standin::FAnimEvaluation Result = standin::evaluate_skeletal_control(Node, *Skeleton);
			ASSERT_EQ(Result.ComponentSpace.Num(), Reference.GetNum());

			// The performer's place: the root's 0.5 m right and 0.2 m forward, the hips 0.93 m up.
			EXPECT_TRUE(Result.ComponentSpace[bone(TEXT("pelvis"))].GetTranslation().Equals(FVector(20.0, 50.0, 93.0), 1e-3))
				<< text(Result.ComponentSpace[bone(TEXT("pelvis"))].GetTranslation().ToString());

			for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
			{
				if (Joint == 22)
				{
					continue;
				}
				const int32 Bone = bone(mannequin_map[Joint]);
				SCOPED_TRACE(text(FString(mannequin_map[Joint])));
				const FQuat Expected = JointRotation[Joint] * reference_cs(Bone).GetRotation();
				EXPECT_LT(angle_between(Result.ComponentSpace[Bone].GetRotation(), Expected), tolerance);
			}

			for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
			{
				SCOPED_TRACE(text(Reference.GetBoneName(Bone).ToString()));
				EXPECT_TRUE(is_finite(Result.ComponentSpace[Bone]));
				const int32 Parent = Reference.GetParentIndex(Bone);
				if (Parent == INDEX_NONE || Bone == bone(TEXT("pelvis")))
				{
					continue;
				}
				// Each bone sits where its reference offset puts it under its parent's new transform.
				const FVector Expected = Result.ComponentSpace[Parent].TransformPosition(Reference.GetRefBonePose()[Bone].GetTranslation());
				EXPECT_TRUE(Result.ComponentSpace[Bone].GetTranslation().Equals(Expected, tolerance)) << text(Result.ComponentSpace[Bone].GetTranslation().ToString());
			}

			// What no joint drives keeps its local transform: the root, and the finger without a joint.
			for (const TCHAR* Undriven : {TEXT("root"), TEXT("middle_01_l")})
			{
				SCOPED_TRACE(text(FString(Undriven)));
				EXPECT_TRUE(Result.Local[bone(Undriven)].Equals(Reference.GetRefBonePose()[bone(Undriven)], tolerance));
			}
		}
	}

	// The node's T-pose is the pose it receives: fed one that differs from the reference pose (the arms
	// lowered, as an A-posed character's reference is, then raised back by what feeds the node), each
	// driven bone takes the joint's rotation on top of its orientation in that pose, not in the
	// reference one.
	TEST_F(PoseNode, EachDrivenBoneTakesItsJointsRotationOnItsOrientationInTheInputPose)
	{
		FLiveLinkClient Client;
		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = start_source(Client);
		FLiveLinkSubjectFrameData Subject;
		ASSERT_TRUE(stream(Client, *Source, moving_frame(), Subject)) << text(Source->GetSourceStatus().ToString());
		const std::array<FQuat, kelvimo_bones::joint_count> JointRotation = joint_rotations(Subject);

		const FReferenceSkeleton& Reference = Skeleton->GetReferenceSkeleton();
		TArray<FTransform> Input = Reference.GetRefBonePose();
		Input[bone(TEXT("upperarm_l"))].SetRotation(FQuat(FVector(1, 0, 0), -0.7) * Input[bone(TEXT("upperarm_l"))].GetRotation());
		Input[bone(TEXT("thigh_r"))].SetRotation(FQuat(FVector(0, 1, 0), 0.3) * Input[bone(TEXT("thigh_r"))].GetRotation());
		const standin::FAnimEvaluation Fed = standin::evaluate_skeletal_control(Node, *Skeleton, &Input);

		// The input's own component-space pose, with nothing of the stream in it.
		TArray<FTransform> InputPose;
		for (int32 Bone = 0; Bone < Reference.GetNum(); ++Bone)
		{
			const int32 Parent = Reference.GetParentIndex(Bone);
			InputPose.Add(Parent == INDEX_NONE ? Input[Bone] : Input[Bone] * InputPose[Parent]);
		}
		for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
		{
			const int32 Bone = bone(mannequin_map[Joint]);
			SCOPED_TRACE(text(FString(mannequin_map[Joint])));
			EXPECT_LT(angle_between(Fed.ComponentSpace[Bone].GetRotation(), JointRotation[Joint] * InputPose[Bone].GetRotation()), tolerance);
		}
		// The lowered upper arm is not what the reference pose has.
		EXPECT_GT(angle_between(InputPose[bone(TEXT("upperarm_l"))].GetRotation(), reference_cs(bone(TEXT("upperarm_l"))).GetRotation()), 0.5);
	}

	// A character facing +Y (as the engine's FBX import leaves one) does what the same character facing
	// +X does, turned a quarter: the performer's rotations and place are turned into the way it faces,
	// found from the pose it receives.
	TEST_F(PoseNode, ACharacterFacingElsewhereIsPosedAsTheSameOneFacingPlusXTurned)
	{
		FLiveLinkClient Client;
		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = start_source(Client);
		FLiveLinkSubjectFrameData Subject;
		ASSERT_TRUE(stream(Client, *Source, moving_frame(), Subject)) << text(Source->GetSourceStatus().ToString());
		const standin::FAnimEvaluation FacingX = standin::evaluate_skeletal_control(Node, *Skeleton);

		for (const int32 QuarterTurns : {1, 2, 3})
		{
			SCOPED_TRACE(QuarterTurns);
			// The whole character turned about +Z by its root, as an import that faces it elsewhere does.
			const FQuat Turn(FVector(0, 0, 1), QuarterTurns * half_pi);
			TArray<FTransform> Input = Skeleton->GetReferenceSkeleton().GetRefBonePose();
			Input[0] = Input[0] * FTransform(Turn);
			const standin::FAnimEvaluation Turned = standin::evaluate_skeletal_control(Node, *Skeleton, &Input);
			for (int32 Bone = 0; Bone < Skeleton->GetReferenceSkeleton().GetNum(); ++Bone)
			{
				SCOPED_TRACE(text(Skeleton->GetReferenceSkeleton().GetBoneName(Bone).ToString()));
				EXPECT_TRUE(Turned.ComponentSpace[Bone].GetTranslation().Equals(Turn.RotateVector(FacingX.ComponentSpace[Bone].GetTranslation()), 1e-6))
					<< text(Turned.ComponentSpace[Bone].GetTranslation().ToString());
				EXPECT_LT(angle_between(Turned.ComponentSpace[Bone].GetRotation(), Turn * FacingX.ComponentSpace[Bone].GetRotation()), tolerance);
			}
		}
	}

	bool same_pose(const standin::FAnimEvaluation& A, const standin::FAnimEvaluation& B)
	{
		if (A.ComponentSpace.Num() != B.ComponentSpace.Num())
		{
			return false;
		}
		for (int32 Bone = 0; Bone < A.ComponentSpace.Num(); ++Bone)
		{
			if (!A.ComponentSpace[Bone].Equals(B.ComponentSpace[Bone], 0.0))
			{
				return false;
			}
		}
		return true;
	}

	// The engine evaluates the node more often than frames arrive, and what feeds it may change between
	// two evaluations of one frame: each evaluation gives, to the last bit, what a node evaluating its
	// frame and input for the first time gives.
	TEST_F(PoseNode, EveryEvaluationPosesItsOwnFrameAndInputWhateverCameBefore)
	{
		FLiveLinkClient Client;
		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = start_source(Client);
		FLiveLinkSubjectFrameData Subject;
		ASSERT_TRUE(stream(Client, *Source, moving_frame(), Subject)) << text(Source->GetSourceStatus().ToString());

		TArray<FTransform> Turned = Skeleton->GetReferenceSkeleton().GetRefBonePose();
		Turned[0] = Turned[0] * FTransform(FQuat(FVector(0, 0, 1), half_pi));
		TArray<FTransform> Lowered = Skeleton->GetReferenceSkeleton().GetRefBonePose();
		Lowered[bone(TEXT("upperarm_l"))].SetRotation(FQuat(FVector(1, 0, 0), -0.7) * Lowered[bone(TEXT("upperarm_l"))].GetRotation());
		const auto first_time = [&](const TArray<FTransform>* Input) {
			FKelvimoPoseNode Fresh;
			for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
			{
				Fresh.bone_map[Joint].BoneName = FName(mannequin_map[Joint]);
			}
			Fresh.InitBoneMap();
			return standin::evaluate_skeletal_control(Fresh, *Skeleton, Input);
		};
		const standin::FAnimEvaluation Reference = first_time(nullptr);
		const standin::FAnimEvaluation FacingY = first_time(&Turned);
		const standin::FAnimEvaluation ArmLowered = first_time(&Lowered);
		ASSERT_FALSE(same_pose(Reference, FacingY));
		ASSERT_FALSE(same_pose(Reference, ArmLowered));

		standin::FSkeletalControlEvaluator Evaluator(Node, *Skeleton);
		const struct
		{
			const char* what;
			const TArray<FTransform>* input;
			const standin::FAnimEvaluation& expected;
		} Steps[] = {
			{"the reference pose", nullptr, Reference},
			{"the same again", nullptr, Reference},
			{"the character turned to face +Y", &Turned, FacingY},
			{"the reference pose after the turned one", nullptr, Reference},
			{"one arm lowered", &Lowered, ArmLowered},
			{"the same again", &Lowered, ArmLowered},
		};
		for (const auto& Step : Steps)
		{
			SCOPED_TRACE(Step.what);
			EXPECT_TRUE(same_pose(Evaluator.Evaluate(1.f / 30.f, Step.input), Step.expected));
		}

		// A new frame is posed, the input unchanged.
		using namespace kelvimo_tests;
		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Second = start_source(Client);
		const FBytes Standing = bundle({vmc_root(-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), vmc_bone("Hips", 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f)});
		ASSERT_TRUE(stream(Client, *Second, Standing, Subject)) << "the second frame never reached Live Link";
		const standin::FAnimEvaluation StandingPose = first_time(&Lowered);
		EXPECT_FALSE(same_pose(StandingPose, ArmLowered));
		EXPECT_TRUE(same_pose(Evaluator.Evaluate(1.f / 30.f, &Lowered), StandingPose));
	}

	std::vector<std::string> debug_lines(FKelvimoPoseNode& Node, standin::FSkeletalControlEvaluator& Evaluator)
	{
		FNodeDebugData DebugData(Evaluator.GetAnimInstance());
		Node.GatherDebugData(DebugData);
		std::vector<std::string> Lines;
		for (const FNodeDebugData::FFlattenedDebugData& Line : DebugData.GetFlattenedDebugData())
		{
			Lines.push_back(text(Line.DebugLine));
		}
		return Lines;
	}

	// What `showdebug animation` shows of the node: its line (the subject it reads, how old the frame
	// is, how many joints drive a bone, the way the character faces), then its input's.
	TEST_F(PoseNode, DebugDataNamesTheSubjectTheFrameAgeTheDrivenBonesAndTheInput)
	{
		FLiveLinkClient Client;
		standin::FSkeletalControlEvaluator Evaluator(Node, *Skeleton);
		Evaluator.Evaluate();
		EXPECT_EQ(debug_lines(Node, Evaluator),
			(std::vector<std::string>{"KelvimoPoseNode<W:100.0%> (Subject: none, driven bones: 24 of 24, no frame yet)", "Input pose: the reference pose"}));

		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = start_source(Client);
		FLiveLinkSubjectFrameData Subject;
		ASSERT_TRUE(stream(Client, *Source, moving_frame(), Subject)) << text(Source->GetSourceStatus().ToString());
		TArray<FTransform> Input = Skeleton->GetReferenceSkeleton().GetRefBonePose();
		Input[0] = Input[0] * FTransform(FQuat(FVector(0, 0, 1), half_pi));
		Evaluator.Evaluate(1.f / 30.f, &Input);
		const std::vector<std::string> Lines = debug_lines(Node, Evaluator);
		ASSERT_EQ(Lines.size(), 2u);
		const std::string Start = "KelvimoPoseNode<W:100.0%> (Subject: " + text(Source->get_subject_name().Name.ToString()) + ", driven bones: 24 of 24, frame age ";
		ASSERT_EQ(Lines[0].rfind(Start, 0), 0u) << Lines[0];
		// The age is the time since the frame arrived, on the engine's clock: not negative, and short.
		const double Age = std::stod(Lines[0].substr(Start.size()));
		EXPECT_GE(Age, 0.0);
		EXPECT_LT(Age, 600.0);
		EXPECT_NE(Lines[0].find(" s, facing +Y)"), std::string::npos) << Lines[0];
		EXPECT_EQ(Lines[1], "Input pose: the pose given to the evaluation");
	}

	// The node reads whichever source is current, frame after frame.
	TEST_F(PoseNode, FollowsTheCurrentSourceAndItsLatestFrame)
	{
		FLiveLinkClient Client;
		standin::FSkeletalControlEvaluator Evaluator(Node, *Skeleton);
		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> First = start_source(Client);
		FLiveLinkSubjectFrameData Subject;
		ASSERT_TRUE(stream(Client, *First, moving_frame(), Subject)) << "the first source's frame never reached Live Link";
		const FVector FirstPlace = Evaluator.Evaluate().ComponentSpace[bone(TEXT("pelvis"))].GetTranslation();
		EXPECT_TRUE(FirstPlace.Equals(FVector(20.0, 50.0, 93.0), 1e-3)) << text(FirstPlace.ToString());

		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Second = start_source(Client);
		using namespace kelvimo_tests;
		const FBytes Standing = bundle({vmc_root(-1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), vmc_bone("Hips", 0.0f, 0.9f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f)});
		ASSERT_TRUE(stream(Client, *Second, Standing, Subject)) << "the second source's frame never reached Live Link";
		const standin::FAnimEvaluation Result = Evaluator.Evaluate();
		EXPECT_TRUE(Result.ComponentSpace[bone(TEXT("pelvis"))].GetTranslation().Equals(FVector(0.0, -100.0, 90.0), 1e-3))
			<< text(Result.ComponentSpace[bone(TEXT("pelvis"))].GetTranslation().ToString());
		// The second performer stands in the T-pose: every other bone is back at its reference rotation.
		EXPECT_LT(angle_between(Result.ComponentSpace[bone(TEXT("upperarm_l"))].GetRotation(), reference_cs(bone(TEXT("upperarm_l"))).GetRotation()), tolerance);

		FKelvimoSource::SetInstance(nullptr);
		expect_reference_pose(Evaluator.Evaluate());
	}
} // namespace

namespace
{
	// The whole chain's axes, seen on a character built the engine's way (facing +X, its left on -Y):
	// a performer who swings the left upper arm forward, in front of the body, swings the character's
	// left arm forward too, along +X; the forearm follows.
	TEST(PoseNodeAxes, ALeftArmSwungForwardPointsAlongPlusX)
	{
		USkeleton* Skeleton = NewObject<USkeleton>(GetTransientPackage());
		Skeleton->AddToRoot();
		{
			FReferenceSkeletonModifier Modifier(Skeleton);
			Modifier.Add(FMeshBoneInfo(TEXT("root"), TEXT("root"), INDEX_NONE), FTransform::Identity);
			Modifier.Add(FMeshBoneInfo(TEXT("pelvis"), TEXT("pelvis"), 0), FTransform(FVector(0, 0, 95)));
			Modifier.Add(FMeshBoneInfo(TEXT("upperarm_l"), TEXT("upperarm_l"), 1), FTransform(FVector(0, -20, 45)));
			Modifier.Add(FMeshBoneInfo(TEXT("lowerarm_l"), TEXT("lowerarm_l"), 2), FTransform(FVector(0, -28, 0)));
			Modifier.Add(FMeshBoneInfo(TEXT("hand_l"), TEXT("hand_l"), 3), FTransform(FVector(0, -26, 0)));
		}
		FKelvimoPoseNode Node;
		Node.bone_map[0].BoneName = FName(TEXT("pelvis"));
		Node.bone_map[16].BoneName = FName(TEXT("upperarm_l"));
		Node.bone_map[18].BoneName = FName(TEXT("lowerarm_l"));
		Node.InitBoneMap();

		FLiveLinkClient Client;
		const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(free_port());
		Client.AddSource(Source);
		FKelvimoSource::SetInstance(Source);
		const float Half = std::sqrt(0.5f);
		using namespace kelvimo_tests;
		ASSERT_TRUE(send_datagram(Source->get_port(), bundle({vmc_bone("Hips", 0.0f, 0.95f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f), vmc_bone("LeftUpperArm", -0.1f, 0.0f, 0.0f, 0.0f, Half, 0.0f, Half)})));
		FLiveLinkSubjectFrameData Frame;
		ASSERT_TRUE(kelvimo_tests::WaitUntil([&] {
			Client.ForceTick();
			return Client.EvaluateFrame_AnyThread(Source->get_subject_name(), ULiveLinkAnimationRole::StaticClass(), Frame);
		})) << "the frame never reached Live Link";

		const standin::FAnimEvaluation Result = standin::evaluate_skeletal_control(Node, *Skeleton);
		const FVector UpperArm = Result.ComponentSpace[3].GetTranslation() - Result.ComponentSpace[2].GetTranslation();
		const FVector Forearm = Result.ComponentSpace[4].GetTranslation() - Result.ComponentSpace[3].GetTranslation();
		EXPECT_TRUE(UpperArm.Equals(FVector(28, 0, 0), 1e-3)) << text(UpperArm.ToString());
		EXPECT_TRUE(Forearm.Equals(FVector(26, 0, 0), 1e-3)) << text(Forearm.ToString());
		EXPECT_TRUE(Result.ComponentSpace[2].GetTranslation().Equals(FVector(0, -20, 140), 1e-3)) << text(Result.ComponentSpace[2].GetTranslation().ToString());

		FKelvimoSource::SetInstance(nullptr);
		EXPECT_TRUE(kelvimo_tests::WaitUntil([&] {
			return Source->RequestSourceShutdown();
		})) << "the source did not agree to shut down";
		Skeleton->RemoveFromRoot();
	}
} // namespace
