// pose and record: the blueprint's skeleton posed by its Kelvimo Body Pose node from the latest
// Live Link frame, as the editor's viewport would show it, written as a picture, a glTF or a take.

#include "AnimGraphNode_Base.h"
#include "Animation/BoneReference.h"
#include "Animation/Skeleton.h"
#include "AnimationRuntime.h"
#include "BoneControllers/AnimNode_SkeletalControlBase.h"
#include "LiveLinkClient.h"
#include "ReferenceSkeleton.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "blueprint_compiler.h"
#include "clip_play.h"
#include "commands.h"
#include "editor_context.h"
#include "input_pose.h"
#include "kelvimo_facing.h"
#include "kelvimo_joints.h"
#include "motion_clip.h"
#include "pose_gltf.h"
#include "pose_picture.h"
#include "posed_skeleton.h"
#include "session.h"
#include "session_sender.h"
#include "standin/anim_evaluation.h"
#include "stream_player.h"
#include "text_conversion.h"
#include "vmc_sender.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <thread>

namespace HeadlessEditor
{
	namespace
	{
		// A bone counts as moved when it is this far from its reference place or turn; well above the
		// rounding of composing a pose, well below anything a performer does.
		constexpr double MovedCentimetres = 0.01;
		constexpr double MovedQuatDot = 1.0 - 1e-8;
		constexpr double DefaultRecordRate = 30.0;
		constexpr double LongestRecordSeconds = 600.0;

		// The joints a picture labels; the node's bone map holds one entry per joint, in the joint table's order.
		constexpr const char* LabelledJoints[] = {"pelvis", "head", "l_hand", "r_hand", "l_foot", "r_foot"};
		static_assert(std::ranges::none_of(LabelledJoints, [](const char* Joint) {
			return kelvimo_joints::find_joint(Joint) == kelvimo_joints::none;
		}),
			"every labelled joint is in the joint table");

		std::string Fixed(double Value, int Decimals)
		{
			char Text[64];
			std::snprintf(Text, sizeof(Text), "%.*f", Decimals, Value);
			return Text;
		}

		std::string FileName(const std::string& Path)
		{
			return std::filesystem::path(Path).filename().string();
		}

		// The runtime node a graph node stands for: its struct property that is a skeletal control.
		FAnimNode_SkeletalControlBase* FindSkeletalControl(UAnimGraphNode_Base& Node)
		{
			for (TFieldIterator<FProperty> It(Node.GetClass()); It; ++It)
			{
				FStructProperty* Property = CastField<FStructProperty>(*It);
				if (Property != nullptr && Property->Struct != nullptr && Property->Struct->IsChildOf(FAnimNode_SkeletalControlBase::StaticStruct()))
				{
					return Property->ContainerPtrToValuePtr<FAnimNode_SkeletalControlBase>(&Node);
				}
			}
			return nullptr;
		}

		// The bones the node's bone map names for the joints a picture labels.
		std::vector<std::pair<std::string, std::string>> ReadJointBones(UAnimGraphNode_Base& Node)
		{
			std::vector<std::pair<std::string, std::string>> JointBones;
			for (TFieldIterator<FProperty> It(Node.GetClass()); It; ++It)
			{
				FStructProperty* Runtime = CastField<FStructProperty>(*It);
				if (Runtime == nullptr || Runtime->Struct == nullptr)
				{
					continue;
				}
				FStructProperty* Map = CastField<FStructProperty>(Runtime->Struct->FindPropertyByName(FName(TEXT("bone_map"))));
				if (Map == nullptr || Map->Struct != FBoneReference::StaticStruct() || Map->ArrayDim != kelvimo_joints::joint_count)
				{
					continue;
				}
				void* Container = Runtime->ContainerPtrToValuePtr<void>(&Node);
				for (const char* Joint : LabelledJoints)
				{
					const FBoneReference& Entry = *Map->ContainerPtrToValuePtr<FBoneReference>(Container, kelvimo_joints::find_joint(Joint));
					if (!Entry.BoneName.IsNone())
					{
						JointBones.emplace_back(Joint, ToStd(Entry.BoneName.ToString()));
					}
				}
			}
			return JointBones;
		}

		// Per joint, the bone the node drives: its bone-map entry, or else the joint's own name when the
		// skeleton has such a bone (what the default remap gives). The straightening turns these.
		std::array<std::string, kelvimo_joints::joint_count> ReadDrivenBones(UAnimGraphNode_Base& Node, const FReferenceSkeleton& Reference)
		{
			std::array<std::string, kelvimo_joints::joint_count> Bones;
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				const char* Name = kelvimo_joints::joints[Joint].name;
				Bones[Joint] = Reference.FindBoneIndex(FName(ToFString(Name))) != INDEX_NONE ? Name : "";
			}
			for (TFieldIterator<FProperty> It(Node.GetClass()); It; ++It)
			{
				FStructProperty* Runtime = CastField<FStructProperty>(*It);
				if (Runtime == nullptr || Runtime->Struct == nullptr)
				{
					continue;
				}
				FStructProperty* Map = CastField<FStructProperty>(Runtime->Struct->FindPropertyByName(FName(TEXT("bone_map"))));
				if (Map == nullptr || Map->Struct != FBoneReference::StaticStruct() || Map->ArrayDim != kelvimo_joints::joint_count)
				{
					continue;
				}
				void* Container = Runtime->ContainerPtrToValuePtr<void>(&Node);
				for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
				{
					const FBoneReference& Entry = *Map->ContainerPtrToValuePtr<FBoneReference>(Container, Joint);
					if (!Entry.BoneName.IsNone())
					{
						Bones[Joint] = ToStd(Entry.BoneName.ToString());
					}
				}
			}
			return Bones;
		}

		FPosedSkeleton ToPosedSkeleton(const FReferenceSkeleton& Reference, const TArray<FTransform>& ComponentSpace)
		{
			FPosedSkeleton Pose;
			for (int32 Index = 0; Index < Reference.GetNum(); ++Index)
			{
				const FVector Position = ComponentSpace[Index].GetTranslation();
				const FQuat Rotation = ComponentSpace[Index].GetRotation();
				Pose.Bones.push_back(FPosedBone{ToStd(Reference.GetBoneName(Index).ToString()), Reference.GetParentIndex(Index),
					FRigidTransform{FPoseVector{Position.X, Position.Y, Position.Z}, FPoseQuat{Rotation.X, Rotation.Y, Rotation.Z, Rotation.W}}});
			}
			return Pose;
		}

		FPosedSkeleton ReferencePose(const FReferenceSkeleton& Reference)
		{
			TArray<FTransform> ComponentSpace;
			for (int32 Index = 0; Index < Reference.GetNum(); ++Index)
			{
				ComponentSpace.Add(FAnimationRuntime::GetComponentSpaceTransformRefPose(Reference, Index));
			}
			return ToPosedSkeleton(Reference, ComponentSpace);
		}

		int CountMovedBones(const FPosedSkeleton& Reference, const FPosedSkeleton& Posed)
		{
			int Moved = 0;
			for (std::size_t Index = 0; Index < Posed.Bones.size(); ++Index)
			{
				const FRigidTransform& A = Reference.Bones[Index].Transform;
				const FRigidTransform& B = Posed.Bones[Index].Transform;
				const double Distance = kelvimo_math::length(A.translation - B.translation);
				const double Dot = std::abs(kelvimo_math::dot(A.rotation, B.rotation));
				// NaN compares false both ways, so a broken bone counts as moved and shows up later.
				if (!(Distance <= MovedCentimetres) || !(Dot >= MovedQuatDot))
				{
					++Moved;
				}
			}
			return Moved;
		}

		// What Live Link has for a pose node to read: the first animation subject, and its latest frame.
		struct FLiveLinkState
		{
			std::string Subject;
			int FrameId = -1;
			bool bHasFrame = false;
			// When the latest frame was made (it arrived), on the platform clock; -1 with no frame.
			double FrameTime = -1.0;

			std::string Describe() const
			{
				if (Subject.empty())
				{
					return "no Live Link subject";
				}
				if (!bHasFrame)
				{
					return "Live Link subject \"" + Subject + "\" has no frame yet";
				}
				return "Live Link subject \"" + Subject + "\", frame " + std::to_string(FrameId);
			}

			// Why a pose that moved no bone passed through.
			std::string WhyPassedThrough() const
			{
				return bHasFrame ? std::string("the node moved no bone") : Describe();
			}
		};

		FLiveLinkState ReadLiveLinkState(FLiveLinkClient& Client)
		{
			FLiveLinkState State;
			for (const FLiveLinkSubjectKey& Key : Client.GetSubjects(/*bIncludeDisabledSubject*/ false, /*bIncludeVirtualSubject*/ false))
			{
				if (!Client.DoesSubjectSupportsRole_AnyThread(Key.SubjectName, ULiveLinkAnimationRole::StaticClass()))
				{
					continue;
				}
				FLiveLinkSubjectFrameData Frame;
				const bool bHasFrame = Client.EvaluateFrame_AnyThread(Key.SubjectName, ULiveLinkAnimationRole::StaticClass(), Frame);
				if (State.Subject.empty() || (bHasFrame && !State.bHasFrame))
				{
					State.Subject = ToStd(Key.SubjectName.ToString());
					State.bHasFrame = bHasFrame;
					const FLiveLinkAnimationFrameData* Pose = bHasFrame ? Frame.FrameData.Cast<FLiveLinkAnimationFrameData>() : nullptr;
					State.FrameId = Pose != nullptr ? Pose->FrameId : -1;
					State.FrameTime = Pose != nullptr ? Pose->WorldTime.GetOffsettedTime() : -1.0;
				}
			}
			return State;
		}

		// The blueprint compiled and its pose node found, ready to evaluate.
		struct FPoseSetup
		{
			FCompiledBlueprint Compiled;
			FAnimNode_SkeletalControlBase* Runtime = nullptr;
			std::string NodeTitle;
			FPosePictureOptions PictureOptions;
			FPosedSkeleton Reference;
			// Per joint, the bone the node drives (empty for none).
			std::array<std::string, kelvimo_joints::joint_count> DrivenBones;
			// What feeds the node, and that pose in component space: what a bone counts as moved from.
			FInputPose Input;
			FPosedSkeleton InputPose;

			const TArray<FTransform>* GivenInput() const
			{
				return Input.bGiven ? &Input.Local : nullptr;
			}
		};

		// The lines `showdebug animation` shows for the node and what feeds it.
		std::vector<std::string> DebugLines(FAnimNode_SkeletalControlBase& Node, const UAnimInstance* Instance)
		{
			FNodeDebugData DebugData(Instance);
			Node.GatherDebugData(DebugData);
			std::vector<std::string> Lines;
			for (const FNodeDebugData::FFlattenedDebugData& Line : DebugData.GetFlattenedDebugData())
			{
				Lines.push_back(std::string(static_cast<std::size_t>(2 * Line.Indent), ' ') + ToStd(Line.DebugLine));
			}
			return Lines;
		}

		bool SetUpPose(const std::string& Path, FPoseSetup& Out, std::string& OutError)
		{
			if (!CompileBlueprintFile(Path, Out.Compiled, OutError))
			{
				return false;
			}
			const std::string Name = FileName(Path);
			if (Out.Compiled.Report.NumErrors > 0)
			{
				OutError = Name + " does not compile (" + std::to_string(Out.Compiled.Report.NumErrors) + " errors; see: compile " + Name + ")";
				return false;
			}
			std::size_t NodeIndex = 0;
			for (std::size_t Index = 0; Index < Out.Compiled.Nodes.size() && Out.Runtime == nullptr; ++Index)
			{
				UAnimGraphNode_Base& Node = *Out.Compiled.Nodes[Index];
				Out.Runtime = FindSkeletalControl(Node);
				if (Out.Runtime != nullptr)
				{
					Out.NodeTitle = Out.Compiled.Report.NodeTitles[Index];
					Out.PictureOptions.JointBones = ReadJointBones(Node);
					NodeIndex = Index;
				}
			}
			if (Out.Runtime == nullptr)
			{
				OutError = Name + " has no pose node to evaluate (a Kelvimo Body Pose node, or another skeletal control)";
				return false;
			}
			const FReferenceSkeleton& Skeleton = Out.Compiled.Skeleton->GetReferenceSkeleton();
			std::string InputProblem;
			Out.DrivenBones = ReadDrivenBones(*Out.Compiled.Nodes[NodeIndex], Skeleton);
			if (!MakeInputPose(Out.Compiled.InputPoses[NodeIndex], *Out.Compiled.Skeleton, Out.DrivenBones, Out.Input, InputProblem))
			{
				OutError = Name + ": " + InputProblem;
				return false;
			}
			Out.Reference = ReferencePose(Skeleton);
			Out.InputPose = Out.Reference;
			if (Out.Input.bGiven)
			{
				TArray<FTransform> ComponentSpace;
				for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
				{
					const int32 Parent = Skeleton.GetParentIndex(Bone);
					ComponentSpace.Add(Parent == INDEX_NONE ? Out.Input.Local[Bone] : Out.Input.Local[Bone] * ComponentSpace[Parent]);
				}
				Out.InputPose = ToPosedSkeleton(Skeleton, ComponentSpace);
			}
			const std::string Problem = FindPoseProblem(Out.Reference);
			if (!Problem.empty())
			{
				OutError = Name + ": the skeleton's reference pose cannot be used: " + Problem;
				return false;
			}
			Out.PictureOptions.Title = Name;
			return true;
		}

		// The way the character faces in the pose it is given, as the node finds it.
		kelvimo_facing::FQuarterTurns FindFacing(const FPosedSkeleton& Pose, const std::array<std::string, kelvimo_joints::joint_count>& DrivenBones)
		{
			const auto Place = [&](const char* Joint) -> const FPoseVector* {
				const std::string& Bone = DrivenBones[static_cast<std::size_t>(kelvimo_joints::find_joint(Joint))];
				for (const FPosedBone& Posed : Pose.Bones)
				{
					if (!Bone.empty() && Posed.Name == Bone)
					{
						return &Posed.Transform.translation;
					}
				}
				return nullptr;
			};
			return kelvimo_facing::find_facing(Place("l_hip"), Place("r_hip"), Place("pelvis"), Place("head"));
		}

		std::string DescribePelvis(const FPoseSetup& Setup, const FPosedSkeleton& Posed)
		{
			const int Pelvis = FindJointBone(Posed, Setup.PictureOptions, "pelvis");
			if (Pelvis < 0)
			{
				return "no pelvis bone found";
			}
			const FPoseVector& At = Posed.Bones[Pelvis].Transform.translation;
			return "pelvis (" + Posed.Bones[Pelvis].Name + ") at " + Fixed(At.x, 1) + " " + Fixed(At.y, 1) + " " + Fixed(At.z, 1) + " cm";
		}

		struct FPoseArguments
		{
			std::string Blueprint;
			std::string Picture;
			std::string Gltf;
		};

		bool ParsePoseArguments(FSession& Session, const std::vector<std::string>& Arguments, FPoseArguments& Out, std::string& OutError)
		{
			Out.Blueprint = Session.ResolvePath(Arguments[0]);
			for (std::size_t Index = 1; Index < Arguments.size(); Index += 2)
			{
				const std::string& Option = Arguments[Index];
				if (Option != "--png" && Option != "--gltf")
				{
					OutError = "unknown option \"" + Option + "\" (pose takes --png <file> and --gltf <file>)";
					return false;
				}
				if (Index + 1 >= Arguments.size())
				{
					OutError = Option + " needs a file name";
					return false;
				}
				(Option == "--png" ? Out.Picture : Out.Gltf) = Session.ResolvePath(Arguments[Index + 1]);
			}
			return true;
		}

		void RunPose(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			FPoseArguments Options;
			std::string Problem;
			if (!ParsePoseArguments(Session, Arguments, Options, Problem))
			{
				Session.Error(Problem);
				return;
			}
			// What arrived since the last action becomes the latest frame, as at the start of an
			// editor frame.
			Context.Tick();
			FPoseSetup Setup;
			if (!SetUpPose(Options.Blueprint, Setup, Problem))
			{
				Session.Error(Problem);
				return;
			}
			const FLiveLinkState LiveLink = ReadLiveLinkState(Context.GetLiveLink());
			standin::FSkeletalControlEvaluator Evaluator(*Setup.Runtime, *Setup.Compiled.Skeleton);
			const standin::FAnimEvaluation Evaluation = Evaluator.Evaluate(1.f / 30.f, Setup.GivenInput());
			const FPosedSkeleton Posed = ToPosedSkeleton(Setup.Compiled.Skeleton->GetReferenceSkeleton(), Evaluation.ComponentSpace);
			const int BoneCount = static_cast<int>(Posed.Bones.size());

			const std::string Name = FileName(Options.Blueprint);
			const std::string Skeleton = FileName(Setup.Compiled.Report.SkeletonFile);
			Session.PrintLine("Posing " + Name + " (" + Skeleton + ", " + std::to_string(BoneCount) + " bones) with " + Setup.NodeTitle + "; " + LiveLink.Describe());
			const std::string PoseProblem = FindPoseProblem(Posed);
			if (!PoseProblem.empty())
			{
				Session.Error(Name + ": the evaluated pose cannot be shown: " + PoseProblem);
				return;
			}
			if (Setup.Input.bGiven)
			{
				Session.PrintLine("  input pose: " + Setup.Input.Description);
			}
			// What the node was given is what a bone counts as moved from: the reference pose unless the
			// blueprint feeds it another.
			const std::string From = Setup.Input.bGiven ? "its input pose" : "the reference pose";
			const int Moved = CountMovedBones(Setup.InputPose, Posed);
			if (Moved > 0)
			{
				Session.PrintLine("  " + std::to_string(Moved) + " of " + std::to_string(BoneCount) + " bones moved from " + From + "; " + DescribePelvis(Setup, Posed));
				Setup.PictureOptions.Description = Setup.NodeTitle + " on " + Skeleton + ", " + LiveLink.Describe();
			}
			else
			{
				Session.PrintLine("  the pose passes through (" + LiveLink.WhyPassedThrough() + "): every bone is at " + (Setup.Input.bGiven ? "its input pose" : "its reference pose") + "; " + DescribePelvis(Setup, Posed));
				Setup.PictureOptions.Description = (Setup.Input.bGiven ? "input pose" : "reference pose") + std::string(" of ") + Skeleton + " (the pose passed through: " + LiveLink.WhyPassedThrough() + ")";
			}
			Session.PrintLine("  showdebug animation:");
			for (const std::string& Line : DebugLines(*Setup.Runtime, Evaluator.GetAnimInstance()))
			{
				Session.PrintLine("    " + Line);
			}

			if (!Options.Picture.empty())
			{
				// The views look at the character's front and its left side, however it faces: a
				// character facing elsewhere is drawn turned back to face +X.
				const kelvimo_facing::FQuarterTurns Facing = FindFacing(Setup.InputPose, Setup.DrivenBones);
				FPosedSkeleton Drawn = Posed;
				for (FPosedBone& Bone : Drawn.Bones)
				{
					Bone.Transform.translation = kelvimo_facing::turn(4 - Facing, Bone.Transform.translation);
					Bone.Transform.rotation = kelvimo_facing::turn(4 - Facing, Bone.Transform.rotation);
				}
				if (Facing != 0)
				{
					Setup.PictureOptions.Description += std::string("; it faces ") + kelvimo_facing::facing_name(Facing) + ", drawn turned to face the front view";
				}
				if (WritePosePicture(Drawn, Options.Picture, Setup.PictureOptions, Problem))
				{
					Session.PrintLine("  wrote the picture " + Options.Picture);
				}
				else
				{
					Session.Error(Problem);
				}
			}
			if (!Options.Gltf.empty())
			{
				if (WritePoseGltf(Posed, Options.Gltf, Problem))
				{
					Session.PrintLine("  wrote the glTF " + Options.Gltf);
				}
				else
				{
					Session.Error(Problem);
				}
			}
		}

		struct FRecordArguments
		{
			std::string Blueprint;
			std::string Out;
			double Seconds = 0.0;
			double FramesPerSecond = 0.0;
			// With a clip, record plays it as `stream play` would; its options as written.
			std::vector<std::string> PlayArguments;
		};

		bool ParseNumber(const std::string& Text, double& OutValue)
		{
			try
			{
				std::size_t Used = 0;
				OutValue = std::stod(Text, &Used);
				return Used == Text.size() && std::isfinite(OutValue);
			}
			catch (...)
			{
				return false;
			}
		}

		bool ParseRecordArguments(FSession& Session, const std::vector<std::string>& Arguments, FRecordArguments& Out, std::string& OutError)
		{
			Out.Blueprint = Session.ResolvePath(Arguments[0]);
			for (std::size_t Index = 1; Index < Arguments.size(); ++Index)
			{
				const std::string& Option = Arguments[Index];
				const bool bHasValue = Index + 1 < Arguments.size();
				if (Option == "--loop")
				{
					Out.PlayArguments.push_back(Option);
					continue;
				}
				if (Option != "--out" && Option != "--seconds" && Option != "--fps" && Option != "--play" && Option != "--to" && Option != "--scale" && Option != "--map")
				{
					OutError = "unknown option \"" + Option + "\" (see: help record)";
					return false;
				}
				if (!bHasValue)
				{
					OutError = Option + " needs a value";
					return false;
				}
				const std::string& Value = Arguments[++Index];
				if (Option == "--out")
				{
					Out.Out = Session.ResolvePath(Value);
				}
				else if (Option == "--seconds" || Option == "--fps")
				{
					double Number = 0.0;
					if (!ParseNumber(Value, Number) || Number <= 0.0 || (Option == "--seconds" && Number > LongestRecordSeconds) || (Option == "--fps" && Number > 240.0))
					{
						OutError = Option == "--seconds" ? "--seconds takes a time from 0 to 600 seconds, not \"" + Value + "\""
														 : "--fps takes a rate from 0 to 240 frames a second, not \"" + Value + "\"";
						return false;
					}
					(Option == "--seconds" ? Out.Seconds : Out.FramesPerSecond) = Number;
					Out.PlayArguments.insert(Out.PlayArguments.end(), {Option, Value});
				}
				else if (Option == "--play")
				{
					Out.PlayArguments.insert(Out.PlayArguments.begin(), Value);
				}
				else
				{
					Out.PlayArguments.insert(Out.PlayArguments.end(), {Option, Value});
				}
			}
			if (Out.Out.empty())
			{
				OutError = "record needs --out <take.glb>";
				return false;
			}
			// Found out before the recording, not after a minute of it.
			const std::filesystem::path Folder = std::filesystem::path(Out.Out).parent_path();
			const std::string Extension = std::filesystem::path(Out.Out).extension().string();
			std::error_code FileError;
			if (Extension != ".glb" && Extension != ".gltf")
			{
				OutError = "cannot write the take " + Out.Out + ": its name must end in .glb or .gltf";
				return false;
			}
			if (!Folder.empty() && !std::filesystem::is_directory(Folder, FileError))
			{
				OutError = "cannot write the take " + Out.Out + ": the folder " + Folder.string() + " does not exist";
				return false;
			}
			const bool bPlays = std::find(Arguments.begin(), Arguments.end(), "--play") != Arguments.end();
			if (!bPlays)
			{
				if (Out.PlayArguments.size() != (Out.Seconds > 0.0 ? 2u : 0u) + (Out.FramesPerSecond > 0.0 ? 2u : 0u))
				{
					OutError = "--to, --loop, --scale and --map go with --play <motion.bvh>";
					return false;
				}
				if (Out.Seconds <= 0.0)
				{
					OutError = "record needs --seconds S (or --play <motion.bvh> to record a clip as it plays)";
					return false;
				}
				Out.PlayArguments.clear();
			}
			return true;
		}

		void RunRecord(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			FRecordArguments Options;
			std::string Problem;
			if (!ParseRecordArguments(Session, Arguments, Options, Problem))
			{
				Session.Error(Problem);
				return;
			}
			FStreamPlayOptions PlayOptions;
			FMotionClip Clip;
			FVmcSender* Sender = nullptr;
			if (!Options.PlayArguments.empty())
			{
				if (!LoadClipToPlay(Session, Options.PlayArguments, PlayOptions, Clip, Problem))
				{
					Session.Error(Problem);
					return;
				}
				Sender = &SessionVmcSender();
				if (!Sender->Open(PlayOptions.Port, Problem))
				{
					Session.Error(Problem);
					return;
				}
			}

			Context.Tick();
			FPoseSetup Setup;
			if (!SetUpPose(Options.Blueprint, Setup, Problem))
			{
				Session.Error(Problem);
				return;
			}

			FPoseTake Take;
			Take.Rest = Setup.Reference;
			int FramesMoved = 0;
			std::string BrokenFrame;
			FLiveLinkState LastLiveLink;
			standin::FSkeletalControlEvaluator Evaluator(*Setup.Runtime, *Setup.Compiled.Skeleton);
			double PreviousSeconds = 0.0;
			// One editor frame: Live Link's tick, then the anim graph's evaluation of the latest frame,
			// stamped Seconds into the take.
			// While a clip plays, each frame sent is waited for (a bounded wait) before the tick that
			// evaluates it: a datagram sent a moment ago may not have reached the source yet, and the
			// take would hold the frame before it. A frame that never comes (no source on the port, or
			// one that cannot bind it) ends the waiting for the rest of the take, which then records what
			// Live Link has, as without a clip.
			double SeenFrameTime = ReadLiveLinkState(Context.GetLiveLink()).FrameTime;
			bool bFramesArrive = Sender != nullptr;
			const auto RecordFrameAt = [&](double Seconds) {
				Context.Tick();
				if (bFramesArrive)
				{
					const auto GiveUp = std::chrono::steady_clock::now() + std::chrono::seconds(1);
					while (ReadLiveLinkState(Context.GetLiveLink()).FrameTime == SeenFrameTime)
					{
						if (std::chrono::steady_clock::now() >= GiveUp)
						{
							bFramesArrive = false;
							break;
						}
						std::this_thread::sleep_for(std::chrono::milliseconds(1));
						Context.Tick();
					}
					SeenFrameTime = ReadLiveLinkState(Context.GetLiveLink()).FrameTime;
				}
				const double Delta = Take.Frames.empty() ? 0.0 : Seconds - PreviousSeconds;
				const standin::FAnimEvaluation Evaluation = Evaluator.Evaluate(static_cast<float>(Delta), Setup.GivenInput());
				const FPosedSkeleton Posed = ToPosedSkeleton(Setup.Compiled.Skeleton->GetReferenceSkeleton(), Evaluation.ComponentSpace);
				const std::string FrameProblem = FindPoseProblem(Posed);
				if (!FrameProblem.empty() || (!Take.FrameSeconds.empty() && !(Seconds > Take.FrameSeconds.back())))
				{
					// A frame that cannot be written is left out, and the first such is reported.
					if (BrokenFrame.empty() && !FrameProblem.empty())
					{
						BrokenFrame = "frame " + std::to_string(Take.Frames.size() + 1) + ": " + FrameProblem;
					}
					return;
				}
				FramesMoved += CountMovedBones(Setup.InputPose, Posed) > 0 ? 1 : 0;
				Take.FrameSeconds.push_back(Seconds);
				std::vector<FRigidTransform> Transforms;
				for (const FPosedBone& Bone : Posed.Bones)
				{
					Transforms.push_back(Bone.Transform);
				}
				Take.Frames.push_back(std::move(Transforms));
				PreviousSeconds = Seconds;
				LastLiveLink = ReadLiveLinkState(Context.GetLiveLink());
			};
			// Each frame is stamped with its tick, not with when it was taken, so a busy machine makes a
			// late frame, not a take whose length and spacing drift.
			FSteadyPlayClock Clock;
			bool bPlayed = true;
			if (Sender)
			{
				// While a clip plays, a frame is recorded after each frame sent, at that frame's time.
				FStreamPlayResult Result;
				bPlayed = PlayStream(Clip, PlayOptions, *Sender, Clock, RecordFrameAt, Result, Problem);
				Session.PrintLine(DescribeSentClip(PlayOptions, Result));
			}
			else
			{
				const double Rate = Options.FramesPerSecond > 0.0 ? Options.FramesPerSecond : DefaultRecordRate;
				const int FrameCount = static_cast<int>(std::floor(Options.Seconds * Rate + 1e-9)) + 1;
				const double Start = Clock.Now();
				for (int Frame = 0; Frame < FrameCount; ++Frame)
				{
					Clock.WaitUntil(Start + Frame / Rate);
					RecordFrameAt(Frame / Rate);
				}
			}

			const std::string Name = FileName(Options.Blueprint);
			const double Length = Take.FrameSeconds.empty() ? 0.0 : Take.FrameSeconds.back() - Take.FrameSeconds.front();
			Session.PrintLine("Recorded " + std::to_string(Take.Frames.size()) + " frames (" + Fixed(Length, 2) + " seconds) of " + Name + " with " + Setup.NodeTitle + "; bones moved in " + std::to_string(FramesMoved) + " of them; last: " + LastLiveLink.Describe());
			if (Setup.Input.bGiven)
			{
				Session.PrintLine("  input pose: " + Setup.Input.Description);
			}
			if (FramesMoved == 0)
			{
				Session.PrintLine("  the pose passed through in every frame (" + LastLiveLink.WhyPassedThrough() + "): the take holds " +
					(Setup.Input.bGiven ? "its input pose" : "the reference pose"));
			}
			if (!BrokenFrame.empty())
			{
				Session.Error(Name + ": left out frames that cannot be written; the first, " + BrokenFrame);
			}
			if (WriteTakeGltf(Take, Options.Out, Problem))
			{
				Session.PrintLine("  wrote the take " + Options.Out);
			}
			else
			{
				Session.Error(Problem);
			}
			if (!bPlayed)
			{
				Session.Error(Problem);
			}
		}
	}

	void RegisterPoseCommands(FSession& Session, FEditorContext& Context)
	{
		FEditorContext* ContextPtr = &Context;

		Session.AddCommand({"pose", "<blueprint.json> [--png <file>] [--gltf <file>]",
			"pose the blueprint's skeleton with its Kelvimo Body Pose node from the latest Live Link frame; show what moved, write a picture "
			"(front and side views) and/or a glTF (.gltf or .glb)",
			1, 5, [ContextPtr](FSession& Session, const std::vector<std::string>& Arguments) {
				RunPose(Session, *ContextPtr, Arguments);
			}});

		Session.AddCommand({"record", "<blueprint.json> --out <take.glb> (--seconds S [--fps N] | --play <motion.bvh> --to <port> [stream play's options])",
			"record a take: evaluate the pose node once per editor frame and write the frames as a glTF animation; with --play, send the clip "
			"as stream play does and record as it plays, else tick at --fps (30) for --seconds while another program streams",
			3, 32, [ContextPtr](FSession& Session, const std::vector<std::string>& Arguments) {
				RunRecord(Session, *ContextPtr, Arguments);
			}});
	}
}
