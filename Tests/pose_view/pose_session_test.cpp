// pose and record in a session of the headless editor: the pose passing through with nothing to
// read, the example mannequin moved by a real clip streamed to a Kelvimo source, a recorded take
// read back with assimp, and script errors in plain words.

#include "editor_run.h"
#include "free_udp_port.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace
{
	// Has to stay above Blueprint and Clip: constants in one file are initialised from top to
	// bottom, and both are built from this one. The closing slash lets file names be added
	// directly.
	const std::string Examples = std::string(KELVIMO_SOURCE_DIR) + "/Examples/";
	const std::string Blueprint = Examples + "mannequin_bone_map.json";
	const std::string Clip = Examples + "clips/cmu_01_01_jump.bvh";
	// CMU's unit in metres, as the demo streams the clip.
	const std::string ClipScale = "--scale 0.056444";

	// Script lines that open the source's panel, enter the port and connect. The text ends with a
	// newline, so that further commands can be added to it; they must stream to the same port to
	// reach this source.
	std::string ConnectSource(int Port)
	{
		return "livelink open \"Kelvimo Source\"\n"
			   "type \"Kelvimo Source\" Port " +
			std::to_string(Port) + "\nclick \"Kelvimo Source\" Connect\n";
	}

	// Finds the first whole number standing before Words, or -1, which no real count can be. Words
	// is a regular expression, so a bracket in it must be escaped: "frames \\(" finds 7 in
	// "Recorded 7 frames (0.30 seconds)".
	int NumberBefore(const std::string& Text, const std::string& Words)
	{
		std::smatch Match;
		return std::regex_search(Text, Match, std::regex("([0-9]+) " + Words)) ? std::stoi(Match[1]) : -1;
	}

	// Searches the whole tree and gives null when no node has the name. The node belongs to the
	// scene, so the Importer that read it must still be alive.
	const aiNode* FindNode(const aiScene& Scene, const std::string& Name)
	{
		return Scene.mRootNode->FindNode(Name.c_str());
	}
}

TEST(PoseSession, WithNothingToReadThePosePassesThroughAndTheFilesShowTheReferencePose)
{
	const std::string Picture = ScratchFolder() + "/still.png";
	const std::string Gltf = ScratchFolder() + "/still.gltf";

	const FEditorRun Run = RunEditorScript("pose " + Blueprint + " --png " + Picture + " --gltf " + Gltf + "\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("Posing mannequin_bone_map.json (mannequin.gltf, 25 bones) with Kelvimo Body Pose; no Live Link subject\n"
							 "  the pose passes through (no Live Link subject): every bone is at its reference pose; pelvis (pelvis) at 0.0 0.0 96.0 cm\n"))
		<< Run.Output;
	EXPECT_TRUE(Run.Contains("wrote the picture " + Picture)) << Run.Output;

	cairo_surface_t* Png = cairo_image_surface_create_from_png(Picture.c_str());
	// EXPECT and not ASSERT, so that a failure here still goes on to the cairo_surface_destroy
	// below.
	EXPECT_EQ(cairo_surface_status(Png), CAIRO_STATUS_SUCCESS);
	EXPECT_EQ(cairo_image_surface_get_width(Png), 1200);
	cairo_surface_destroy(Png);

	// The reference pose, in glTF's frame: the pelvis 96 cm up is 0.96 m along +Y.
	Assimp::Importer Importer;
	// The flags are 0, so assimp applies none of its optional processing steps and the scene stays
	// close to what the file holds. The Importer owns the scene.
	const aiScene* Scene = Importer.ReadFile(Gltf, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	ASSERT_EQ(Scene->mNumMeshes, 1u);
	EXPECT_EQ(Scene->mMeshes[0]->mNumBones, 25u);
	const aiNode* Pelvis = FindNode(*Scene, "pelvis");
	ASSERT_NE(Pelvis, nullptr);
	// A node's matrix is relative to its parent. Multiplying each parent in from the left, up to
	// the top, gives the pelvis's place in the whole scene.
	aiMatrix4x4 Global = Pelvis->mTransformation;
	for (const aiNode* Parent = Pelvis->mParent; Parent != nullptr; Parent = Parent->mParent)
	{
		Global = Parent->mTransformation * Global;
	}
	// Assimp names a matrix's rows a to d and its columns 1 to 4, so a4, b4 and c4 are the X, Y
	// and Z of the position.
	EXPECT_NEAR(Global.b4, 0.96, 1e-5);
	EXPECT_NEAR(Global.a4, 0.0, 1e-5);
	EXPECT_NEAR(Global.c4, 0.0, 1e-5);
}

TEST(PoseSession, AClipStreamedToASourceMovesTheMannequinAndRecordKeepsEveryFrameItPlayed)
{
	const int Port = kelvimo_tests::FreeUdpPort();
	ASSERT_NE(Port, 0) << "no loopback UDP port";
	const std::string Take = ScratchFolder() + "/jump.glb";

	// The order matters: the source is connected first, then a short play gives it a frame, so
	// that pose has a subject to read. Only then does record play the clip again, to the same
	// port, for its take.
	const FEditorRun Run = RunEditorScript(ConnectSource(Port) + "stream play " + Clip + " --to " + std::to_string(Port) + " --seconds 0.3 " + ClipScale + "\n" + "pose " + Blueprint + "\n" + "record " + Blueprint + " --out " + Take + " --play " + Clip + " --to " + std::to_string(Port) + " --seconds 1 --fps 30 " + ClipScale + "\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	const std::string Subject = "Live Link subject \"Kelvimo " + std::to_string(Port) + "\", frame ";
	EXPECT_TRUE(Run.Contains("with Kelvimo Body Pose; " + Subject)) << Run.Output;
	const int Moved = NumberBefore(Run.Output, "of 25 bones moved from the reference pose");
	EXPECT_GT(Moved, 10) << Run.Output;
	EXPECT_FALSE(Run.Contains("passes through")) << Run.Output;

	// Every frame sent was one editor frame, and each evaluated into the take.
	// The second play is record's.
	const std::vector<std::string> Plays = Run.LinesWith("frames of cmu_01_01_jump.bvh to 127.0.0.1:" + std::to_string(Port) + " over ");
	// One line from "stream play" and one from record. The check must stop the test, because
	// Plays[1] is read next.
	ASSERT_EQ(Plays.size(), 2u) << Run.Output;
	// One second at 30 frames a second is 30 frames.
	const int Sent = NumberBefore(Plays[1], "frames of");
	// The escaped bracket keeps this from matching the "frames of" lines of the two plays, so that
	// it finds the count record reports.
	const int Recorded = NumberBefore(Run.Output, "frames \\(");
	EXPECT_EQ(Sent, 30) << Run.Output;
	EXPECT_EQ(Recorded, Sent) << Run.Output;
	EXPECT_EQ(NumberBefore(Run.Output, "of them; last: "), Recorded) << Run.Output;
	EXPECT_TRUE(Run.Contains("wrote the take " + Take)) << Run.Output;

	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Take, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	ASSERT_EQ(Scene->mNumAnimations, 1u);
	const aiAnimation& Animation = *Scene->mAnimations[0];
	EXPECT_EQ(Animation.mNumChannels, 25u);
	// Assimp leaves this at 0 when the file gives no rate, and dividing by it would spoil every
	// time below; key times are then taken as seconds.
	const double TicksPerSecond = Animation.mTicksPerSecond > 0 ? Animation.mTicksPerSecond : 1.0;
	bool bPelvisMoves = false;
	for (unsigned Index = 0; Index < Animation.mNumChannels; ++Index)
	{
		const aiNodeAnim& Channel = *Animation.mChannels[Index];
		SCOPED_TRACE(Channel.mNodeName.C_Str());
		// One key for each recorded frame. It has to be an ASSERT, because the loop and the pelvis
		// check index the keys up to Recorded - 1.
		ASSERT_EQ(Channel.mNumPositionKeys, static_cast<unsigned>(Recorded));
		ASSERT_EQ(Channel.mNumRotationKeys, static_cast<unsigned>(Recorded));
		// On the clip's frame times, however late a busy machine let each frame be sent.
		for (int Key = 0; Key < Recorded; ++Key)
		{
			// Key 15, for example, belongs at 0.5 seconds.
			EXPECT_NEAR(Channel.mPositionKeys[Key].mTime / TicksPerSecond, Key / 30.0, 1e-6) << "key " << Key;
		}
		if (std::string(Channel.mNodeName.C_Str()) == "pelvis")
		{
			const aiVector3D First = Channel.mPositionKeys[0].mValue;
			const aiVector3D Last = Channel.mPositionKeys[Recorded - 1].mValue;
			// Positions in glTF are in metres, so the pelvis has to end more than 1 cm from where
			// it began.
			bPelvisMoves = (Last - First).Length() > 0.01;
		}
	}
	// The performer jumps forward: the pelvis is elsewhere a second later.
	EXPECT_TRUE(bPelvisMoves);
}

TEST(PoseSession, RecordWithoutAClipTicksAtItsRateForTheTimeAsked)
{
	const std::string Take = ScratchFolder() + "/quiet.glb";

	const FEditorRun Run = RunEditorScript("record " + Blueprint + " --seconds 0.3 --fps 20 --out " + Take + "\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	// Both ends of the time are recorded: 0.3 seconds at 20 frames a second is 6 steps, and the
	// frame at time 0 makes 7.
	EXPECT_TRUE(Run.Contains("Recorded 7 frames (0.30 seconds) of mannequin_bone_map.json with Kelvimo Body Pose; bones moved in 0 of them; last: no Live Link subject\n"
							 "  the pose passed through in every frame (no Live Link subject): the take holds the reference pose\n"))
		<< Run.Output;
	Assimp::Importer Importer;
	const aiScene* Scene = Importer.ReadFile(Take, 0);
	ASSERT_NE(Scene, nullptr) << Importer.GetErrorString();
	ASSERT_EQ(Scene->mNumAnimations, 1u);
	const aiAnimation& Animation = *Scene->mAnimations[0];
	ASSERT_EQ(Animation.mChannels[0]->mNumRotationKeys, 7u);
	// Stamped on the rate's ticks, however late a busy machine let each frame be taken.
	const double TicksPerSecond = Animation.mTicksPerSecond > 0.0 ? Animation.mTicksPerSecond : 1.0;
	for (unsigned Key = 0; Key < 7; ++Key)
	{
		// A step at 20 frames a second is 0.05 seconds, so the keys run from 0 to 6 * 0.05 = 0.3.
		EXPECT_NEAR(Animation.mChannels[0]->mRotationKeys[Key].mTime / TicksPerSecond, Key * 0.05, 1e-6) << "key " << Key;
	}
}

TEST(PoseSession, MistakesAreScriptErrorsInPlainWords)
{
	const std::string Scratch = ScratchFolder();
	// The skeleton named here is the example mannequin's, so the empty list of nodes is left as
	// the thing to complain about.
	WriteScratchFile("no_nodes.json", "{ \"skeleton\": \"" + Examples + "mannequin.gltf\", \"nodes\": [] }");
	WriteScratchFile("plain.txt", "text\n");
	// A folder with the name of a take, for the rows that try to write over it.
	std::filesystem::create_directories(Scratch + "/taken.glb");
	struct FRow
	{
		std::string Line;
		std::string Problem;
	};
	// Each row must stay a single script line, since its place in the list gives the expected line
	// number. Relative names are looked up in the scratch folder. For the contact sheet, 60
	// seconds at 30 a second is 1801 frames; every 10th gives 181 pictures. Every 18th would still
	// give 101, and every 19th gives 95, the first to fit in 100.
	const std::vector<FRow> Rows = {
		{"pose absent.json", ScratchFolder() + "/absent.json: no such file"},
		{"pose no_nodes.json", "no_nodes.json has no pose node to evaluate (a Kelvimo Body Pose node, or another skeletal control)"},
		{"pose " + Blueprint + " --jpg x.jpg", "unknown option \"--jpg\" (pose takes --png <file> and --gltf <file>)"},
		{"pose " + Blueprint + " --png", "--png needs a file name"},
		{"pose " + Blueprint + " --png absent/pose.png",
			"cannot write the picture " + Scratch + "/absent/pose.png: the folder " + Scratch + "/absent does not exist"},
		{"pose " + Blueprint + " --gltf pose.fbx", "cannot write the glTF file " + Scratch + "/pose.fbx: its name must end in .gltf or .glb"},
		{"record " + Blueprint + " --seconds 1", "record needs --out <take.glb>"},
		{"record " + Blueprint + " --out take.glb", "record needs --seconds S (or --play <motion.bvh> to record a clip as it plays)"},
		{"record " + Blueprint + " --out take.glb --seconds forever", "--seconds takes a time from 0 to 600 seconds, not \"forever\""},
		{"record " + Blueprint + " --out take.glb --seconds 1 --to 9000", "--to, --loop, --scale, --map and --keep-rest go with --play <motion.bvh>"},
		{"record " + Blueprint + " --out take.glb --play absent.bvh --to 9000", "cannot read the motion file " + Scratch + "/absent.bvh: there is no such file"},
		{"record " + Blueprint + " --out take.fbx --seconds 1", "cannot write the take " + Scratch + "/take.fbx: its name must end in .glb, .gltf or .bvh"},
		{"record " + Blueprint + " --out absent/take.glb --seconds 60",
			"cannot write the take " + Scratch + "/absent/take.glb: the folder " + Scratch + "/absent does not exist"},
		// Every file a take makes is checked before the first frame.
		{"record " + Blueprint + " --out /sys/take.glb --seconds 60", "cannot write the take /sys/take.glb: there is no permission to write in the folder /sys"},
		{"record " + Blueprint + " --out taken.glb --seconds 60", "cannot write the take " + Scratch + "/taken.glb: it is a folder"},
		{"record " + Blueprint + " --out plain.txt/take.glb --seconds 60", "cannot write the take " + Scratch + "/plain.txt/take.glb: " + Scratch + "/plain.txt is not a folder"},
		{"record " + Blueprint + " --out take.glb --seconds 60 --png-every 0", "--png-every takes a whole number of frames from 1 to 100000, not \"0\""},
		{"record " + Blueprint + " --out take.glb --seconds 60 --fps 30 --png-every 10",
			"cannot draw the contact sheet " + Scratch + "/take.glb.png: every 10th frame of 1801 frames is 181 pictures, and a sheet holds at most 100: take --png-every 19 or more"},
		{"pose " + Blueprint + " --png /dev/full", "cannot write the picture /dev/full: writing it failed: the disk is full"},
		{"pose " + Blueprint + " --png taken.glb", "cannot write the picture " + Scratch + "/taken.glb: it is a folder"},
	};
	std::string Script;
	for (const FRow& Row : Rows)
	{
		Script += Row.Line + "\n";
	}

	// The name given here is the one that every error message starts with.
	const FEditorRun Run = RunEditorScript(Script, "mistakes.session");

	// The status is 1 at the end, yet the script does not stop at the first mistake: each later
	// row must report its own error as well.
	EXPECT_EQ(Run.ExitStatus, 1) << Run.Output;
	for (std::size_t Index = 0; Index < Rows.size(); ++Index)
	{
		SCOPED_TRACE(Rows[Index].Line);
		// Script lines count from 1 and rows from 0, hence Index + 1. The closing newline checks
		// that nothing follows the expected words.
		EXPECT_TRUE(Run.Contains("mistakes.session:" + std::to_string(Index + 1) + ": error: " + Rows[Index].Problem + "\n")) << Run.Output;
	}
	EXPECT_FALSE(std::filesystem::exists(Scratch + "/pose.fbx"));
	// The take's folder is checked before recording: a minute asked for, none spent.
	EXPECT_FALSE(Run.Contains("Recorded ")) << Run.Output;
}

TEST(PoseSession, RecordDrawsEveryNthFrameOnAContactSheetBesideTheTake)
{
	const std::string Take = ScratchFolder() + "/sheet.glb";

	// Seven frames with every third one drawn: frames 0, 3 and 6, which are the three pictures
	// reported below.
	const FEditorRun Run = RunEditorScript("record " + Blueprint + " --seconds 0.3 --fps 20 --out " + Take + " --png-every 3\n");

	EXPECT_EQ(Run.ExitStatus, 0) << Run.Output;
	EXPECT_TRUE(Run.Contains("Recorded 7 frames (0.30 seconds)")) << Run.Output;
	// The sheet's name is the take's full name with ".png" added, so sheet.glb gets sheet.glb.png
	// beside it.
	EXPECT_TRUE(Run.Contains("  wrote the take " + Take + "\n  wrote the contact sheet " + Take + ".png (3 pictures)\n")) << Run.Output;
	cairo_surface_t* Png = cairo_image_surface_create_from_png((Take + ".png").c_str());
	EXPECT_EQ(cairo_surface_status(Png), CAIRO_STATUS_SUCCESS);
	// Three pictures side by side, each a front and a side view.
	EXPECT_GT(cairo_image_surface_get_width(Png), cairo_image_surface_get_height(Png) * 2);
	cairo_surface_destroy(Png);
}
