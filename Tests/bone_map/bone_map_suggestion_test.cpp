// Suggesting the bone map: each naming scheme's skeleton gets the joints its names stand for, a
// prefix ("mixamorig:", "m_avg_") does not hide a name, and what no scheme names stays unset.

#include "bone_map_suggestion.h"
#include "joint_names.h"
#include "kelvimo_joints.h"
#include "skeleton_import.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
	// Builds skeletons whose bones follow known naming schemes and checks which bone
	// SuggestBoneMap picks for each joint. A scheme is a map from joint to bone name, written out
	// by Sides and varied by With; Body turns it into a skeleton in the joints' tree, through
	// Skeleton. The same map then serves as the expected answer, so a test compares names, while
	// the suggestion itself refers to bones by their index in the skeleton.
	std::vector<std::string> Joints()
	{
		return HeadlessEditor::JointNames();
	}

	// A skeleton from (bone, parent) pairs, parents first; the transforms do not matter here.
	HeadlessEditor::FImportedSkeleton Skeleton(const std::vector<std::pair<std::string, std::string>>& Bones)
	{
		HeadlessEditor::FImportedSkeleton Result;
		std::map<std::string, int> Index;
		for (const auto& [Name, Parent] : Bones)
		{
			HeadlessEditor::FImportedBone Bone;
			Bone.Name = Name;
			// A bone without a parent gets -1. Otherwise the parent must already be listed, as
			// at() throws for an unknown name. Root, Bone.001 under Root and Bone.002 under
			// Bone.001 get the parents -1, 0 and 1.
			Bone.ParentIndex = Parent.empty() ? -1 : Index.at(Parent);
			Index[Name] = static_cast<int>(Result.Bones.size());
			Result.Bones.push_back(Bone);
		}
		return Result;
	}

	// A body in the joints' own tree, each joint's bone named by Name(joint), plus Extra bones.
	HeadlessEditor::FImportedSkeleton Body(const std::map<std::string, std::string>& Name, const std::vector<std::pair<std::string, std::string>>& Extra = {})
	{
		std::vector<std::pair<std::string, std::string>> Bones;
		for (const kelvimo_joints::FJoint& Joint : kelvimo_joints::joints)
		{
			const std::string Parent = Joint.parent == kelvimo_joints::none ? "" : kelvimo_joints::joints[Joint.parent].name;
			if (Name.count(Joint.name) > 0)
			{
				// A joint missing from Name gets no bone, and a child of such a joint becomes a
				// root instead of moving up to the grandparent. The joint table has to list
				// parents first, since Skeleton looks them up in that order.
				Bones.emplace_back(Name.at(Joint.name), Parent.empty() || Name.count(Parent) == 0 ? std::string() : Name.at(Parent));
			}
		}
		// Extra bones come last, so they may hang from any bone of the body and do not shift the
		// indices of the joints' bones.
		Bones.insert(Bones.end(), Extra.begin(), Extra.end());
		return Skeleton(Bones);
	}

	// Writes each limb pattern out twice, with the first "*" replaced by the side's word: "hip"
	// with "thigh_*" gives l_hip "thigh_l" and r_hip "thigh_r". A pattern needs a "*", or replace
	// throws. Six middle joints and nine limb patterns make 6 + 2 * 9 = 24 names.
	std::map<std::string, std::string> Sides(const std::map<std::string, std::string>& Middle, const std::map<std::string, std::string>& Left,
		const std::string& LeftWord, const std::string& RightWord)
	{
		std::map<std::string, std::string> Names = Middle;
		for (const auto& [Joint, Pattern] : Left)
		{
			for (const auto& [Prefix, Word] : {std::pair<std::string, std::string>{"l_", LeftWord}, {"r_", RightWord}})
			{
				std::string Name = Pattern;
				Name.replace(Name.find('*'), 1, Word);
				Names[Prefix + Joint] = Name;
			}
		}
		return Names;
	}

	const std::map<std::string, std::string> Mannequin = Sides({{"pelvis", "pelvis"}, {"spine1", "spine_01"}, {"spine2", "spine_02"}, {"spine3", "spine_03"},
																   {"neck", "neck_01"}, {"head", "head"}},
		{{"hip", "thigh_*"}, {"knee", "calf_*"}, {"ankle", "foot_*"}, {"foot", "ball_*"}, {"collar", "clavicle_*"}, {"shoulder", "upperarm_*"},
			{"elbow", "lowerarm_*"}, {"wrist", "hand_*"}, {"hand", "middle_01_*"}},
		"l", "r");
	const std::map<std::string, std::string> Mixamo = Sides({{"pelvis", "mixamorig:Hips"}, {"spine1", "mixamorig:Spine"}, {"spine2", "mixamorig:Spine1"},
																{"spine3", "mixamorig:Spine2"}, {"neck", "mixamorig:Neck"}, {"head", "mixamorig:Head"}},
		{{"hip", "mixamorig:*UpLeg"}, {"knee", "mixamorig:*Leg"}, {"ankle", "mixamorig:*Foot"}, {"foot", "mixamorig:*ToeBase"},
			{"collar", "mixamorig:*Shoulder"}, {"shoulder", "mixamorig:*Arm"}, {"elbow", "mixamorig:*ForeArm"}, {"wrist", "mixamorig:*Hand"},
			{"hand", "mixamorig:*HandMiddle1"}},
		"Left", "Right");
	// "Spine" is spine2 here but spine1 in the Mixamo names, so a bone's name gives its joint only
	// together with the scheme.
	const std::map<std::string, std::string> Cmu = Sides({{"pelvis", "Hips"}, {"spine1", "LowerBack"}, {"spine2", "Spine"}, {"spine3", "Spine1"}, {"neck", "Neck"},
															 {"head", "Head"}},
		{{"hip", "*UpLeg"}, {"knee", "*Leg"}, {"ankle", "*Foot"}, {"foot", "*ToeBase"}, {"collar", "*Shoulder"}, {"shoulder", "*Arm"},
			{"elbow", "*ForeArm"}, {"wrist", "*Hand"}, {"hand", "*FingerBase"}},
		"Left", "Right");
	const std::map<std::string, std::string> Unity = Sides({{"pelvis", "Hips"}, {"spine1", "Spine"}, {"spine2", "Chest"}, {"spine3", "UpperChest"},
															   {"neck", "Neck"}, {"head", "Head"}},
		{{"hip", "*UpperLeg"}, {"knee", "*LowerLeg"}, {"ankle", "*Foot"}, {"foot", "*Toes"}, {"collar", "*Shoulder"}, {"shoulder", "*UpperArm"},
			{"elbow", "*LowerArm"}, {"wrist", "*Hand"}, {"hand", "*MiddleProximal"}},
		"Left", "Right");
	// Expected under the same scheme name as Unity, and as sure, in spite of the "J_Bip_" in
	// front.
	const std::map<std::string, std::string> Vroid = Sides({{"pelvis", "J_Bip_C_Hips"}, {"spine1", "J_Bip_C_Spine"}, {"spine2", "J_Bip_C_Chest"},
															   {"spine3", "J_Bip_C_UpperChest"}, {"neck", "J_Bip_C_Neck"}, {"head", "J_Bip_C_Head"}},
		{{"hip", "J_Bip_*_UpperLeg"}, {"knee", "J_Bip_*_LowerLeg"}, {"ankle", "J_Bip_*_Foot"}, {"foot", "J_Bip_*_ToeBase"},
			{"collar", "J_Bip_*_Shoulder"}, {"shoulder", "J_Bip_*_UpperArm"}, {"elbow", "J_Bip_*_LowerArm"}, {"wrist", "J_Bip_*_Hand"},
			{"hand", "J_Bip_*_Middle1"}},
		"L", "R");
	// "Shoulder" and "Foot" mean the joints of those names here, whereas in the Mixamo, CMU and
	// Unity names they stand for the collar and the ankle.
	const std::map<std::string, std::string> Smpl = Sides({{"pelvis", "m_avg_Pelvis"}, {"spine1", "m_avg_Spine1"}, {"spine2", "m_avg_Spine2"},
															  {"spine3", "m_avg_Spine3"}, {"neck", "m_avg_Neck"}, {"head", "m_avg_Head"}},
		{{"hip", "m_avg_*_Hip"}, {"knee", "m_avg_*_Knee"}, {"ankle", "m_avg_*_Ankle"}, {"foot", "m_avg_*_Foot"}, {"collar", "m_avg_*_Collar"},
			{"shoulder", "m_avg_*_Shoulder"}, {"elbow", "m_avg_*_Elbow"}, {"wrist", "m_avg_*_Wrist"}, {"hand", "m_avg_*_Hand"}},
		"L", "R");

	// Works on its own copy, so the shared tables stay as they are. A joint that Names lacks is
	// added, not skipped.
	std::map<std::string, std::string> With(std::map<std::string, std::string> Names, const std::map<std::string, std::string>& Changes)
	{
		for (const auto& [Joint, Name] : Changes)
		{
			Names[Joint] = Name;
		}
		return Names;
	}
}

TEST(BoneMapSuggestion, EachNamingSchemeFillsTheJointsItNames)
{
	using HeadlessEditor::ESuggestionCertainty;
	struct FCase
	{
		std::string Scheme;
		HeadlessEditor::FImportedSkeleton Skeleton;
		// Joint to the bone expected; joints not listed are expected as the skeleton was built.
		std::map<std::string, std::string> Expected;
		ESuggestionCertainty Certainty;
	};
	const std::vector<FCase> Cases = {
		{"engine mannequin", Body(Mannequin, {{"ik_foot_root", "pelvis"}}), Mannequin, ESuggestionCertainty::Sure},
		// Five spine bones: the first, middle and last stand for the three spine joints.
		{"engine mannequin (UE5)", Body(With(Mannequin, {{"spine2", "spine_03"}, {"spine3", "spine_05"}}), {{"spine_02", "spine_01"}, {"spine_04", "spine_03"}}),
			With(Mannequin, {{"spine2", "spine_03"}, {"spine3", "spine_05"}}), ESuggestionCertainty::Sure},
		{"MetaHuman", Body(With(Mannequin, {{"spine2", "spine_03"}, {"spine3", "spine_05"}}), {{"spine_04_latissimus_l", "spine_03"}}),
			With(Mannequin, {{"spine2", "spine_03"}, {"spine3", "spine_05"}}), ESuggestionCertainty::Sure},
		{"Mixamo", Body(Mixamo), Mixamo, ESuggestionCertainty::Sure},
		{"CMU (BVH)", Body(Cmu, {{"LHipJoint", "Hips"}, {"Neck1", "Neck"}}), Cmu, ESuggestionCertainty::Sure},
		{"Unity/VRM humanoid", Body(Unity), Unity, ESuggestionCertainty::Sure},
		{"Unity/VRM humanoid", Body(Vroid), Vroid, ESuggestionCertainty::Sure},
		// A model's tag in front of the names makes them likely, not sure.
		{"SMPL", Body(Smpl), Smpl, ESuggestionCertainty::Likely},
	};
	const std::vector<std::string> JointNames = Joints();
	for (const FCase& Case : Cases)
	{
		// Two cases share a scheme name, so the first bone tells them apart: "Hips" or
		// "J_Bip_C_Hips".
		SCOPED_TRACE(Case.Scheme + " " + Case.Skeleton.Bones[0].Name);
		const HeadlessEditor::FBoneMapSuggestion Suggestion = HeadlessEditor::SuggestBoneMap(Case.Skeleton, JointNames);

		EXPECT_EQ(Suggestion.Scheme, Case.Scheme);
		ASSERT_EQ(Suggestion.Joints.size(), JointNames.size());
		for (const HeadlessEditor::FJointSuggestion& Joint : Suggestion.Joints)
		{
			SCOPED_TRACE(Joint.Joint);
			// An unset joint has a negative index, which must not reach the Bones lookup below.
			ASSERT_GE(Joint.Bone, 0);
			EXPECT_EQ(Case.Skeleton.Bones[Joint.Bone].Name, Case.Expected.at(Joint.Joint));
			EXPECT_EQ(Joint.Certainty, Case.Certainty);
		}
		// Each joint takes a bone of its own, so the rest are left over: the UE5 body has 24 + 2
		// bones and leaves 2, spine_02 and spine_04.
		EXPECT_EQ(Suggestion.LeftOver.size(), Case.Skeleton.Bones.size() - JointNames.size());
	}
}

TEST(BoneMapSuggestion, WhatTheSchemeDoesNotNameStaysUnsetAndItsBonesAreLeftOver)
{
	// A Unity humanoid without the optional upper chest and fingers, with a tail and a twist bone.
	std::map<std::string, std::string> Names = Unity;
	Names.erase("spine3");
	Names.erase("l_hand");
	Names.erase("r_hand");
	// Chest_Twist takes spine3's place in the tree, so the bones above it keep their parent. Its
	// position fits the joint but its name is not in the scheme, and spine3 is expected to stay
	// unset.
	const HeadlessEditor::FImportedSkeleton Skeleton = Body(With(Names, {{"spine3", "Chest_Twist"}}), {{"Tail", "Hips"}});

	const HeadlessEditor::FBoneMapSuggestion Suggestion = HeadlessEditor::SuggestBoneMap(Skeleton, Joints());

	EXPECT_EQ(Suggestion.Scheme, "Unity/VRM humanoid");
	std::vector<std::string> Unset;
	for (const HeadlessEditor::FJointSuggestion& Joint : Suggestion.Joints)
	{
		if (Joint.Bone < 0)
		{
			Unset.push_back(Joint.Joint);
			EXPECT_EQ(Joint.Certainty, HeadlessEditor::ESuggestionCertainty::Unset);
		}
	}
	EXPECT_EQ(Unset, (std::vector<std::string>{"spine3", "l_hand", "r_hand"}));
	std::vector<std::string> LeftOver;
	for (const int Bone : Suggestion.LeftOver)
	{
		LeftOver.push_back(Skeleton.Bones[Bone].Name);
	}
	// In bone order: Chest_Twist was added among the joints' bones, Tail after them as an extra.
	EXPECT_EQ(LeftOver, (std::vector<std::string>{"Chest_Twist", "Tail"}));
}

TEST(BoneMapSuggestion, NamesOfNoSchemeSetNothing)
{
	const HeadlessEditor::FImportedSkeleton Unknown = Skeleton({{"Root", ""}, {"Bone.001", "Root"}, {"Bone.002", "Bone.001"}});

	const HeadlessEditor::FBoneMapSuggestion Suggestion = HeadlessEditor::SuggestBoneMap(Unknown, Joints());

	EXPECT_EQ(Suggestion.Scheme, "");
	for (const HeadlessEditor::FJointSuggestion& Joint : Suggestion.Joints)
	{
		EXPECT_EQ(Joint.Bone, -1) << Joint.Joint;
	}
	// With no joint set, none of the three bones is used up.
	EXPECT_EQ(Suggestion.LeftOver.size(), 3u);
}
