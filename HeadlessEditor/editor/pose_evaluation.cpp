/*
 * Prepares a blueprint's pose node for evaluation and turns engine poses into plain data that can
 * be compared and printed. SetUpPose is the main path: it compiles the file, takes the first
 * skeletal control, builds the reference pose and the pose that feeds the node, and stops at the
 * first step that fails. The steps share one FPoseSetup and read what earlier ones stored there,
 * so their order matters. The other functions work on finished poses, the Live Link client or the
 * node's debug data.
 */
#include "editor/pose_evaluation.h"

#include "AnimGraphNode_Base.h"
#include "Animation/AnimNodeBase.h"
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
#include "editor/text_conversion.h"
#include "kelvimo_joints.h"
#include "session/output_text.h"

#include <algorithm>
#include <cmath>

namespace HeadlessEditor
{
	namespace
	{
		// A bone counts as moved when it is this far from its reference place or turn; well above the
		// rounding of composing a pose, well below anything a performer does.
		constexpr double MovedCentimetres = 0.01;
		// The dot of two unit quaternions is the cosine of half the angle between them, so this
		// limit is a turn of about 0.00028 radians, or 0.016 degrees.
		constexpr double MovedQuatDot = 1.0 - 1e-8;

		// The joints a picture labels; the node's bone map holds one entry per joint, in the joint table's order.
		constexpr const char* LabelledJoints[] = {"pelvis", "head", "l_hand", "r_hand", "l_foot", "r_foot"};
		// ReadJointBones uses find_joint's result as an index without checking it, so a name
		// missing from the table has to stop the build here.
		static_assert(std::ranges::none_of(LabelledJoints, [](const char* Joint) {
			return kelvimo_joints::find_joint(Joint) == kelvimo_joints::none;
		}),
			"every labelled joint is in the joint table");

		// The runtime node a graph node stands for: its struct property that is a skeletal control.
		FAnimNode_SkeletalControlBase* FindSkeletalControl(UAnimGraphNode_Base& Node)
		{
			for (TFieldIterator<FProperty> It(Node.GetClass()); It; ++It)
			{
				FStructProperty* Property = CastField<FStructProperty>(*It);
				if (Property != nullptr && Property->Struct != nullptr && Property->Struct->IsChildOf(FAnimNode_SkeletalControlBase::StaticStruct()))
				{
					// The runtime node is a member of the graph node, so this points into Node and
					// is valid only as long as Node lives.
					return Property->ContainerPtrToValuePtr<FAnimNode_SkeletalControlBase>(&Node);
				}
			}
			return nullptr;
		}

		// The node's 24-entry bone map (the runtime node's `bone_map`, one FBoneReference per joint), found
		// through reflection as the editor's details panel finds it; null when the node has none.
		const FBoneReference* FindBoneMap(UAnimGraphNode_Base& Node)
		{
			for (TFieldIterator<FProperty> It(Node.GetClass()); It; ++It)
			{
				FStructProperty* Runtime = CastField<FStructProperty>(*It);
				if (Runtime == nullptr || Runtime->Struct == nullptr)
				{
					continue;
				}
				FStructProperty* Map = CastField<FStructProperty>(Runtime->Struct->FindPropertyByName(FName(TEXT("bone_map"))));
				// The name alone is not enough: callers index the result up to joint_count - 1, so
				// the property must also be a fixed array of bone references of exactly that
				// length.
				if (Map != nullptr && Map->Struct == FBoneReference::StaticStruct() && Map->ArrayDim == kelvimo_joints::joint_count)
				{
					// Two offsets are added: the runtime struct inside the graph node, then the
					// map inside that struct. The result points at the first entry, in memory that
					// Node owns.
					return Map->ContainerPtrToValuePtr<FBoneReference>(Runtime->ContainerPtrToValuePtr<void>(&Node));
				}
			}
			return nullptr;
		}

		// The bones the node's bone map names for the joints a picture labels.
		std::vector<std::pair<std::string, std::string>> ReadJointBones(UAnimGraphNode_Base& Node)
		{
			std::vector<std::pair<std::string, std::string>> JointBones;
			if (const FBoneReference* BoneMap = FindBoneMap(Node))
			{
				for (const char* Joint : LabelledJoints)
				{
					const FBoneReference& Entry = BoneMap[kelvimo_joints::find_joint(Joint)];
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
				// The default: the joint's own name if the skeleton has that bone, otherwise
				// empty, which FindFacing takes as no bone.
				Bones[Joint] = Reference.FindBoneIndex(FName(ToFString(Name))) != INDEX_NONE ? Name : "";
			}
			if (const FBoneReference* BoneMap = FindBoneMap(Node))
			{
				for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
				{
					// Only an entry that names a bone replaces the default. If pelvis is mapped to
					// Hips the result is Hips; if its entry is None, the default stays.
					if (!BoneMap[Joint].BoneName.IsNone())
					{
						Bones[Joint] = ToStd(BoneMap[Joint].BoneName.ToString());
					}
				}
			}
			return Bones;
		}

		FPosedSkeleton ReferencePose(const FReferenceSkeleton& Reference)
		{
			TArray<FTransform> ComponentSpace;
			for (int32 Index = 0; Index < Reference.GetNum(); ++Index)
			{
				// The reference pose is stored relative to each parent; this call composes a bone
				// with its ancestors, giving the same space as an evaluated pose.
				ComponentSpace.Add(FAnimationRuntime::GetComponentSpaceTransformRefPose(Reference, Index));
			}
			return ToPosedSkeleton(Reference, ComponentSpace);
		}

	}

	// ComponentSpace needs one entry for each bone of Reference, in the same order. Bone order is
	// kept, so the parent indices stay valid in the result. Scale is not carried over.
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

	int CountMovedBones(const FPosedSkeleton& Reference, const FPosedSkeleton& Posed)
	{
		int Moved = 0;
		// Bones are paired by index, not by name, so both poses must come from the same skeleton,
		// and Reference must have at least as many bones as Posed.
		for (std::size_t Index = 0; Index < Posed.Bones.size(); ++Index)
		{
			const FRigidTransform& A = Reference.Bones[Index].Transform;
			const FRigidTransform& B = Posed.Bones[Index].Transform;
			const double Distance = kelvimo_math::length(A.translation - B.translation);
			// A quaternion and its negative are the same turn, so the sign of the dot is dropped;
			// otherwise an unmoved bone could count as moved.
			const double Dot = std::abs(kelvimo_math::dot(A.rotation, B.rotation));
			// NaN compares false both ways, so a broken bone counts as moved and shows up later.
			if (!(Distance <= MovedCentimetres) || !(Dot >= MovedQuatDot))
			{
				++Moved;
			}
		}
		return Moved;
	}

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
			// The first animation subject is taken even without a frame, then gives way to the
			// first one that has a frame. With A lacking a frame and B and C having one, B is
			// reported.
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

	namespace
	{
		// The first node that is a skeletal control; false when there is none.
		bool FindPoseNode(FPoseSetup& Out, std::size_t& OutNodeIndex)
		{
			for (std::size_t Index = 0; Index < Out.Compiled.Nodes.size(); ++Index)
			{
				UAnimGraphNode_Base& Node = *Out.Compiled.Nodes[Index];
				// Runtime is overwritten at each try, so it ends null when no node matches.
				Out.Runtime = FindSkeletalControl(Node);
				if (Out.Runtime != nullptr)
				{
					// Nodes, titles and input poses are parallel lists, so the index found here
					// also picks the node's input pose in SetUpInputPose.
					Out.NodeTitle = Out.Compiled.Report.NodeTitles[Index];
					Out.PictureOptions.JointBones = ReadJointBones(Node);
					OutNodeIndex = Index;
					return true;
				}
			}
			return false;
		}

		// What feeds the node, as the blueprint says, and that pose in component space (the reference
		// pose when nothing feeds it).
		bool SetUpInputPose(FPoseSetup& Out, std::size_t NodeIndex, std::string& OutProblem)
		{
			const FReferenceSkeleton& Skeleton = Out.Compiled.Skeleton->GetReferenceSkeleton();
			// Read before the input pose is made, because MakeInputPose takes these bones.
			Out.DrivenBones = ReadDrivenBones(*Out.Compiled.Nodes[NodeIndex], Skeleton);
			if (!MakeInputPose(Out.Compiled.InputPoses[NodeIndex], *Out.Compiled.Skeleton, Out.DrivenBones, Out.Input, OutProblem))
			{
				return false;
			}
			// Out.Reference must be filled in by now; this copy is what remains when nothing feeds
			// the node.
			Out.InputPose = Out.Reference;
			if (Out.Input.bGiven)
			{
				TArray<FTransform> ComponentSpace;
				for (int32 Bone = 0; Bone < Skeleton.GetNum(); ++Bone)
				{
					const int32 Parent = Skeleton.GetParentIndex(Bone);
					// Engine transforms apply left to right: the bone's own first, then its
					// parent's. A parent comes before its children in a reference skeleton, so its
					// entry is already there. With no turn or scale, a root at height 10 and a
					// child 5 above it put the child at 15.
					ComponentSpace.Add(Parent == INDEX_NONE ? Out.Input.Local[Bone] : Out.Input.Local[Bone] * ComponentSpace[Parent]);
				}
				Out.InputPose = ToPosedSkeleton(Skeleton, ComponentSpace);
			}
			return true;
		}
	}

	bool SetUpPose(const std::string& Path, FPoseSetup& Out, std::string& OutError)
	{
		if (!CompileBlueprintFile(Path, Out.Compiled, OutError))
		{
			return false;
		}
		const std::string Name = FileName(Path);
		// A compile that ran can still have reported errors, so the count is checked before any
		// node is used.
		if (Out.Compiled.Report.NumErrors > 0)
		{
			OutError = Name + " does not compile (" + std::to_string(Out.Compiled.Report.NumErrors) + " errors; see: compile " + Name + ")";
			return false;
		}
		std::size_t NodeIndex = 0;
		if (!FindPoseNode(Out, NodeIndex))
		{
			OutError = Name + " has no pose node to evaluate (a Kelvimo Body Pose node, or another skeletal control)";
			return false;
		}
		// Has to come before SetUpInputPose, which starts from this pose.
		Out.Reference = ReferencePose(Out.Compiled.Skeleton->GetReferenceSkeleton());
		std::string Problem;
		if (!SetUpInputPose(Out, NodeIndex, Problem))
		{
			OutError = Name + ": " + Problem;
			return false;
		}
		// Empty text means the pose can be used; anything else is the reason it cannot.
		Problem = FindPoseProblem(Out.Reference);
		if (!Problem.empty())
		{
			OutError = Name + ": the skeleton's reference pose cannot be used: " + Problem;
			return false;
		}
		Out.PictureOptions.Title = Name;
		return true;
	}

	std::vector<std::string> DebugLines(FAnimNode_SkeletalControlBase& Node, const UAnimInstance* Instance)
	{
		FNodeDebugData DebugData(Instance);
		Node.GatherDebugData(DebugData);
		std::vector<std::string> Lines;
		for (const FNodeDebugData::FFlattenedDebugData& Line : DebugData.GetFlattenedDebugData())
		{
			// Two spaces for each level: a line at indent 3 starts with six.
			Lines.push_back(std::string(static_cast<std::size_t>(2 * Line.Indent), ' ') + ToStd(Line.DebugLine));
		}
		return Lines;
	}

	kelvimo_facing::FQuarterTurns FindFacing(const FPosedSkeleton& Pose, const std::array<std::string, kelvimo_joints::joint_count>& DrivenBones)
	{
		// Gives a joint's position as a pointer into Pose, or null when the joint drives no bone
		// or the pose has no bone of that name. find_facing receives those nulls as they are.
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
		// A negative index means no bone was found, and must be caught before it is used on Bones.
		if (Pelvis < 0)
		{
			return "no pelvis bone found";
		}
		const FPoseVector& At = Posed.Bones[Pelvis].Transform.translation;
		return "pelvis (" + Posed.Bones[Pelvis].Name + ") at " + Fixed(At.x, 1) + " " + Fixed(At.y, 1) + " " + Fixed(At.z, 1) + " cm";
	}
}
