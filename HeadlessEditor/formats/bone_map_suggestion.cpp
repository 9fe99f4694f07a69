#include "formats/bone_map_suggestion.h"

#include "formats/skeleton_import.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <tuple>

namespace HeadlessEditor
{
	namespace
	{
		struct FNamingScheme
		{
			const char* Name;
			// The scheme applies only to a skeleton with one of these bones (none: always).
			std::vector<const char*> Markers;
			// Joint to the bone names the scheme uses for it, the likeliest first. A joint missing
			// here the scheme has no bone for.
			std::map<std::string, std::vector<std::string>> Bones;
			// SMPL names its joints as the pose node does ("L_Hip" for l_hip).
			bool bJointNames = false;
		};

		// Left and right joints are listed once, with {side} standing for the side's word in each name.
		struct FSidedName
		{
			const char* Joint;
			std::vector<std::string> Names;
		};

		std::string Replace(std::string Text, const std::string& Marker, const std::string& With)
		{
			for (std::size_t At = Text.find(Marker); At != std::string::npos; At = Text.find(Marker, At + With.size()))
			{
				Text.replace(At, Marker.size(), With);
			}
			return Text;
		}

		// "l_<joint>" and "r_<joint>" from one entry: {side} is the side's word as the scheme writes it
		// (Left, l), {S} its letter (VRoid's J_Bip_L_).
		std::map<std::string, std::vector<std::string>> Sided(const std::vector<FSidedName>& Middle, const std::vector<FSidedName>& BothSides,
			const char* LeftWord, const char* RightWord)
		{
			std::map<std::string, std::vector<std::string>> Bones;
			for (const FSidedName& Entry : Middle)
			{
				Bones[Entry.Joint] = Entry.Names;
			}
			for (const FSidedName& Entry : BothSides)
			{
				for (const auto& [Prefix, Word, Letter] : {std::tuple<const char*, const char*, const char*>{"l_", LeftWord, "L"}, {"r_", RightWord, "R"}})
				{
					std::vector<std::string>& Names = Bones[std::string(Prefix) + Entry.Joint];
					for (const std::string& Name : Entry.Names)
					{
						Names.push_back(Replace(Replace(Name, "{side}", Word), "{S}", Letter));
					}
				}
			}
			return Bones;
		}

		const std::vector<FNamingScheme>& Schemes()
		{
			// The engine's mannequin and MetaHuman body share names; UE5's and MetaHuman's have five
			// spine bones, whose first, middle and last stand for the three spine joints.
			static const std::vector<FSidedName> MannequinLimbs = {
				{"hip", {"thigh_{side}"}},
				{"knee", {"calf_{side}"}},
				{"ankle", {"foot_{side}"}},
				{"foot", {"ball_{side}"}},
				{"collar", {"clavicle_{side}"}},
				{"shoulder", {"upperarm_{side}"}},
				{"elbow", {"lowerarm_{side}"}},
				{"wrist", {"hand_{side}"}},
				{"hand", {"middle_01_{side}"}},
			};
			static const std::vector<FNamingScheme> All = {
				{"MetaHuman", {"spine_04_latissimus_l", "clavicle_pec_l", "FACIAL_C_FacialRoot"},
					Sided({{"pelvis", {"pelvis"}}, {"spine1", {"spine_01"}}, {"spine2", {"spine_03"}}, {"spine3", {"spine_05"}}, {"neck", {"neck_01"}},
							  {"head", {"head"}}},
						MannequinLimbs, "l", "r")},
				{"engine mannequin (UE5)", {"spine_05"},
					Sided({{"pelvis", {"pelvis"}}, {"spine1", {"spine_01"}}, {"spine2", {"spine_03"}}, {"spine3", {"spine_05"}}, {"neck", {"neck_01"}},
							  {"head", {"head"}}},
						MannequinLimbs, "l", "r")},
				{"engine mannequin", {},
					Sided({{"pelvis", {"pelvis"}}, {"spine1", {"spine_01"}}, {"spine2", {"spine_02"}}, {"spine3", {"spine_03"}}, {"neck", {"neck_01"}},
							  {"head", {"head"}}},
						MannequinLimbs, "l", "r")},
				{"Mixamo", {},
					Sided({{"pelvis", {"Hips"}}, {"spine1", {"Spine"}}, {"spine2", {"Spine1"}}, {"spine3", {"Spine2"}}, {"neck", {"Neck"}}, {"head", {"Head"}}},
						{{"hip", {"{side}UpLeg"}}, {"knee", {"{side}Leg"}}, {"ankle", {"{side}Foot"}}, {"foot", {"{side}ToeBase"}},
							{"collar", {"{side}Shoulder"}}, {"shoulder", {"{side}Arm"}}, {"elbow", {"{side}ForeArm"}}, {"wrist", {"{side}Hand"}},
							{"hand", {"{side}HandMiddle1"}}},
						"Left", "Right")},
				// CMU's captures put LowerBack below Spine, and call the collar bone LeftShoulder.
				{"CMU (BVH)", {"LowerBack", "LHipJoint"},
					Sided({{"pelvis", {"Hips"}}, {"spine1", {"LowerBack"}}, {"spine2", {"Spine"}}, {"spine3", {"Spine1"}}, {"neck", {"Neck"}}, {"head", {"Head"}}},
						{{"hip", {"{side}UpLeg"}}, {"knee", {"{side}Leg"}}, {"ankle", {"{side}Foot"}}, {"foot", {"{side}ToeBase"}},
							{"collar", {"{side}Shoulder"}}, {"shoulder", {"{side}Arm"}}, {"elbow", {"{side}ForeArm"}}, {"wrist", {"{side}Hand"}},
							{"hand", {"{side}FingerBase"}}},
						"Left", "Right")},
				// Older captures name joints after body parts; their LeftShoulder is the upper arm.
				{"BVH by body parts (Ab, Chest, Collar)", {"LeftCollar", "Ab"},
					Sided({{"pelvis", {"Hips"}}, {"spine1", {"Ab"}}, {"spine2", {"Chest"}}, {"spine3", {"Chest2"}}, {"neck", {"Neck"}}, {"head", {"Head"}}},
						{{"hip", {"{side}Hip"}}, {"knee", {"{side}Knee"}}, {"ankle", {"{side}Ankle"}}, {"foot", {"{side}Toe", "{side}Toes"}},
							{"collar", {"{side}Collar"}}, {"shoulder", {"{side}Shoulder"}}, {"elbow", {"{side}Elbow"}}, {"wrist", {"{side}Wrist"}}},
						"Left", "Right")},
				// Unity's humanoid bone names, and VRoid's J_Bip names of the same bones in VRM models.
				{"Unity/VRM humanoid", {},
					Sided({{"pelvis", {"Hips", "J_Bip_C_Hips"}}, {"spine1", {"Spine", "J_Bip_C_Spine"}}, {"spine2", {"Chest", "J_Bip_C_Chest"}},
							  {"spine3", {"UpperChest", "J_Bip_C_UpperChest"}}, {"neck", {"Neck", "J_Bip_C_Neck"}}, {"head", {"Head", "J_Bip_C_Head"}}},
						{{"hip", {"{side}UpperLeg", "J_Bip_{S}_UpperLeg"}}, {"knee", {"{side}LowerLeg", "J_Bip_{S}_LowerLeg"}},
							{"ankle", {"{side}Foot", "J_Bip_{S}_Foot"}}, {"foot", {"{side}Toes", "J_Bip_{S}_ToeBase"}},
							{"collar", {"{side}Shoulder", "J_Bip_{S}_Shoulder"}}, {"shoulder", {"{side}UpperArm", "J_Bip_{S}_UpperArm"}},
							{"elbow", {"{side}LowerArm", "J_Bip_{S}_LowerArm"}}, {"wrist", {"{side}Hand", "J_Bip_{S}_Hand"}},
							{"hand", {"{side}MiddleProximal", "J_Bip_{S}_Middle1"}}},
						"Left", "Right")},
				{"SMPL", {}, {}, true},
			};
			return All;
		}

		std::string Lower(const std::string& Text)
		{
			std::string Result = Text;
			std::transform(Result.begin(), Result.end(), Result.begin(), [](unsigned char C) {
				return static_cast<char>(std::tolower(C));
			});
			return Result;
		}

		enum class EMatch
		{
			None,
			Prefixed,
			Exact,
		};

		// A bone is the name itself (without regard to case, as the engine's names), the name in a
		// namespace ("mixamorig:Hips") or under an exporter's path ("Armature|Hips"), which name it as
		// surely; or the name under some other prefix that ends at a separator, such as a model's tag
		// ("m_avg_L_Hip"), which is likely the joint but could be a helper named after it.
		EMatch Match(const std::string& LowerBone, const std::string& LowerName)
		{
			if (LowerBone == LowerName)
			{
				return EMatch::Exact;
			}
			if (LowerBone.size() > LowerName.size() && LowerBone.compare(LowerBone.size() - LowerName.size(), LowerName.size(), LowerName) == 0)
			{
				const char Before = LowerBone[LowerBone.size() - LowerName.size() - 1];
				if (Before == ':' || Before == '|')
				{
					return EMatch::Exact;
				}
				if (Before == '_' || Before == ' ' || Before == '.' || Before == '-')
				{
					return EMatch::Prefixed;
				}
			}
			return EMatch::None;
		}

		struct FFound
		{
			int Bone = -1;
			EMatch How = EMatch::None;
		};

		// The bone a scheme gives a joint: an exact name before a prefixed one, and among prefixed ones
		// the bone nearest the root (a finger's "..._L_Hand_..." helper is deeper than the hand).
		FFound FindBone(const FNamingScheme& Scheme, const std::string& Joint, const std::vector<std::string>& LowerBones, const std::vector<int>& Depths)
		{
			std::vector<std::string> Names;
			if (Scheme.bJointNames)
			{
				Names.push_back(Joint);
			}
			else if (const auto Found = Scheme.Bones.find(Joint); Found != Scheme.Bones.end())
			{
				Names = Found->second;
			}
			FFound Best;
			for (const std::string& Name : Names)
			{
				const std::string LowerName = Lower(Name);
				for (std::size_t Index = 0; Index < LowerBones.size(); ++Index)
				{
					const EMatch How = Match(LowerBones[Index], LowerName);
					if (How == EMatch::Exact && LowerBones[Index] == LowerName)
					{
						return {static_cast<int>(Index), How};
					}
					if (How != EMatch::None && (Best.Bone < 0 || How > Best.How || (How == Best.How && Depths[Index] < Depths[Best.Bone])))
					{
						Best = {static_cast<int>(Index), How};
					}
				}
			}
			return Best;
		}

		bool HasMarker(const FNamingScheme& Scheme, const std::vector<std::string>& LowerBones)
		{
			if (Scheme.Markers.empty())
			{
				return true;
			}
			for (const char* Marker : Scheme.Markers)
			{
				const std::string LowerMarker = Lower(Marker);
				for (const std::string& Bone : LowerBones)
				{
					if (Match(Bone, LowerMarker) != EMatch::None)
					{
						return true;
					}
				}
			}
			return false;
		}
	}

	FBoneMapSuggestion SuggestBoneMap(const FImportedSkeleton& Skeleton, const std::vector<std::string>& Joints)
	{
		std::vector<std::string> LowerBones;
		std::vector<int> Depths;
		for (const FImportedBone& Bone : Skeleton.Bones)
		{
			LowerBones.push_back(Lower(Bone.Name));
			Depths.push_back(Bone.ParentIndex < 0 ? 0 : Depths[Bone.ParentIndex] + 1);
		}

		// The scheme that names most joints; the table's order settles a tie (MetaHuman before the
		// mannequins it contains, CMU before the humanoid names it shares).
		const FNamingScheme* Chosen = nullptr;
		std::vector<FFound> ChosenBones;
		std::size_t ChosenCount = 0;
		for (const FNamingScheme& Scheme : Schemes())
		{
			if (!HasMarker(Scheme, LowerBones))
			{
				continue;
			}
			std::vector<FFound> Found;
			std::size_t Count = 0;
			for (const std::string& Joint : Joints)
			{
				Found.push_back(FindBone(Scheme, Joint, LowerBones, Depths));
				Count += Found.back().Bone >= 0 ? 1 : 0;
			}
			if (Count > ChosenCount)
			{
				Chosen = &Scheme;
				ChosenBones = std::move(Found);
				ChosenCount = Count;
			}
		}

		FBoneMapSuggestion Suggestion;
		const bool bWellNamed = ChosenCount * 2 >= Joints.size();
		std::set<int> Used;
		for (std::size_t Index = 0; Index < Joints.size(); ++Index)
		{
			FJointSuggestion Entry;
			Entry.Joint = Joints[Index];
			if (Chosen != nullptr && ChosenBones[Index].Bone >= 0 && Used.insert(ChosenBones[Index].Bone).second)
			{
				Entry.Bone = ChosenBones[Index].Bone;
				Entry.Certainty = ChosenBones[Index].How == EMatch::Exact && bWellNamed ? ESuggestionCertainty::Sure : ESuggestionCertainty::Likely;
			}
			Suggestion.Joints.push_back(Entry);
		}
		if (Chosen != nullptr)
		{
			Suggestion.Scheme = Chosen->Name;
		}
		for (std::size_t Bone = 0; Bone < Skeleton.Bones.size(); ++Bone)
		{
			if (Used.count(static_cast<int>(Bone)) == 0)
			{
				Suggestion.LeftOver.push_back(static_cast<int>(Bone));
			}
		}
		return Suggestion;
	}

	std::vector<std::string> KnownNamingSchemes()
	{
		std::vector<std::string> Names;
		for (const FNamingScheme& Scheme : Schemes())
		{
			Names.emplace_back(Scheme.Name);
		}
		return Names;
	}

	const char* CertaintyName(ESuggestionCertainty Certainty)
	{
		switch (Certainty)
		{
		case ESuggestionCertainty::Sure:
			return "sure";
		case ESuggestionCertainty::Likely:
			return "likely";
		default:
			return "unset";
		}
	}
}
