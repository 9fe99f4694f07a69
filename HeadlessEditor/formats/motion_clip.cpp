#include "formats/motion_clip.h"

#include "formats/tpose_straightening.h"
#include "kelvimo_joints.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace HeadlessEditor
{
	namespace
	{
		using FJointMap = std::map<std::string, std::string>;
		using kelvimo_math::FRigidTransform;

		struct FBuiltInMap
		{
			const char* Name;
			FJointMap Joints;
		};

		const std::vector<FBuiltInMap>& BuiltInMaps()
		{
			static const std::vector<FBuiltInMap> Maps = {
				{"CMU",
					{
						{"Hips", "Hips"},
						{"Spine", "LowerBack"},
						{"Chest", "Spine"},
						{"UpperChest", "Spine1"},
						{"Neck", "Neck"},
						{"Head", "Head"},
						{"LeftShoulder", "LeftShoulder"},
						{"LeftUpperArm", "LeftArm"},
						{"LeftLowerArm", "LeftForeArm"},
						{"LeftHand", "LeftHand"},
						{"LeftMiddleProximal", "LeftFingerBase"},
						{"RightShoulder", "RightShoulder"},
						{"RightUpperArm", "RightArm"},
						{"RightLowerArm", "RightForeArm"},
						{"RightHand", "RightHand"},
						{"RightMiddleProximal", "RightFingerBase"},
						{"LeftUpperLeg", "LeftUpLeg"},
						{"LeftLowerLeg", "LeftLeg"},
						{"LeftFoot", "LeftFoot"},
						{"LeftToes", "LeftToeBase"},
						{"RightUpperLeg", "RightUpLeg"},
						{"RightLowerLeg", "RightLeg"},
						{"RightFoot", "RightFoot"},
						{"RightToes", "RightToeBase"},
					}},
				{"engine mannequin",
					{
						{"Hips", "pelvis"},
						{"Spine", "spine_01"},
						{"Chest", "spine_02"},
						{"UpperChest", "spine_03"},
						{"Neck", "neck_01"},
						{"Head", "head"},
						{"LeftShoulder", "clavicle_l"},
						{"LeftUpperArm", "upperarm_l"},
						{"LeftLowerArm", "lowerarm_l"},
						{"LeftHand", "hand_l"},
						{"LeftMiddleProximal", "middle_01_l"},
						{"RightShoulder", "clavicle_r"},
						{"RightUpperArm", "upperarm_r"},
						{"RightLowerArm", "lowerarm_r"},
						{"RightHand", "hand_r"},
						{"RightMiddleProximal", "middle_01_r"},
						{"LeftUpperLeg", "thigh_l"},
						{"LeftLowerLeg", "calf_l"},
						{"LeftFoot", "foot_l"},
						{"LeftToes", "ball_l"},
						{"RightUpperLeg", "thigh_r"},
						{"RightLowerLeg", "calf_r"},
						{"RightFoot", "foot_r"},
						{"RightToes", "ball_r"},
					}},
				// Older captures (assimp's Boxing_Toes among them) name joints after body parts; their
				// "LeftShoulder" is the upper arm, so leaving it to the CMU naming would be wrong.
				{"Ab/Chest/Collar",
					{
						{"Hips", "Hips"},
						{"Spine", "Ab"},
						{"Chest", "Chest"},
						{"Neck", "Neck"},
						{"Head", "Head"},
						{"LeftShoulder", "LeftCollar"},
						{"LeftUpperArm", "LeftShoulder"},
						{"LeftLowerArm", "LeftElbow"},
						{"LeftHand", "LeftWrist"},
						{"RightShoulder", "RightCollar"},
						{"RightUpperArm", "RightShoulder"},
						{"RightLowerArm", "RightElbow"},
						{"RightHand", "RightWrist"},
						{"LeftUpperLeg", "LeftHip"},
						{"LeftLowerLeg", "LeftKnee"},
						{"LeftFoot", "LeftAnkle"},
						{"LeftToes", "LeftToes"},
						{"RightUpperLeg", "RightHip"},
						{"RightLowerLeg", "RightKnee"},
						{"RightFoot", "RightAnkle"},
						{"RightToes", "RightToes"},
					}},
			};
			return Maps;
		}

		// A BVH capture is right-handed with Y up and the performer facing +Z, so +X is the performer's
		// left (CMU's LeftUpLeg sits at +X); Unity is left-handed, Y up, facing +Z, with +X to the right.
		// Mirroring X turns one into the other and keeps the performer facing forward with the left on
		// the left. A rotation mirrored through the YZ plane keeps its X part and turns the others around.
		FPoseVector ToUnity(const FPoseVector& V)
		{
			return FPoseVector{-V.x, V.y, V.z};
		}

		FPoseQuat ToUnity(const FPoseQuat& Q)
		{
			return FPoseQuat{Q.x, -Q.y, -Q.z, Q.w};
		}

		// The performer's left in the rest pose, level: from the right side's bones to the left's. The
		// hips first, where a body is symmetric: a capture's shoulders are seldom level (CMU's stand
		// 0.8 degrees turned from its hips), and arms laid along a turned line would carry that turn
		// into every arm rotation sent. The shoulders only for a clip without legs.
		bool RestLeft(const std::map<std::string, FPoseVector>& RestPositions, FPoseVector& OutLeft)
		{
			for (const char* Side : {"UpperLeg", "UpperArm", "Shoulder"})
			{
				const auto Left = RestPositions.find(std::string("Left") + Side);
				const auto Right = RestPositions.find(std::string("Right") + Side);
				if (Left != RestPositions.end() && Right != RestPositions.end())
				{
					FPoseVector Across = Left->second - Right->second;
					Across.y = 0.0;
					if (kelvimo_math::direction(Across, OutLeft))
					{
						return true;
					}
				}
			}
			return false;
		}

		// Per mapped humanoid bone, the rotation from its T-pose orientation to its orientation in the
		// clip's rest pose (BVH frame, Y up). A VMC rotation is relative to the T-pose, and a clip's rest
		// pose is seldom one (CMU's legs stand apart, its collar bones rise): a frame's rotation relative
		// to the rest pose, followed by this, is the rotation relative to the T-pose. The T-pose is the
		// one a character's is straightened to, with the hands level too: a sender's T-pose hand is flat.
		std::map<std::string, FPoseQuat> RestFromTPose(const std::map<std::string, FPoseVector>& RestPositions)
		{
			std::map<std::string, FPoseQuat> Corrections;
			FPoseVector Left;
			// Without a left, no side is known, and only the spine and legs are straightened.
			const bool bHasLeft = RestLeft(RestPositions, Left);
			FJointPlaces Places;
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				const auto Found = RestPositions.find(kelvimo_joints::joints[Joint].humanoid_bone);
				if (Found != RestPositions.end() && (bHasLeft || TPoseAim(Joint) != ETPoseAim::Side))
				{
					Places.Place[Joint] = Found->second;
					Places.bHas[Joint] = true;
				}
			}
			const FJointTurns Turns = TPoseTurns(Places, FPoseVector{0.0, 1.0, 0.0}, Left, /*bStraightenHands*/ true);
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				if (Turns.bTurned[Joint])
				{
					Corrections[kelvimo_joints::joints[Joint].humanoid_bone] = kelvimo_math::conjugate(Turns.Turn[Joint]);
				}
			}
			return Corrections;
		}

		bool ReadMapFile(const std::string& MapPath, FJointMap& OutMap, std::string& OutError)
		{
			const std::string Where = "the joint map " + MapPath;
			std::error_code Error;
			if (!std::filesystem::is_regular_file(MapPath, Error))
			{
				OutError = "cannot read " + Where + ": there is no such file";
				return false;
			}
			std::ifstream Stream(MapPath, std::ios::binary);
			const std::string Text((std::istreambuf_iterator<char>(Stream)), std::istreambuf_iterator<char>());
			const nlohmann::json Json = nlohmann::json::parse(Text, nullptr, false);
			if (Json.is_discarded() || !Json.is_object())
			{
				OutError = Where + " is not a JSON object from humanoid bone name to BVH joint name";
				return false;
			}
			for (const auto& [Humanoid, Joint] : Json.items())
			{
				if (kelvimo_joints::find_humanoid_bone(Humanoid.c_str()) == kelvimo_joints::none)
				{
					OutError = Where + " names \"" + Humanoid + "\", which is not one of the humanoid bones (Hips, Spine, Chest, UpperChest, Neck, Head, "
																"LeftShoulder, LeftUpperArm, LeftLowerArm, LeftHand, LeftMiddleProximal, LeftUpperLeg, LeftLowerLeg, LeftFoot, LeftToes and the Right ones)";
					return false;
				}
				if (Joint.is_null())
				{
					continue;
				}
				if (!Joint.is_string())
				{
					OutError = Where + " gives " + Humanoid + " something other than a joint name";
					return false;
				}
				OutMap[Humanoid] = Joint.get<std::string>();
			}
			return true;
		}

		using FTrackIndex = std::map<std::string, int>;

		// Every joint by name; of two of one name, the first.
		FTrackIndex IndexJoints(const FBvhClip& Clip)
		{
			FTrackIndex ByName;
			for (std::size_t Index = 0; Index < Clip.Joints.size(); ++Index)
			{
				ByName.emplace(Clip.Joints[Index].Name, static_cast<int>(Index));
			}
			return ByName;
		}

		// The built-in naming whose joints the file has most of, with the bones the file lacks left out.
		FJointMap BestBuiltInMap(const FTrackIndex& TrackByName, std::string& OutMapName)
		{
			const FBuiltInMap* Best = nullptr;
			std::size_t BestCount = 0;
			for (const FBuiltInMap& Map : BuiltInMaps())
			{
				std::size_t Count = 0;
				for (const auto& Entry : Map.Joints)
				{
					Count += TrackByName.count(Entry.second);
				}
				if (Best == nullptr || Count > BestCount)
				{
					Best = &Map;
					BestCount = Count;
				}
			}
			FJointMap Found;
			for (const auto& [Humanoid, Joint] : Best->Joints)
			{
				if (TrackByName.count(Joint) > 0)
				{
					Found[Humanoid] = Joint;
				}
			}
			OutMapName = Best->Name;
			return Found;
		}

		// Humanoid bone to the file's joint: the map file's, or the built-in naming the file fits best.
		bool ChooseJointMap(const FTrackIndex& TrackByName, const std::string& Path, const FMotionClipOptions& Options, FJointMap& OutMap, std::string& OutMapName, std::string& OutError)
		{
			FJointMap Requested;
			if (!Options.MapFile.empty())
			{
				if (!ReadMapFile(Options.MapFile, Requested, OutError))
				{
					return false;
				}
				for (const auto& [Humanoid, Joint] : Requested)
				{
					if (TrackByName.count(Joint) == 0)
					{
						OutError = "the joint map " + Options.MapFile + " maps " + Humanoid + " to \"" + Joint + "\", which " + Path + " has no joint of that name";
						return false;
					}
				}
				if (Requested.count("Hips") == 0)
				{
					OutError = "the joint map " + Options.MapFile + " names no joint for Hips, which every humanoid pose starts from";
					return false;
				}
				OutMapName = std::filesystem::path(Options.MapFile).filename().string();
			}
			else
			{
				Requested = BestBuiltInMap(TrackByName, OutMapName);
				if (Requested.count("Hips") == 0)
				{
					OutError = Path + " has no joint for Hips: it names its joints neither as CMU captures do (Hips) nor as the engine mannequin does "
									  "(pelvis); a joint map (--map) can say which joint is which";
					return false;
				}
			}
			OutMap = Requested;
			return true;
		}

		// A joint's transform relative to its parent at one frame (Values null: the rest pose). Channels
		// apply in the order the file lists them: "Zrotation Xrotation Yrotation" is Z * X * Y, the
		// convention every BVH writer and reader shares. A position channel replaces that axis of the
		// offset.
		FRigidTransform JointLocal(const FBvhJoint& Joint, const double* Values)
		{
			FRigidTransform Local{FPoseVector{Joint.Offset[0], Joint.Offset[1], Joint.Offset[2]}, FPoseQuat{}};
			if (Values == nullptr)
			{
				return Local;
			}
			constexpr double DegreesToHalfRadians = 3.14159265358979323846 / 360.0;
			for (std::size_t Index = 0; Index < Joint.Channels.size(); ++Index)
			{
				const double Value = Values[Joint.FirstValue + Index];
				const double Sin = std::sin(Value * DegreesToHalfRadians);
				const double Cos = std::cos(Value * DegreesToHalfRadians);
				switch (Joint.Channels[Index])
				{
				case EBvhChannel::Xposition:
					Local.translation.x = Value;
					break;
				case EBvhChannel::Yposition:
					Local.translation.y = Value;
					break;
				case EBvhChannel::Zposition:
					Local.translation.z = Value;
					break;
				case EBvhChannel::Xrotation:
					Local.rotation = Local.rotation * FPoseQuat{Sin, 0.0, 0.0, Cos};
					break;
				case EBvhChannel::Yrotation:
					Local.rotation = Local.rotation * FPoseQuat{0.0, Sin, 0.0, Cos};
					break;
				case EBvhChannel::Zrotation:
					Local.rotation = Local.rotation * FPoseQuat{0.0, 0.0, Sin, Cos};
					break;
				}
			}
			Local.rotation = kelvimo_math::normalized_or_identity(Local.rotation);
			return Local;
		}

		// Every joint's transform relative to the clip's root space, parents first.
		std::vector<FRigidTransform> PoseJoints(const FBvhClip& Clip, const double* Values)
		{
			std::vector<FRigidTransform> Global(Clip.Joints.size());
			for (std::size_t Index = 0; Index < Clip.Joints.size(); ++Index)
			{
				const FBvhJoint& Joint = Clip.Joints[Index];
				const FRigidTransform Local = JointLocal(Joint, Values);
				Global[Index] = Joint.ParentIndex < 0 ? Local : kelvimo_math::compose(Global[static_cast<std::size_t>(Joint.ParentIndex)], Local);
			}
			return Global;
		}
	}

	const FHumanoidBonePose* FHumanoidFrame::Find(const std::string& HumanoidBone) const
	{
		for (const FHumanoidBonePose& Bone : Bones)
		{
			if (Bone.Name == HumanoidBone)
			{
				return &Bone;
			}
		}
		return nullptr;
	}

	bool FMotionClip::Load(const std::string& Path, const FMotionClipOptions& Options, std::string& OutError)
	{
		*this = FMotionClip{};
		if (!(Options.MetresPerUnit > 0.0) || !std::isfinite(Options.MetresPerUnit))
		{
			OutError = "the scale for " + Path + " must be a positive number of metres per unit";
			return false;
		}
		FBvhClip Read;
		std::string Reason;
		if (!ReadBvhFile(Path, Read, Reason))
		{
			OutError = "cannot read the motion file " + Path + ": " + Reason;
			return false;
		}
		if (Read.FrameCount == 0)
		{
			OutError = Path + " holds no motion: a BVH needs a MOTION section with at least one frame";
			return false;
		}
		const FTrackIndex JointByName = IndexJoints(Read);
		FJointMap Map;
		std::string ChosenMapName;
		if (!ChooseJointMap(JointByName, Path, Options, Map, ChosenMapName, OutError))
		{
			return false;
		}

		// The mapped bones in the joint table's order, so each comes after its mapped ancestors.
		std::vector<FMappedBone> Bones;
		std::vector<int> MappedAt(kelvimo_joints::joint_count, -1);
		for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
		{
			const auto Found = Map.find(kelvimo_joints::joints[Joint].humanoid_bone);
			if (Found == Map.end())
			{
				continue;
			}
			FMappedBone Bone;
			Bone.Name = Found->first;
			Bone.Joint = JointByName.at(Found->second);
			for (int Parent = kelvimo_joints::joints[Joint].parent; Parent != kelvimo_joints::none; Parent = kelvimo_joints::joints[Parent].parent)
			{
				if (MappedAt[Parent] >= 0)
				{
					Bone.ParentName = kelvimo_joints::joints[Parent].humanoid_bone;
					Bone.ParentBone = MappedAt[Parent];
					break;
				}
			}
			MappedAt[Joint] = static_cast<int>(Bones.size());
			Bones.push_back(Bone);
		}

		// The turn from each bone's T-pose orientation to the clip's rest pose (every channel at
		// zero), found from where the joints stand in the rest pose.
		if (!Options.bKeepRestPose)
		{
			const std::vector<FRigidTransform> Rest = PoseJoints(Read, nullptr);
			std::map<std::string, FPoseVector> RestPositions;
			for (const FMappedBone& Bone : Bones)
			{
				RestPositions[Bone.Name] = Rest[static_cast<std::size_t>(Bone.Joint)].translation;
			}
			const std::map<std::string, FPoseQuat> Corrections = RestFromTPose(RestPositions);
			for (FMappedBone& Bone : Bones)
			{
				const auto Found = Corrections.find(Bone.Name);
				Bone.RestFromTPose = Found != Corrections.end() ? Found->second : FPoseQuat{};
			}
		}

		FrameRate = 1.0 / Read.FrameSeconds;
		MetresPerUnit = Options.MetresPerUnit;
		Bvh = std::move(Read);
		Mapped = std::move(Bones);
		JointMap = std::move(Map);
		MapName = std::move(ChosenMapName);
		return true;
	}

	// The humanoid poses a sender sends for one frame, in Unity's frame and metres. A BVH's rest
	// rotations are the identity, so a global rotation is the rotation relative to the rest pose;
	// the correction makes it relative to the T-pose.
	FHumanoidFrame FMotionClip::GetFrame(std::int64_t Index) const
	{
		const std::vector<FRigidTransform> Global = PoseJoints(Bvh, Bvh.GetFrame(static_cast<std::size_t>(Index)));
		FHumanoidFrame Out;
		Out.Bones.reserve(Mapped.size());
		std::vector<FRigidTransform> FromTPose(Mapped.size());
		for (std::size_t Bone = 0; Bone < Mapped.size(); ++Bone)
		{
			const FMappedBone& Mapping = Mapped[Bone];
			const FRigidTransform& Own = Global[static_cast<std::size_t>(Mapping.Joint)];
			FromTPose[Bone] = FRigidTransform{Own.translation, kelvimo_math::normalized_or_identity(Own.rotation * Mapping.RestFromTPose)};
			FHumanoidBonePose Pose;
			Pose.Name = Mapping.Name;
			Pose.ParentName = Mapping.ParentName;
			Pose.GlobalPosition = ToUnity(Own.translation * MetresPerUnit);
			Pose.GlobalRotation = ToUnity(FromTPose[Bone].rotation);
			if (Mapping.ParentBone < 0)
			{
				Pose.LocalPosition = Pose.GlobalPosition;
				Pose.LocalRotation = Pose.GlobalRotation;
			}
			else
			{
				// In the parent's frame, which is turned from the T-pose's by the parent's rotation.
				const FRigidTransform Local = kelvimo_math::relative_to(FromTPose[static_cast<std::size_t>(Mapping.ParentBone)], FromTPose[Bone]);
				Pose.LocalPosition = ToUnity(Local.translation * MetresPerUnit);
				Pose.LocalRotation = ToUnity(Local.rotation);
			}
			Out.Bones.push_back(std::move(Pose));
		}
		return Out;
	}
}
