#include "motion_clip.h"

#include "bvh_outline.h"
#include "kelvimo_joints.h"
#include "skeleton_import.h"
#include "tpose_straightening.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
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

		// A BVH file starts with the word HIERARCHY; assimp would read other formats under the same
		// call, so the format is checked before it gets the file.
		bool StartsAsBvh(const std::string& Path)
		{
			std::ifstream Stream(Path, std::ios::binary);
			if (!Stream)
			{
				return false;
			}
			std::string Head(64, '\0');
			Stream.read(Head.data(), static_cast<std::streamsize>(Head.size()));
			Head.resize(static_cast<std::size_t>(Stream.gcount()));
			std::size_t At = 0;
			if (Head.rfind("\xEF\xBB\xBF", 0) == 0)
			{
				At = 3;
			}
			while (At < Head.size() && (Head[At] == ' ' || Head[At] == '\t' || Head[At] == '\r' || Head[At] == '\n'))
			{
				++At;
			}
			return Head.compare(At, 9, "HIERARCHY") == 0;
		}

		// Reads the words of a BVH's HIERARCHY section one by one.
		class FBvhWords
		{
		public:
			explicit FBvhWords(std::istream& InStream)
				: Stream(InStream)
			{
			}

			bool Next(std::string& OutWord)
			{
				return static_cast<bool>(Stream >> OutWord);
			}

			bool Expect(const char* Word)
			{
				std::string Read;
				return Next(Read) && Read == Word;
			}

			bool Number()
			{
				std::string Read;
				if (!Next(Read) || Read.find_first_of("+-.0123456789") != 0)
				{
					return false;
				}
				char* End = nullptr;
				const double Value = std::strtod(Read.c_str(), &End);
				return End == Read.c_str() + Read.size() && std::isfinite(Value);
			}

		private:
			std::istream& Stream;
		};

		bool ReadJointBody(FBvhWords& Words, int Depth)
		{
			// Deeper than any skeleton: a file built to exhaust the stack is not a capture.
			if (Depth > 256 || !Words.Expect("{"))
			{
				return false;
			}
			std::string Word;
			while (Words.Next(Word))
			{
				if (Word == "}")
				{
					return true;
				}
				if (Word == "OFFSET")
				{
					if (!Words.Number() || !Words.Number() || !Words.Number())
					{
						return false;
					}
				}
				else if (Word == "CHANNELS")
				{
					std::string Count;
					if (!Words.Next(Count) || Count.empty() || Count.size() > 2 || Count.find_first_not_of("0123456789") != std::string::npos)
					{
						return false;
					}
					static const std::set<std::string> Channels = {"Xposition", "Yposition", "Zposition", "Xrotation", "Yrotation", "Zrotation"};
					for (int Channel = std::stoi(Count); Channel > 0; --Channel)
					{
						std::string Name;
						if (!Words.Next(Name) || Channels.count(Name) == 0)
						{
							return false;
						}
					}
				}
				else if (Word == "JOINT")
				{
					std::string Name;
					if (!Words.Next(Name) || !ReadJointBody(Words, Depth + 1))
					{
						return false;
					}
				}
				else if (Word == "End")
				{
					if (!Words.Expect("Site") || !Words.Expect("{") || !Words.Expect("OFFSET") || !Words.Number() || !Words.Number() || !Words.Number() || !Words.Expect("}"))
					{
						return false;
					}
				}
				else
				{
					return false;
				}
			}
			return false;
		}

		// The importer leaks what it built when a HIERARCHY section is malformed (a file cut short, a
		// word where a number belongs), so that section is checked first; the importer still reads
		// the file and judges its motion data.
		bool HasWellFormedHierarchy(const std::string& Path)
		{
			std::ifstream Stream(Path, std::ios::binary);
			if (Stream.peek() == 0xEF)
			{
				Stream.ignore(3);
			}
			FBvhWords Words(Stream);
			if (!Words.Expect("HIERARCHY"))
			{
				return false;
			}
			std::string Word;
			int Roots = 0;
			while (Words.Next(Word))
			{
				if (Word == "MOTION")
				{
					return Roots > 0;
				}
				std::string Name;
				if (Word != "ROOT" || !Words.Next(Name) || !ReadJointBody(Words, 0))
				{
					return false;
				}
				++Roots;
			}
			return false;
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

		struct FJointTrack
		{
			const aiNode* Node = nullptr;
			int ParentIndex = -1;
			const aiNodeAnim* Channel = nullptr;
			// What the node's transform holds, for nodes no channel drives.
			FRigidTransform Rest;
		};

		bool LoadScene(const aiScene& Scene, const std::string& Path, const FMotionClipOptions& Options, double& OutFrameRate,
			std::vector<FHumanoidFrame>& OutFrames, FJointMap& OutJointMap, std::string& OutMapName, std::string& OutError)
		{
			if (Scene.mNumAnimations == 0 || Scene.mAnimations[0]->mNumChannels == 0)
			{
				OutError = Path + " holds no motion: a BVH needs a MOTION section with at least one frame";
				return false;
			}
			const aiAnimation& Animation = *Scene.mAnimations[0];
			std::map<std::string, const aiNodeAnim*> Channels;
			std::size_t FrameCount = 0;
			for (unsigned Index = 0; Index < Animation.mNumChannels; ++Index)
			{
				const aiNodeAnim* Channel = Animation.mChannels[Index];
				Channels.emplace(Channel->mNodeName.C_Str(), Channel);
				FrameCount = std::max<std::size_t>(FrameCount, std::max(Channel->mNumPositionKeys, Channel->mNumRotationKeys));
			}
			// A file with "Frames: 0" still gives each joint one key (its offset); only the duration,
			// one tick short of the frame count in a real clip, tells it apart.
			if (FrameCount == 0 || !(Animation.mDuration < static_cast<double>(FrameCount)))
			{
				OutError = Path + " holds no motion: a BVH needs a MOTION section with at least one frame";
				return false;
			}
			if (!(Animation.mTicksPerSecond > 0.0) || !std::isfinite(Animation.mTicksPerSecond))
			{
				OutError = Path + " has no usable frame time";
				return false;
			}

			// Every node, parents first; the joints that the map skips still turn what is below them.
			std::vector<FJointTrack> Tracks;
			std::map<std::string, int> TrackByName;
			std::function<void(const aiNode&, int)> Collect = [&](const aiNode& Node, int ParentIndex) {
				FJointTrack Track;
				Track.Node = &Node;
				Track.ParentIndex = ParentIndex;
				const auto Found = Channels.find(Node.mName.C_Str());
				Track.Channel = Found != Channels.end() ? Found->second : nullptr;
				aiVector3D Scaling;
				aiQuaternion Rotation;
				aiVector3D Position;
				Node.mTransformation.Decompose(Scaling, Rotation, Position);
				Track.Rest = FRigidTransform{FPoseVector{Position.x, Position.y, Position.z}, kelvimo_math::normalized_or_identity(FPoseQuat{Rotation.x, Rotation.y, Rotation.z, Rotation.w})};
				const int Index = static_cast<int>(Tracks.size());
				Tracks.push_back(Track);
				if (Track.Channel != nullptr)
				{
					TrackByName.emplace(Node.mName.C_Str(), Index);
				}
				for (unsigned Child = 0; Child < Node.mNumChildren; ++Child)
				{
					Collect(*Node.mChildren[Child], Index);
				}
			};
			Collect(*Scene.mRootNode, -1);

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
				OutMapName = std::filesystem::path(Options.MapFile).filename().string();
			}
			else
			{
				// The naming whose joints the file has most of; bones it lacks are left out.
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
				for (const auto& [Humanoid, Joint] : Best->Joints)
				{
					if (TrackByName.count(Joint) > 0)
					{
						Requested[Humanoid] = Joint;
					}
				}
				OutMapName = Best->Name;
			}
			if (Requested.count("Hips") == 0 && !Options.MapFile.empty())
			{
				OutError = "the joint map " + Options.MapFile + " names no joint for Hips, which every humanoid pose starts from";
				return false;
			}
			if (Requested.count("Hips") == 0)
			{
				OutError = Path + " has no joint for Hips: it names its joints neither as CMU captures do (Hips) nor as the engine mannequin does "
								  "(pelvis); a joint map (--map) can say which joint is which";
				return false;
			}
			OutJointMap = Requested;

			// Each mapped bone with the nearest mapped humanoid ancestor it is relative to.
			struct FMappedBone
			{
				std::string Name;
				std::string ParentName;
				int Track = -1;
				int ParentBone = -1;
			};
			std::vector<FMappedBone> Mapped;
			std::vector<int> MappedAt(kelvimo_joints::joint_count, -1);
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				const auto Found = Requested.find(kelvimo_joints::joints[Joint].humanoid_bone);
				if (Found == Requested.end())
				{
					continue;
				}
				FMappedBone Bone;
				Bone.Name = Found->first;
				Bone.Track = TrackByName.at(Found->second);
				for (int Parent = kelvimo_joints::joints[Joint].parent; Parent != kelvimo_joints::none; Parent = kelvimo_joints::joints[Parent].parent)
				{
					if (MappedAt[Parent] >= 0)
					{
						Bone.ParentName = kelvimo_joints::joints[Parent].humanoid_bone;
						Bone.ParentBone = MappedAt[Parent];
						break;
					}
				}
				MappedAt[Joint] = static_cast<int>(Mapped.size());
				Mapped.push_back(Bone);
			}

			// Where each joint stands in the rest pose, every channel at zero.
			std::vector<FRigidTransform> Rest(Tracks.size());
			for (std::size_t Index = 0; Index < Tracks.size(); ++Index)
			{
				const FJointTrack& Track = Tracks[Index];
				Rest[Index] = Track.ParentIndex < 0 ? Track.Rest : kelvimo_math::compose(Rest[static_cast<std::size_t>(Track.ParentIndex)], Track.Rest);
			}
			std::vector<FPoseQuat> Corrections(Mapped.size());
			if (!Options.bKeepRestPose)
			{
				std::map<std::string, FPoseVector> RestPositions;
				for (const FMappedBone& Bone : Mapped)
				{
					RestPositions[Bone.Name] = Rest[static_cast<std::size_t>(Bone.Track)].translation;
				}
				const std::map<std::string, FPoseQuat> ByName = RestFromTPose(RestPositions);
				for (std::size_t Index = 0; Index < Mapped.size(); ++Index)
				{
					const auto Found = ByName.find(Mapped[Index].Name);
					if (Found != ByName.end())
					{
						Corrections[Index] = Found->second;
					}
				}
			}

			const double Scale = Options.MetresPerUnit;
			OutFrameRate = Animation.mTicksPerSecond;
			OutFrames.assign(FrameCount, FHumanoidFrame{});
			std::vector<FRigidTransform> Global(Tracks.size());
			for (std::size_t Frame = 0; Frame < FrameCount; ++Frame)
			{
				for (std::size_t Index = 0; Index < Tracks.size(); ++Index)
				{
					const FJointTrack& Track = Tracks[Index];
					FRigidTransform Local = Track.Rest;
					if (Track.Channel != nullptr)
					{
						// One key a frame; a joint without position channels has a single key, its offset.
						if (Track.Channel->mNumPositionKeys > 0)
						{
							const aiVector3D& Value = Track.Channel->mPositionKeys[std::min<std::size_t>(Frame, Track.Channel->mNumPositionKeys - 1)].mValue;
							Local.translation = FPoseVector{Value.x, Value.y, Value.z};
						}
						if (Track.Channel->mNumRotationKeys > 0)
						{
							const aiQuaternion& Value = Track.Channel->mRotationKeys[std::min<std::size_t>(Frame, Track.Channel->mNumRotationKeys - 1)].mValue;
							Local.rotation = kelvimo_math::normalized_or_identity(FPoseQuat{Value.x, Value.y, Value.z, Value.w});
						}
					}
					Global[Index] = Track.ParentIndex < 0 ? Local : kelvimo_math::compose(Global[static_cast<std::size_t>(Track.ParentIndex)], Local);
				}

				// A BVH's rest rotations are the identity, so a global rotation is the rotation relative to
				// the rest pose; the correction makes it relative to the T-pose.
				FHumanoidFrame& Out = OutFrames[Frame];
				Out.Bones.reserve(Mapped.size());
				std::vector<FRigidTransform> FromTPose(Mapped.size());
				for (std::size_t Index = 0; Index < Mapped.size(); ++Index)
				{
					const FMappedBone& Bone = Mapped[Index];
					const FRigidTransform& Own = Global[static_cast<std::size_t>(Bone.Track)];
					FromTPose[Index] = FRigidTransform{Own.translation, kelvimo_math::normalized_or_identity(Own.rotation * Corrections[Index])};
					FHumanoidBonePose Pose;
					Pose.Name = Bone.Name;
					Pose.ParentName = Bone.ParentName;
					Pose.GlobalPosition = ToUnity(Own.translation * Scale);
					Pose.GlobalRotation = ToUnity(FromTPose[Index].rotation);
					if (Bone.ParentBone < 0)
					{
						Pose.LocalPosition = Pose.GlobalPosition;
						Pose.LocalRotation = Pose.GlobalRotation;
					}
					else
					{
						// In the parent's frame, which is turned from the T-pose's by the parent's rotation.
						const FRigidTransform Local = kelvimo_math::relative_to(FromTPose[static_cast<std::size_t>(Bone.ParentBone)], FromTPose[Index]);
						Pose.LocalPosition = ToUnity(Local.translation * Scale);
						Pose.LocalRotation = ToUnity(Local.rotation);
					}
					Out.Bones.push_back(std::move(Pose));
				}
			}
			return true;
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
		FrameRate = 0.0;
		Frames.clear();
		JointMap.clear();
		MapName.clear();

		std::error_code Error;
		if (!std::filesystem::exists(Path, Error))
		{
			OutError = "cannot read the motion file " + Path + ": there is no such file";
			return false;
		}
		if (!std::filesystem::is_regular_file(Path, Error))
		{
			OutError = "cannot read the motion file " + Path + ": it is not a file";
			return false;
		}
		if (!(Options.MetresPerUnit > 0.0) || !std::isfinite(Options.MetresPerUnit))
		{
			OutError = "the scale for " + Path + " must be a positive number of metres per unit";
			return false;
		}
		if (!StartsAsBvh(Path))
		{
			OutError = Path + " is not a BVH motion file (it does not start with HIERARCHY)";
			return false;
		}
		{
			// The hierarchy check below and the importer recurse once per level, and the importer
			// reserves room for every frame the header claims: a damaged file is stopped here first.
			std::ifstream File(Path, std::ios::binary);
			std::ostringstream Text;
			Text << File.rdbuf();
			FBvhOutline Outline;
			std::string Problem;
			if (ReadBvhOutline(Text.str(), Outline, Problem) && !CheckBvhOutline(Outline, MaxSkeletonDepth, Problem))
			{
				OutError = "cannot read the motion file " + Path + ": " + Problem;
				return false;
			}
		}
		if (!HasWellFormedHierarchy(Path))
		{
			OutError = Path + " is not a readable BVH motion file";
			return false;
		}

		// A file that breaks the importer is the file's problem: say so in one sentence, whatever
		// the importer threw.
		try
		{
			Assimp::Importer Importer;
			const aiScene* Scene = Importer.ReadFile(Path, 0);
			if (Scene == nullptr || Scene->mRootNode == nullptr)
			{
				OutError = Path + " is not a readable BVH motion file";
				return false;
			}
			double Rate = 0.0;
			std::vector<FHumanoidFrame> ReadFrames;
			FJointMap ReadMap;
			std::string ReadMapName;
			if (!LoadScene(*Scene, Path, Options, Rate, ReadFrames, ReadMap, ReadMapName, OutError))
			{
				return false;
			}
			FrameRate = Rate;
			Frames = std::move(ReadFrames);
			JointMap = std::move(ReadMap);
			MapName = std::move(ReadMapName);
			return true;
		}
		catch (...)
		{
			OutError = Path + " is not a readable BVH motion file";
			Frames.clear();
			JointMap.clear();
			return false;
		}
	}
}
