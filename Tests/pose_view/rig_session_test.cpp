// The characters users drive, in sessions of the headless editor: `tpose` straightening an A-posed
// rig that faces +Y and writing it as a one-frame animation, and blueprints whose node is fed that
// T-pose ("input_pose": "tpose", or the written file), moved by a real clip.

#include "editor_run.h"
#include "free_udp_port.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace
{
	const std::string Examples = std::string(KELVIMO_SOURCE_DIR) + "/Examples/";

	aiVector3D GlobalPlace(const aiScene& Scene, const char* Bone)
	{
		const aiNode* Node = Scene.mRootNode->FindNode(Bone);
		if (Node == nullptr)
		{
			return aiVector3D(NAN, NAN, NAN);
		}
		aiMatrix4x4 Global = Node->mTransformation;
		for (const aiNode* Parent = Node->mParent; Parent != nullptr; Parent = Parent->mParent)
		{
			Global = Parent->mTransformation * Global;
		}
		return aiVector3D(Global.a4, Global.b4, Global.c4);
	}

	// A recorded take read back: each bone's place in glTF's frame (metres, Y up) at each key.
	struct FTakePlaces
	{
		std::map<std::string, std::vector<aiVector3D>> Keys;
		// The reference pose the take was recorded on.
		std::map<std::string, aiVector3D> Rest;
		unsigned KeyCount = 0;
	};

	void Collect(const aiNode& Node, const aiMatrix4x4& ParentGlobal, const std::map<std::string, const aiNodeAnim*>& Channels, unsigned Key, std::map<std::string, aiVector3D>& Out)
	{
		aiMatrix4x4 Local = Node.mTransformation;
		const auto Channel = Channels.find(Node.mName.C_Str());
		if (Channel != Channels.end())
		{
			const aiNodeAnim& Anim = *Channel->second;
			const aiVector3D Scale = Anim.mNumScalingKeys > Key ? Anim.mScalingKeys[Key].mValue : aiVector3D(1, 1, 1);
			Local = aiMatrix4x4(Scale, Anim.mRotationKeys[Key].mValue, Anim.mPositionKeys[Key].mValue);
		}
		const aiMatrix4x4 Global = ParentGlobal * Local;
		Out[Node.mName.C_Str()] = aiVector3D(Global.a4, Global.b4, Global.c4);
		for (unsigned Child = 0; Child < Node.mNumChildren; ++Child)
		{
			Collect(*Node.mChildren[Child], Global, Channels, Key, Out);
		}
	}

	bool ReadTake(const std::string& Path, FTakePlaces& Out, std::string& Error)
	{
		Assimp::Importer Importer;
		const aiScene* Scene = Importer.ReadFile(Path, 0);
		if (Scene == nullptr || Scene->mNumAnimations != 1)
		{
			Error = Path + ": " + (Scene == nullptr ? std::string(Importer.GetErrorString()) : "not one animation");
			return false;
		}
		const aiAnimation& Animation = *Scene->mAnimations[0];
		std::map<std::string, const aiNodeAnim*> Channels;
		for (unsigned Index = 0; Index < Animation.mNumChannels; ++Index)
		{
			Channels[Animation.mChannels[Index]->mNodeName.C_Str()] = Animation.mChannels[Index];
			Out.KeyCount = Animation.mChannels[Index]->mNumRotationKeys;
		}
		Collect(*Scene->mRootNode, aiMatrix4x4(), {}, 0, Out.Rest);
		for (unsigned Key = 0; Key < Out.KeyCount; ++Key)
		{
			std::map<std::string, aiVector3D> Places;
			Collect(*Scene->mRootNode, aiMatrix4x4(), Channels, Key, Places);
			for (const auto& [Name, Place] : Places)
			{
				Out.Keys[Name].push_back(Place);
			}
		}
		return true;
	}

	// The character's own axes, from its reference pose: its left from the right hip to the left one,
	// level; up is glTF's +Y; its front completes them. A vector in those axes compares across rigs
	// whichever way each faces.
	struct FBodyAxes
	{
		aiVector3D Left, Up{0, 1, 0}, Front;

		aiVector3D operator()(const aiVector3D& V) const
		{
			return aiVector3D(V * Left, V * Up, V * Front);
		}
	};

	FBodyAxes BodyAxes(const FTakePlaces& Take, const std::string& LeftHip, const std::string& RightHip)
	{
		FBodyAxes Axes;
		Axes.Left = Take.Rest.at(LeftHip) - Take.Rest.at(RightHip);
		Axes.Left.y = 0;
		Axes.Left.Normalize();
		Axes.Front = Axes.Up ^ Axes.Left;
		return Axes;
	}

	double DegreesBetween(aiVector3D A, aiVector3D B)
	{
		A.Normalize();
		B.Normalize();
		return std::acos(std::max(-1.0, std::min(1.0, double(A * B)))) * 180.0 / M_PI;
	}

	// A blueprint beside the example rig (whose skeleton file it names by its full path), its node fed
	// as InputPose says.
	std::string WriteUe5Blueprint(const std::string& Name, const std::string& InputPose)
	{
		std::ifstream Example(Examples + "ue5_mannequin_bone_map.json");
		std::string Text((std::istreambuf_iterator<char>(Example)), std::istreambuf_iterator<char>());
		Text = std::regex_replace(Text, std::regex("\"ue5_mannequin.gltf\""), "\"" + Examples + "ue5_mannequin.gltf\"");
		Text = std::regex_replace(Text, std::regex("\"input_pose\": \"tpose\""), InputPose);
		return WriteScratchFile(Name, Text);
	}
}

// The UE5-like mannequin: each chain straightened, how far each bone turned, and the file it writes
// holds the T-pose as its rest pose and as its one frame, in glTF's frame: the left arm level along
// the character's left (+X in the engine, the character facing +Y; +Z in glTF).
TEST(RigSession, TPoseStraightensTheAPoseAndWritesItAsAOneFrameAnimation)
{
	const std::string Out = ScratchFolder() + "/ue5_tpose.glb";
	const FEditorRun Run = RunEditorScript("tpose " + Examples + "ue5_mannequin.gltf --out " + Out + "\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("T-pose of ue5_mannequin.gltf (47 bones, named as engine mannequin (UE5), facing +Y): 23 mapped bones turned\n")) << Run.Output;
	for (const char* Row : {"  pelvis      pelvis                      keeps its turn  0.0 deg\n", "  l_shoulder  upperarm_l                  to the left     45.0 deg\n",
			 "  r_shoulder  upperarm_r                  to the right    45.0 deg\n", "  l_hip       thigh_l                     down            3.8 deg\n",
			 "  spine3      spine_05                    up              10.6 deg\n", "  l_wrist     hand_l                      keeps its turn  45.4 deg\n"})
	{
		EXPECT_TRUE(Run.Contains(Row)) << Row << Run.Output;
	}
	EXPECT_TRUE(Run.Contains("Wrote the T-pose of ue5_mannequin.gltf as a one-frame animation: " + Out)) << Run.Output;

	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Out, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	ASSERT_EQ(Scene->mNumAnimations, 1u);
	EXPECT_EQ(Scene->mAnimations[0]->mChannels[0]->mNumRotationKeys, 1u);
	const aiVector3D UpperArm = GlobalPlace(*Scene, "lowerarm_l") - GlobalPlace(*Scene, "upperarm_l");
	EXPECT_NEAR(UpperArm.x / UpperArm.Length(), 0.0, 1e-5);
	EXPECT_NEAR(UpperArm.y / UpperArm.Length(), 0.0, 1e-5);
	EXPECT_NEAR(UpperArm.z / UpperArm.Length(), 1.0, 1e-5);
	const aiVector3D Shin = GlobalPlace(*Scene, "foot_r") - GlobalPlace(*Scene, "calf_r");
	EXPECT_NEAR(Shin.y / Shin.Length(), -1.0, 1e-5);
}

TEST(RigSession, TPoseSaysWhatItCannotDo)
{
	struct FCase
	{
		std::string line;
		std::string expected;
	};
	const FCase Cases[] = {
		{"tpose " + Examples + "no_such_rig.gltf", "cannot read the model file " + Examples + "no_such_rig.gltf: there is no such file"},
		{"tpose " + Examples + "ue5_mannequin.gltf --out " + ScratchFolder() + "/tpose.txt", "its name must end in .gltf or .glb"},
		{"tpose " + Examples + "ue5_mannequin.gltf " + Examples + "mixamo_character.gltf",
			"tpose takes one <model file>, but both " + Examples + "ue5_mannequin.gltf and " + Examples + "mixamo_character.gltf were given"},
		{"tpose " + Examples + "ue5_mannequin.gltf --glb x.glb", "unknown option \"--glb\" (tpose takes --out <file.glb>)"},
		{"tpose " + Examples + "ue5_mannequin.gltf --out", "--out needs a file name"},
		{"tpose --out " + ScratchFolder() + "/tpose.glb", "tpose needs a model file"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.line);
		const FEditorRun Run = RunEditorScript(Case.line + "\n");
		EXPECT_NE(Run.ExitStatus, 0);
		EXPECT_TRUE(Run.Contains(Case.expected)) << Run.Output;
	}
}

// Fed the T-pose, by name or as the file tpose wrote, the A-posed character is driven from its
// T-pose: with nothing streamed the pose is that T-pose; with a clip streamed it moves, and the
// debug display says it faces +Y. Recording feeds every frame the same.
TEST(RigSession, ABlueprintFeedsItsNodeTheTPoseByNameOrAsTheFileTPoseWrote)
{
	const int Port = kelvimo_tests::FreeUdpPort();
	ASSERT_NE(Port, 0) << "no loopback UDP port";
	const std::string Written = ScratchFolder() + "/ue5_tpose.glb";
	const std::string ByName = WriteUe5Blueprint("by_name.json", "\"input_pose\": \"tpose\"");
	const std::string ByFile = WriteUe5Blueprint("by_file.json", "\"input_pose\": \"ue5_tpose.glb\"");
	const std::string Clip = Examples + "clips/cmu_01_01_jump.bvh";
	const std::string Take = ScratchFolder() + "/ue5_take.glb";

	const FEditorRun Run = RunEditorScript("tpose " + Examples + "ue5_mannequin.gltf --out " + Written + "\n" + "pose " + ByName + "\n" + "pose " + ByFile + "\n" +
		"livelink open \"Kelvimo Source\"\ntype \"Kelvimo Source\" Port " + std::to_string(Port) + "\nclick \"Kelvimo Source\" Connect\n" + "stream play " + Clip +
		" --to " + std::to_string(Port) + " --seconds 0.2 --scale 0.056444\n" + "pose " + ByName + "\n" + "record " + ByFile + " --out " + Take + " --play " + Clip +
		" --to " + std::to_string(Port) + " --seconds 0.2 --scale 0.056444\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_EQ(Run.Count("  input pose: the T-pose tpose straightens the skeleton to (facing +Y, 23 mapped bones turned)\n"), 2) << Run.Output;
	EXPECT_EQ(Run.Count("  input pose: the reference pose of ue5_tpose.glb (47 of 47 bones by name)\n"), 2) << Run.Output;
	EXPECT_EQ(Run.Count("  the pose passes through (no Live Link subject): every bone is at its input pose; pelvis (pelvis) at 0.0 0.0 97.0 cm\n"), 2) << Run.Output;
	EXPECT_EQ(Run.Count("bones moved from its input pose"), 1) << Run.Output;
	EXPECT_TRUE(Run.Contains("    KelvimoPoseNode<W:100.0%> (Subject: none, driven bones: 24 of 24, no frame yet)\n    Input pose: the pose given to the evaluation\n")) << Run.Output;
	const std::vector<std::string> Debug = Run.LinesWith("KelvimoPoseNode<W:100.0%> (Subject: Kelvimo " + std::to_string(Port) + ", driven bones: 24 of 24, frame age ");
	ASSERT_EQ(Debug.size(), 1u) << Run.Output;
	EXPECT_NE(Debug[0].find(" s, facing +Y)"), std::string::npos) << Debug[0];
	EXPECT_TRUE(Run.Contains("  wrote the take " + Take)) << Run.Output;
}

TEST(RigSession, AnInputPoseThatCannotFeedTheNodeIsAnErrorNamingTheFile)
{
	struct FCase
	{
		std::string name;
		std::string input_pose;
		std::string expected;
	};
	const FCase Cases[] = {
		{"not a string", "\"input_pose\": 3", "\"input_pose\" must be \"tpose\" or a model file whose reference pose feeds the node"},
		{"no such file", "\"input_pose\": \"missing.glb\"", "cannot read the input pose " + ScratchFolder() + "/missing.glb: there is no such file"},
		{"no bone of the skeleton's", "\"input_pose\": \"" + Examples + "mixamo_character.gltf\"",
			"the input pose " + Examples + "mixamo_character.gltf has no bone of the skeleton's (its bones are matched by name)"},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.name);
		const std::string Blueprint = WriteUe5Blueprint("bad_input.json", Case.input_pose);
		const FEditorRun Run = RunEditorScript("pose " + Blueprint + "\n");
		EXPECT_NE(Run.ExitStatus, 0);
		EXPECT_TRUE(Run.Contains(Case.expected)) << Run.Output;
	}
}

// A user's session with each kind of rig: the bone map suggested from the rig's names, the A-posed
// one (facing +Y, bone-aligned axes) fed its straightened T-pose, compiled, and the clip recorded onto
// it as it plays. On every frame each limb segment points where our T-posed mannequin's does in its
// take of the same clip, seen from each character's own front, and the pelvis stands at the same
// place: a rig that faces elsewhere or stands in an A-pose moves as the performer does.
TEST(RigSession, EveryRigMovesItsLimbsAsTheMannequinDoes)
{
	const std::string Scratch = ScratchFolder();
	const FEditorRun Suggest = RunEditorScript("bonemap suggest " + Examples + "ue5_mannequin.gltf --out " + Scratch + "/ue5.json\n" + "bonemap suggest " + Examples +
		"mixamo_character.gltf --out " + Scratch + "/mixamo.json\n");
	ASSERT_EQ(Suggest.ExitStatus, 0) << Suggest.Output;
	EXPECT_EQ(Suggest.Count("24 of 24 joints set"), 2) << Suggest.Output;
	{
		// As the README tells the owner of an A-posed rig: feed the node the straightened T-pose.
		std::ifstream In(Scratch + "/ue5.json");
		std::string Text((std::istreambuf_iterator<char>(In)), std::istreambuf_iterator<char>());
		const std::string Fed = std::regex_replace(Text, std::regex("\"class\": \"KelvimoPose\""), "\"class\": \"KelvimoPose\", \"input_pose\": \"tpose\"");
		ASSERT_NE(Fed, Text) << Text;
		std::ofstream(Scratch + "/ue5.json") << Fed;
	}

	const int Port = kelvimo_tests::FreeUdpPort();
	ASSERT_NE(Port, 0) << "no loopback UDP port";
	const std::string Clip = Examples + "clips/cmu_01_01_jump.bvh";
	const std::string Play = " --play " + Clip + " --to " + std::to_string(Port) + " --seconds 1 --fps 30 --scale 0.056444\n";
	const FEditorRun Run = RunEditorScript("compile " + Scratch + "/ue5.json\ncompile " + Scratch + "/mixamo.json\n" + "livelink open \"Kelvimo Source\"\ntype \"Kelvimo Source\" Port " +
		std::to_string(Port) + "\nclick \"Kelvimo Source\" Connect\n" + "record " + Examples + "mannequin_bone_map.json --out " + Scratch + "/mannequin_take.glb" + Play +
		"record " + Scratch + "/ue5.json --out " + Scratch + "/ue5_take.glb" + Play + "record " + Scratch + "/mixamo.json --out " + Scratch + "/mixamo_take.glb" + Play);
	ASSERT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("ue5.json: 0 warnings, 0 errors")) << Run.Output;
	EXPECT_TRUE(Run.Contains("mixamo.json: 0 warnings, 0 errors")) << Run.Output;
	EXPECT_EQ(Run.Count("Recorded 30 frames"), 3) << Run.Output;

	struct FRig
	{
		std::string take;
		// Pelvis, then per limb segment its two ends: hips, knees, ankles, shoulders, elbows, wrists.
		std::vector<std::string> bones;
	};
	const FRig Mannequin{"mannequin_take.glb",
		{"pelvis", "thigh_l", "calf_l", "foot_l", "thigh_r", "calf_r", "foot_r", "upperarm_l", "lowerarm_l", "hand_l", "upperarm_r", "lowerarm_r", "hand_r"}};
	const FRig Rigs[] = {
		{"ue5_take.glb", Mannequin.bones},
		{"mixamo_take.glb",
			{"mixamorig:Hips", "mixamorig:LeftUpLeg", "mixamorig:LeftLeg", "mixamorig:LeftFoot", "mixamorig:RightUpLeg", "mixamorig:RightLeg", "mixamorig:RightFoot",
				"mixamorig:LeftArm", "mixamorig:LeftForeArm", "mixamorig:LeftHand", "mixamorig:RightArm", "mixamorig:RightForeArm", "mixamorig:RightHand"}},
	};
	// Segments as pairs of indices into the bone lists.
	const std::pair<int, int> Segments[] = {{1, 2}, {2, 3}, {4, 5}, {5, 6}, {7, 8}, {8, 9}, {10, 11}, {11, 12}};

	std::string Error;
	FTakePlaces Expected;
	ASSERT_TRUE(ReadTake(Scratch + "/" + Mannequin.take, Expected, Error)) << Error;
	ASSERT_EQ(Expected.KeyCount, 30u);
	const FBodyAxes ExpectedAxes = BodyAxes(Expected, "thigh_l", "thigh_r");
	for (const FRig& Rig : Rigs)
	{
		SCOPED_TRACE(Rig.take);
		FTakePlaces Take;
		ASSERT_TRUE(ReadTake(Scratch + "/" + Rig.take, Take, Error)) << Error;
		ASSERT_EQ(Take.KeyCount, Expected.KeyCount);
		for (const std::string& Bone : Rig.bones)
		{
			ASSERT_EQ(Take.Keys[Bone].size(), Take.KeyCount) << Bone;
		}
		const FBodyAxes Axes = BodyAxes(Take, Rig.bones[1], Rig.bones[4]);
		double Worst = 0.0;
		std::string WorstAt;
		for (unsigned Key = 0; Key < Take.KeyCount; ++Key)
		{
			const aiVector3D Pelvis = Axes(Take.Keys[Rig.bones[0]][Key]);
			const aiVector3D ExpectedPelvis = ExpectedAxes(Expected.Keys[Mannequin.bones[0]][Key]);
			EXPECT_LT((Pelvis - ExpectedPelvis).Length(), 0.001) << "pelvis, key " << Key;
			for (const auto& [From, To] : Segments)
			{
				const aiVector3D Segment = Axes(Take.Keys[Rig.bones[To]][Key] - Take.Keys[Rig.bones[From]][Key]);
				const aiVector3D ExpectedSegment = ExpectedAxes(Expected.Keys[Mannequin.bones[To]][Key] - Expected.Keys[Mannequin.bones[From]][Key]);
				const double Degrees = DegreesBetween(Segment, ExpectedSegment);
				if (Degrees > Worst)
				{
					Worst = Degrees;
					WorstAt = Rig.bones[From] + " at key " + std::to_string(Key);
				}
			}
		}
		EXPECT_LT(Worst, 0.5) << WorstAt;
	}
}
