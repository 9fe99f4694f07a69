// A BVH motion clip read as the humanoid poses a VMC sender streams: per frame, each humanoid
// bone's local position and rotation in Unity's frame, relative to its humanoid parent.

#pragma once

#include "formats/bvh_reader.h"
#include "kelvimo_math.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace HeadlessEditor
{
	using kelvimo_math::FPoseQuat;
	using kelvimo_math::FPoseVector;

	struct FHumanoidBonePose
	{
		// Unity's humanoid name ("LeftUpperLeg").
		std::string Name;
		// The nearest mapped humanoid ancestor this pose is relative to ("" for Hips, which is
		// relative to the avatar root).
		std::string ParentName;
		// In metres and Unity's frame, relative to the parent (VMC's /VMC/Ext/Bone/Pos values).
		FPoseVector LocalPosition;
		FPoseQuat LocalRotation;
		// Relative to the avatar root: the rotation relative to the T-pose and the joint's position.
		FPoseVector GlobalPosition;
		FPoseQuat GlobalRotation;
	};

	// One frame: Hips first, every bone after its humanoid parent.
	struct FHumanoidFrame
	{
		std::vector<FHumanoidBonePose> Bones;

		// The bone's pose, or null when the clip does not map it.
		const FHumanoidBonePose* Find(const std::string& HumanoidBone) const;
	};

	struct FMotionClipOptions
	{
		// Metres per BVH unit; BVH captures are usually in centimetres.
		double MetresPerUnit = 0.01;
		// A JSON object from humanoid name to BVH joint name; empty picks a built-in naming by the
		// joints the file has (CMU's, the engine mannequin's, or the older Ab/Chest/Collar one).
		std::string MapFile;
		// Rotations go out relative to the clip's own rest pose instead of the humanoid T-pose: for a
		// character built from the same file, whose reference pose is that rest pose.
		bool bKeepRestPose = false;
	};

	class FMotionClip
	{
	public:
		// Reads a BVH file. Returns false with OutError one sentence naming the file (no such file,
		// not a BVH, damaged, no animation, no joint for Hips, a bad joint map).
		bool Load(const std::string& Path, const FMotionClipOptions& Options, std::string& OutError);

		// Frames per second of the file.
		double GetFrameRate() const
		{
			return FrameRate;
		}
		std::int64_t GetFrameCount() const
		{
			return static_cast<std::int64_t>(Bvh.FrameCount);
		}
		// One pass of the clip: every frame shown for one frame time.
		double GetDuration() const
		{
			return static_cast<double>(Bvh.FrameCount) * Bvh.FrameSeconds;
		}
		// The humanoid poses of one frame (Index from 0 below GetFrameCount()), made when asked for:
		// a clip keeps only the file's numbers, so its memory stays in proportion to the file.
		FHumanoidFrame GetFrame(std::int64_t Index) const;
		// Humanoid name to BVH joint name, only the bones the file has.
		const std::map<std::string, std::string>& GetJointMap() const
		{
			return JointMap;
		}
		// Which map was used: "CMU", "engine mannequin", "Ab/Chest/Collar" or the map file's name.
		const std::string& GetMapName() const
		{
			return MapName;
		}

	private:
		// A humanoid bone the map gives a joint, with the nearest mapped humanoid ancestor it is
		// relative to, and the turn from its T-pose orientation to the clip's rest pose.
		struct FMappedBone
		{
			std::string Name;
			std::string ParentName;
			int Joint = -1;
			int ParentBone = -1;
			FPoseQuat RestFromTPose;
		};

		FBvhClip Bvh;
		double FrameRate = 0.0;
		double MetresPerUnit = 0.01;
		std::vector<FMappedBone> Mapped;
		std::map<std::string, std::string> JointMap;
		std::string MapName;
	};
}
