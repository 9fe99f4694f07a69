// tpose: a model file's skeleton straightened into the T-pose the pose node takes its input as (spine
// and neck up, arms level to the side, legs down), shown bone by bone and written as a one-frame glTF
// animation, which the engine imports as an animation asset of the skeleton to feed the node.

#include "commands/commands.h"
#include "editor/joint_names.h"
#include "formats/bone_map_suggestion.h"
#include "formats/pose_gltf.h"
#include "formats/skeleton_import.h"
#include "formats/skeleton_reader.h"
#include "formats/tpose_straightening.h"
#include "kelvimo_facing.h"
#include "session/command_options.h"
#include "session/output_text.h"
#include "session/session.h"

#include <array>
#include <vector>

namespace HeadlessEditor
{
	namespace
	{
		const char* AimName(int Joint)
		{
			// A character's hands keep their turn to the forearm, as its rig has them.
			if (Joint == kelvimo_joints::find_joint("l_wrist") || Joint == kelvimo_joints::find_joint("r_wrist"))
			{
				return "keeps its turn";
			}
			switch (TPoseAim(Joint))
			{
			case ETPoseAim::Up:
				return "up";
			case ETPoseAim::Down:
				return "down";
			case ETPoseAim::Side:
				return kelvimo_joints::joints[Joint].name[0] == 'l' ? "to the left" : "to the right";
			default:
				return "keeps its turn";
			}
		}

		// The skeleton's rest pose in component space: each bone's transform composed onto its parent's,
		// its place scaled by the parent's scale.
		std::vector<FRigidTransform> RestPose(const FImportedSkeleton& Skeleton, std::vector<int>& OutParents)
		{
			std::vector<FRigidTransform> Rest;
			std::vector<FPoseVector> Scales;
			for (const FImportedBone& Bone : Skeleton.Bones)
			{
				const FRigidTransform Local{FPoseVector{Bone.Translation[0], Bone.Translation[1], Bone.Translation[2]},
					kelvimo_math::normalized_or_identity(FPoseQuat{Bone.Rotation[0], Bone.Rotation[1], Bone.Rotation[2], Bone.Rotation[3]})};
				const FPoseVector Scale{Bone.Scale[0], Bone.Scale[1], Bone.Scale[2]};
				OutParents.push_back(Bone.ParentIndex);
				if (Bone.ParentIndex < 0)
				{
					Rest.push_back(Local);
					Scales.push_back(Scale);
					continue;
				}
				const FRigidTransform& Parent = Rest[static_cast<std::size_t>(Bone.ParentIndex)];
				const FPoseVector& ParentScale = Scales[static_cast<std::size_t>(Bone.ParentIndex)];
				const FPoseVector Scaled{Local.translation.x * ParentScale.x, Local.translation.y * ParentScale.y, Local.translation.z * ParentScale.z};
				Rest.push_back(kelvimo_math::compose(Parent, FRigidTransform{Scaled, Local.rotation}));
				Scales.push_back(FPoseVector{ParentScale.x * Scale.x, ParentScale.y * Scale.y, ParentScale.z * Scale.z});
			}
			return Rest;
		}

		// Each joint's bone, found by the bone names as `bonemap suggest` finds them.
		std::array<int, kelvimo_joints::joint_count> MappedBones(const FBoneMapSuggestion& Suggestion)
		{
			std::array<int, kelvimo_joints::joint_count> JointBones;
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				JointBones[Joint] = Suggestion.Joints[static_cast<std::size_t>(Joint)].Bone;
			}
			return JointBones;
		}

		void ShowTPose(FSession& Session, const std::string& Model, const FImportedSkeleton& Skeleton, const FBoneMapSuggestion& Suggestion,
			const FStraightenedSkeleton& Straight)
		{
			int Turned = 0;
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				Turned += Straight.JointBones[Joint] >= 0 && Straight.TurnedDegrees[Joint] >= 0.05 ? 1 : 0;
			}
			Session.PrintLine("T-pose of " + FileName(Model) + " (" + std::to_string(Skeleton.Bones.size()) + " bones, " +
				(Suggestion.Scheme.empty() ? std::string("no naming scheme recognised") : "named as " + Suggestion.Scheme) + ", facing " +
				kelvimo_facing::facing_name(Straight.Facing) + "): " + std::to_string(Turned) + " mapped bones turned");
			Session.PrintLine("  " + Padded("joint", 12) + Padded("bone", 28) + Padded("in the T-pose", 16) + "turned");
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				const int Bone = Straight.JointBones[Joint];
				if (Bone < 0)
				{
					Session.PrintLine("  " + Padded(kelvimo_joints::joints[Joint].name, 12) + Padded("(unset)", 28));
					continue;
				}
				Session.PrintLine("  " + Padded(kelvimo_joints::joints[Joint].name, 12) + Padded(Skeleton.Bones[static_cast<std::size_t>(Bone)].Name, 28) +
					Padded(AimName(Joint), 16) + Fixed(Straight.TurnedDegrees[Joint], 1) + " deg");
			}
		}

		// The T-pose is the file's rest pose and its one frame: read as a model file it feeds a
		// blueprint's node ("input_pose"), imported as an animation it feeds the node in the engine.
		void WriteTPose(FSession& Session, const std::string& Model, const std::string& Out, const FImportedSkeleton& Skeleton,
			const std::vector<int>& Parents, const FStraightenedSkeleton& Straight)
		{
			FPoseTake Take;
			for (std::size_t Bone = 0; Bone < Skeleton.Bones.size(); ++Bone)
			{
				Take.Rest.Bones.push_back(FPosedBone{Skeleton.Bones[Bone].Name, Parents[Bone], Straight.ComponentSpace[Bone]});
			}
			Take.FrameSeconds = {0.0};
			Take.Frames = {Straight.ComponentSpace};
			std::string Problem;
			if (!WriteTakeGltf(Take, Out, Problem))
			{
				Session.Error(Problem);
				return;
			}
			Session.PrintLine("Wrote the T-pose of " + FileName(Model) + " as a one-frame animation: " + Out);
		}

		FCommandSyntax MakeTPoseSyntax()
		{
			FCommandSyntax Syntax;
			Syntax.Command = "tpose";
			Syntax.Subject = "<model file>";
			Syntax.SubjectNoun = "a model file";
			Syntax.Options = {TextOption("--out", "<file.glb>")};
			return Syntax;
		}

		void RunTPose(FSession& Session, const std::vector<std::string>& Words)
		{
			static const FCommandSyntax Syntax = MakeTPoseSyntax();
			FCommandArguments Arguments;
			std::string Problem;
			if (!ReadCommandArguments(Syntax, Words, Arguments, Problem))
			{
				Session.Error(Problem);
				return;
			}
			const std::string Model = Session.ResolvePath(Arguments.GetSubject());
			FImportedSkeleton Skeleton;
			if (!ReadSkeletonIsolated(Model, Skeleton, Problem))
			{
				Session.Error("cannot read the model file " + Model + ": " + Problem);
				return;
			}
			const FBoneMapSuggestion Suggestion = SuggestBoneMap(Skeleton, JointNames());
			std::vector<int> Parents;
			const std::vector<FRigidTransform> Rest = RestPose(Skeleton, Parents);
			const FStraightenedSkeleton Straight = StraightenSkeleton(Parents, Rest, MappedBones(Suggestion));
			ShowTPose(Session, Model, Skeleton, Suggestion, Straight);
			if (Arguments.Has("--out"))
			{
				WriteTPose(Session, Model, Session.ResolvePath(Arguments.GetText("--out")), Skeleton, Parents, Straight);
			}
		}
	}

	void RegisterTPoseCommand(FSession& Session, FEditorContext& /*Context*/)
	{
		Session.AddCommand({"tpose", "<model file> [--out <file.glb>]",
			"straighten a skeleton's rest pose into the T-pose the pose node takes its input as (spine and neck up, arms level to the side, legs down; "
			"hands and feet keep their turn); show how far each mapped bone turned; --out writes it as a one-frame glTF animation (.glb or .gltf)",
			1, 3, RunTPose});
	}
}
