// Copyright kelvimo. All Rights Reserved.

#include "kelvimo_pose_node.h"

#include "Animation/AnimNodeBase.h"
#include "BoneContainer.h"
#include "BoneIndices.h"
#include "BonePose.h"
#include "Features/IModularFeatures.h"
#include "HAL/PlatformTime.h"
#include "ILiveLinkClient.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "kelvimo_source.h"
#include "pose_solver.h"

#include <cstring>

// The header tool reads the bone map's size as a number, so it is written as one there.
static_assert(UE_ARRAY_COUNT(FKelvimoPoseNode::bone_map) == kelvimo_bones::joint_count, "the bone map holds one entry per joint");

struct FKelvimoPoseSolveState
{
	TArray<kelvimo_pose::FSolveStep> steps;
	TArray<kelvimo_pose::FStepState> step_state;
	TArray<kelvimo_pose::FBoneResult> results;
	// Indexed by compact bone; only the steps' bones are filled each frame.
	TArray<kelvimo_pose::FPoseTransform> input_pose;
	kelvimo_pose::FJointFrame frame;
	kelvimo_pose::FPlanSize size;
	// What the last solve wrote, kept while its frame and its input bones stay the same bit for bit:
	// the engine evaluates far more often than a capture app sends frames, and the solve is pure.
	TArray<FBoneTransform> solved;
	kelvimo_facing::FQuarterTurns facing = 0;
	bool b_solved = false;
};

FKelvimoPoseSolveSlot::FKelvimoPoseSolveSlot() = default;

FKelvimoPoseSolveSlot::FKelvimoPoseSolveSlot(const FKelvimoPoseSolveSlot& Other)
{
	(void)Other;
}

FKelvimoPoseSolveSlot& FKelvimoPoseSolveSlot::operator=(const FKelvimoPoseSolveSlot& Other)
{
	(void)Other;
	// The buffers were made for this node's bones; the copied-from node's bones may differ.
	state.Reset();
	return *this;
}

FKelvimoPoseSolveSlot::~FKelvimoPoseSolveSlot() = default;

namespace kelvimo_pose_node_private
{
	void set_engine(FTransform& Out, const kelvimo_pose::FPoseTransform& Transform)
	{
		const kelvimo_pose::FPoseQuat& Rotation = Transform.rotation;
		const kelvimo_pose::FPoseVector& Translation = Transform.translation;
		const kelvimo_pose::FPoseVector& Scale = Transform.scale;
		Out.SetRotation(FQuat(Rotation.x, Rotation.y, Rotation.z, Rotation.w));
		Out.SetTranslation(FVector(Translation.x, Translation.y, Translation.z));
		Out.SetScale3D(FVector(Scale.x, Scale.y, Scale.z));
	}

	// The stores below keep a value and tell whether its bits changed, so that a cached solve is
	// reused only where solving again would give the same bits (a NaN equals itself here, and 0
	// differs from -0). Branch-free: most evaluations store what was already there.
	uint64_t store(double& Held, const double Value)
	{
		uint64_t Old;
		uint64_t New;
		std::memcpy(&Old, &Held, sizeof(double));
		std::memcpy(&New, &Value, sizeof(double));
		Held = Value;
		return Old ^ New;
	}

	uint64_t store(kelvimo_pose::FPoseVector& Held, const FVector& Value)
	{
		return store(Held.x, Value.X) | store(Held.y, Value.Y) | store(Held.z, Value.Z);
	}

	uint64_t store(kelvimo_pose::FPoseQuat& Held, const FQuat& Value)
	{
		return store(Held.x, Value.X) | store(Held.y, Value.Y) | store(Held.z, Value.Z) | store(Held.w, Value.W);
	}

	uint64_t store(kelvimo_pose::FPoseTransform& Held, const FTransform& Value)
	{
		return store(Held.rotation, Value.GetRotation()) | store(Held.translation, Value.GetTranslation()) | store(Held.scale, Value.GetScale3D());
	}
} // namespace kelvimo_pose_node_private

FKelvimoPoseNode::FKelvimoPoseNode()
	: current_retarget_asset(nullptr)
{
}

FKelvimoPoseNode::~FKelvimoPoseNode() = default;

void FKelvimoPoseNode::InitBoneMap()
{
	prepare_driven_bones(current_retarget_asset);
}

void FKelvimoPoseNode::prepare_driven_bones(const ULiveLinkRemapAsset* Remap)
{
	for (int32 Index = 0; Index < kelvimo_bones::joint_count; ++Index)
	{
		FBoneReference& Entry = bone_map[Index];
		// The skeleton may have changed since the indices were resolved.
		Entry.BoneIndex = INDEX_NONE;

		const FName& Joint = kelvimo_bones::joint(Index);
		if (!Entry.BoneName.IsNone())
		{
			driven_bones_[Index] = Entry.BoneName;
		}
		else if (Remap != nullptr)
		{
			driven_bones_[Index] = Remap->GetRemappedBoneName(Joint);
		}
		else
		{
			driven_bones_[Index] = Joint;
		}
	}
}

FName FKelvimoPoseNode::get_driven_bone(const int32 joint_index) const
{
	check(joint_index >= 0 && joint_index < kelvimo_bones::joint_count);
	return driven_bones_[joint_index];
}

bool FKelvimoPoseNode::HasPreUpdate() const
{
	return true;
}

void FKelvimoPoseNode::PreUpdate(const UAnimInstance* InAnimInstance)
{
	(void)InAnimInstance;
	// The current source can change between frames (a new one connected), and so can Live Link's
	// client (its plug-in module loaded or unloaded); both are looked up on the game thread only.
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = FKelvimoSource::get_instance();
	subject_name_ = Source.IsValid() ? Source->get_subject_name() : FLiveLinkSubjectName();

	IModularFeatures& Features = IModularFeatures::Get();
	live_link_client_ = Features.IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName)
		? &Features.GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName)
		: nullptr;
}

void FKelvimoPoseNode::GatherDebugData(FNodeDebugData& DebugData)
{
	FString DebugLine = DebugData.GetNodeName(this);
	const FString Subject = subject_name_.Name.IsNone() ? FString(TEXT("none")) : subject_name_.Name.ToString();
	const int32 Driven = solve_.state.IsValid() ? solve_.state->size.driven_count : 0;
	// The facing is found from the pose the node receives when it poses from a frame.
	const FString Facing(kelvimo_facing::facing_name(last_facing_));
	const FString Frame = last_frame_time_ < 0.0 ? FString(TEXT("no frame yet"))
												 : FString::Printf(TEXT("frame age %.3f s, facing %s"), FPlatformTime::Seconds() - last_frame_time_, *Facing);
	DebugLine += FString::Printf(TEXT("(Subject: %s, driven bones: %d of %d, %s)"), *Subject, Driven, kelvimo_bones::joint_count, *Frame);
	DebugData.AddDebugItem(DebugLine);
	ComponentPose.GatherDebugData(DebugData);
}

void FKelvimoPoseNode::InitializeBoneReferences(const FBoneContainer& RequiredBones)
{
	// In the editor the compile prepared the bone names with the remap object it made; a node copied
	// from a compiled class has none, and then takes the names from the remap class's defaults.
	const ULiveLinkRemapAsset* Remap = current_retarget_asset;
	if (Remap == nullptr && retarget_asset.Get() != nullptr)
	{
		Remap = retarget_asset.GetDefaultObject();
	}
	prepare_driven_bones(Remap);

	if (!solve_.state.IsValid())
	{
		solve_.state = MakeUnique<FKelvimoPoseSolveState>();
	}
	FKelvimoPoseSolveState& State = *solve_.state;

	int32 JointBones[kelvimo_bones::joint_count];
	for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
	{
		FBoneReference& Reference = driven_references_[Joint];
		Reference = FBoneReference(get_driven_bone(Joint));
		Reference.Initialize(RequiredBones);
		const FCompactPoseBoneIndex Compact = Reference.GetCompactPoseIndex(RequiredBones);
		JointBones[Joint] = Reference.IsValidToEvaluate(RequiredBones) && Compact.IsValid() ? Compact.GetInt() : kelvimo_pose::none;
	}

	const int32 BoneCount = RequiredBones.GetCompactPoseNumBones();
	TArray<int32> Parents;
	Parents.SetNum(BoneCount);
	for (int32 Bone = 0; Bone < BoneCount; ++Bone)
	{
		const int32 Parent = RequiredBones.GetParentBoneIndex(FCompactPoseBoneIndex(Bone)).GetInt();
		Parents[Bone] = Parent < 0 ? kelvimo_pose::none : Parent;
	}

	TArray<int32> Scratch;
	Scratch.SetNum(BoneCount);
	State.steps.SetNum(BoneCount);
	kelvimo_pose::FSkeletonDesc Skeleton;
	Skeleton.bone_count = BoneCount;
	Skeleton.parents = Parents.GetData();
	Skeleton.joint_bones = JointBones;
	State.size = kelvimo_pose::build_solve_plan(Skeleton, State.steps.GetData(), Scratch.GetData());
	State.steps.SetNum(State.size.step_count);
	State.step_state.SetNum(State.size.step_count);
	State.results.SetNum(State.size.driven_count);
	State.input_pose.SetNum(BoneCount);
	State.solved.Reset(State.size.driven_count);
	State.b_solved = false;
}

bool FKelvimoPoseNode::IsValidToEvaluate(const USkeleton* Skeleton, const FBoneContainer& RequiredBones)
{
	(void)Skeleton;
	if (!solve_.state.IsValid() || solve_.state->size.driven_count == 0)
	{
		return false;
	}
	for (const FBoneReference& Reference : driven_references_)
	{
		if (Reference.IsValidToEvaluate(RequiredBones))
		{
			return true;
		}
	}
	return false;
}

void FKelvimoPoseNode::EvaluateComponentPose_AnyThread(FComponentSpacePoseContext& Output)
{
	FAnimNode_SkeletalControlBase::EvaluateComponentPose_AnyThread(Output);
	// The base blends the result in by ActualAlpha right after this returns; the node's pose is
	// absolute, so it goes in whole. Skipped outside the node's LODs, where the base leaves it at 0.
	if (IsLODEnabled(Output.AnimInstanceProxy))
	{
		ActualAlpha = 1.f;
	}
}

void FKelvimoPoseNode::EvaluateSkeletalControl_AnyThread(FComponentSpacePoseContext& Output, TArray<FBoneTransform>& OutBoneTransforms)
{
	using namespace kelvimo_pose_node_private;

	if (live_link_client_ == nullptr || subject_name_.Name.IsNone() || !solve_.state.IsValid())
	{
		return;
	}
	FLiveLinkSubjectFrameData Subject;
	if (!live_link_client_->EvaluateFrame_AnyThread(subject_name_, ULiveLinkAnimationRole::StaticClass(), Subject))
	{
		return;
	}
	const FLiveLinkSkeletonStaticData* Skeleton = Subject.StaticData.Cast<FLiveLinkSkeletonStaticData>();
	const FLiveLinkAnimationFrameData* Frame = Subject.FrameData.Cast<FLiveLinkAnimationFrameData>();
	// Anything but the 24 joints of the Kelvimo stream cannot be read joint by joint.
	if (Skeleton == nullptr || Frame == nullptr || Skeleton->BoneParents.Num() != kelvimo_bones::joint_count || Frame->Transforms.Num() != kelvimo_bones::joint_count)
	{
		return;
	}

	FKelvimoPoseSolveState& State = *solve_.state;
	uint64_t Changes = State.b_solved ? 0 : 1;
	for (int32 Joint = 0; Joint < kelvimo_bones::joint_count; ++Joint)
	{
		const int32 Parent = Skeleton->BoneParents[Joint];
		Changes |= uint64_t(uint32(State.frame.parents[Joint] ^ Parent));
		State.frame.parents[Joint] = Parent;
		const FTransform& Transform = Frame->Transforms[Joint];
		Changes |= store(State.frame.rotations[Joint], Transform.GetRotation());
		Changes |= store(State.frame.translations[Joint], Transform.GetTranslation());
	}
	// Only the steps' own bones: a bone read in component space is one the base must turn back into
	// local space when a bone above it is set, so nothing more is read than the solve uses.
	for (const kelvimo_pose::FSolveStep& Step : State.steps)
	{
		Changes |= store(State.input_pose[Step.bone], Output.Pose.GetComponentSpaceTransform(FCompactPoseBoneIndex(Step.bone)));
	}

	const bool bChanged = Changes != 0;
	if (bChanged)
	{
		// The input pose is the character's T-pose, and the way it faces: looked at whenever it
		// changes, since what feeds the node may change.
		State.facing = kelvimo_pose::find_facing(State.size.facing_bones, State.input_pose.GetData());
		const int32 ResultCount = kelvimo_pose::solve_pose(State.steps.GetData(), State.steps.Num(), State.frame, State.input_pose.GetData(), State.facing, State.step_state.GetData(), State.results.GetData());
		// The results come parents first, in compact order, as the base's blend requires.
		// Written in place: the list holds its room from the bone caching on.
		State.solved.SetNum(ResultCount);
		for (int32 Index = 0; Index < ResultCount; ++Index)
		{
			const kelvimo_pose::FBoneResult& Result = State.results[Index];
			FBoneTransform& Solved = State.solved[Index];
			Solved.BoneIndex = FCompactPoseBoneIndex(Result.bone);
			set_engine(Solved.Transform, Result.transform);
		}
		State.b_solved = true;
	}
	last_frame_time_ = Frame->WorldTime.GetOffsettedTime();
	last_facing_ = State.facing;
	OutBoneTransforms.Append(State.solved);
}
