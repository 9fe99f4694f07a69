// A blueprint's pose node evaluated on its skeleton, and what Live Link had for it: what pose and
// record show, print and write.

#pragma once

#include "Containers/Array.h"
#include "Math/Transform.h"
#include "editor/blueprint_compiler.h"
#include "editor/input_pose.h"
#include "formats/pose_picture.h"
#include "formats/posed_skeleton.h"
#include "kelvimo_facing.h"
#include "kelvimo_joints.h"

#include <array>
#include <string>
#include <vector>

class FLiveLinkClient;
struct FReferenceSkeleton;
class UAnimInstance;
struct FAnimNode_SkeletalControlBase;

namespace HeadlessEditor
{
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

	FLiveLinkState ReadLiveLinkState(FLiveLinkClient& Client);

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

	// Compiles the blueprint and finds its pose node; false with OutError one sentence naming the file.
	bool SetUpPose(const std::string& Path, FPoseSetup& Out, std::string& OutError);

	// The skeleton in the component-space pose an evaluation made.
	FPosedSkeleton ToPosedSkeleton(const FReferenceSkeleton& Reference, const TArray<FTransform>& ComponentSpace);

	// The lines `showdebug animation` shows for the node and what feeds it.
	std::vector<std::string> DebugLines(FAnimNode_SkeletalControlBase& Node, const UAnimInstance* Instance);

	// The way the character faces in the pose it is given, as the node finds it.
	kelvimo_facing::FQuarterTurns FindFacing(const FPosedSkeleton& Pose, const std::array<std::string, kelvimo_joints::joint_count>& DrivenBones);

	// How many bones are away from their reference place or turn.
	int CountMovedBones(const FPosedSkeleton& Reference, const FPosedSkeleton& Posed);

	// "pelvis (pelvis) at 0.0 0.0 95.0 cm".
	std::string DescribePelvis(const FPoseSetup& Setup, const FPosedSkeleton& Posed);
}
