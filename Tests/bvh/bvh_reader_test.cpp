// The BVH reader on its own: real captures read whole, the file's structure as written (offsets,
// channel order, end sites, numbers as writers write them), and damaged text refused with where and
// why.

#include "bvh_test_files.h"
#include "formats/bvh_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace HeadlessEditor;
using namespace bvh_tests;

TEST(BvhReader, RealCapturesReadWhole)
{
	// The expected figures are fixed by hand for each capture, so a reader that drops a joint, a
	// channel or a frame disagrees with its row.
	struct FRow
	{
		std::string Path;
		std::size_t Joints;
		std::size_t Channels;
		std::size_t Frames;
		double FrameSeconds;
		// The first and the last number of the motion, as the file has them.
		double First;
		double Last;
	};
	const std::vector<FRow> Rows = {
		{AssimpModel("01_01.bvh"), 31, 96, 2752, 0.0083333, 9.3722, -0.9244},
		{AssimpModel("01_03.bvh"), 31, 96, 4511, 0.0083333, -0.8085, -0.8148},
		// It holds one frame line more than its "Frames: 3069" claims; the claim is what is read.
		{AssimpModel("Boxing_Toes.bvh"), 21, 66, 3069, 0.01, -6.101614, 0.0},
		{Example("mannequin.bvh"), 25, 78, 1, 0.033333, 0.0, 0.0},
		{Example("clips/cmu_01_01_jump.bvh"), 31, 96, 240, 0.0083333, 9.4055, 0.1239},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Path);
		FBvhClip Clip;
		std::string Reason;
		ASSERT_TRUE(ReadBvhFile(Row.Path, Clip, Reason)) << Reason;
		EXPECT_EQ(Clip.Joints.size(), Row.Joints);
		EXPECT_EQ(Clip.ChannelCount, Row.Channels);
		EXPECT_EQ(Clip.FrameCount, Row.Frames);
		EXPECT_NEAR(Clip.FrameSeconds, Row.FrameSeconds, 1e-12);
		// The values of the frames lie one after another in one flat array: 01_01.bvh gives 2752 *
		// 96 = 264192 of them. The size is asserted, not just expected, because front() and back()
		// below need a value to look at.
		ASSERT_EQ(Clip.Values.size(), Row.Frames * Row.Channels);
		EXPECT_DOUBLE_EQ(Clip.Values.front(), Row.First);
		// A Last of 0.0 turns this check off, so the rows for Boxing_Toes.bvh and mannequin.bvh
		// leave their last value uncompared.
		if (Row.Last != 0.0)
		{
			EXPECT_DOUBLE_EQ(Clip.Values.back(), Row.Last);
		}
		EXPECT_EQ(Clip.Joints.front().ParentIndex, -1);
		// The last joint's numbers must end exactly where a frame ends. In the leg clip of the
		// next test that is 9 + 3 = 12.
		EXPECT_EQ(Clip.Joints.back().FirstValue + Clip.Joints.back().Channels.size(), Clip.ChannelCount);
	}
}

TEST(BvhReader, TheHierarchyIsReadAsWritten)
{
	FBvhClip Clip;
	std::string Reason;
	// The frame counts from 1 to 12, so each value tells its own place: the number at index i is i
	// + 1.
	ASSERT_TRUE(ReadBvhText(LegBvh("1 2 3 4 5 6 7 8 9 10 11 12\n", 1), Clip, Reason)) << Reason;
	ASSERT_EQ(Clip.Joints.size(), 3u);
	const FBvhJoint& Hips = Clip.Joints[0];
	const FBvhJoint& Thigh = Clip.Joints[1];
	const FBvhJoint& Shin = Clip.Joints[2];
	EXPECT_EQ(Hips.Name, "Hips");
	EXPECT_EQ(Thigh.ParentIndex, 0);
	EXPECT_EQ(Shin.ParentIndex, 1);
	EXPECT_EQ(Thigh.Offset[0], 10.0);
	EXPECT_EQ(Shin.Offset[1], -40.0);
	// The order of the file's line must be kept, here Z, X, Y for the rotations: it pairs each
	// channel with its number in a frame and decides how the turns combine.
	EXPECT_EQ(Hips.Channels, (std::vector<EBvhChannel>{EBvhChannel::Xposition, EBvhChannel::Yposition, EBvhChannel::Zposition, EBvhChannel::Zrotation, EBvhChannel::Xrotation, EBvhChannel::Yrotation}));
	// FirstValue is the sum of the channel counts of the joints before: 6 for the hips, then 6 + 3
	// = 9 for the shin.
	EXPECT_EQ(Thigh.FirstValue, 6u);
	EXPECT_EQ(Shin.FirstValue, 9u);
	// End sites are not joints; their offset is the tip of the bone.
	EXPECT_FALSE(Thigh.bHasEndSite);
	ASSERT_TRUE(Shin.bHasEndSite);
	EXPECT_EQ(Shin.EndSite[1], -40.0);
	// Index 9 is where the shin's numbers start, so this ties FirstValue to the frame's data.
	EXPECT_EQ(Clip.GetFrame(0)[9], 10.0);
}

TEST(BvhReader, WhatWritersWriteIsRead)
{
	struct FRow
	{
		const char* Name;
		std::string Text;
		// The number expected at index 2 of the last frame. The numbers around it are zeros, so a
		// shift by one place shows up; "+.5e1" is 5.
		double Third;
	};
	const std::string Leg = LegBvh("0 0 3 0 0 0 0 0 0 0 0 0\n", 1);
	std::string Crlf;
	for (const char C : Leg)
	{
		// Only the line ends change, each "\n" becoming "\r\n", so a failure in this row can come
		// from nothing else.
		Crlf += C == '\n' ? std::string("\r\n") : std::string(1, C);
	}
	const std::vector<FRow> Rows = {
		{"a UTF-8 byte-order mark", "\xEF\xBB\xBF" + Leg, 3.0},
		{"Windows line ends", Crlf, 3.0},
		{"plus signs, leading points and exponents", LegBvh("0 0 +.5e1 0 0 0 0 0 0 0 0 0\n", 1), 5.0},
		{"blank lines between frames and none at the end", LegBvh("\n0 0 3 0 0 0 0 0 0 0 0 0\n\n   \n0 0 3 0 0 0 0 0 0 0 0 0", 2), 3.0},
		{"frame lines past the claimed count are left", LegBvh("0 0 3 0 0 0 0 0 0 0 0 0\nthis is not read\n", 1), 3.0},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FBvhClip Clip;
		std::string Reason;
		ASSERT_TRUE(ReadBvhText(Row.Text, Clip, Reason)) << Reason;
		EXPECT_EQ(Clip.Joints.size(), 3u);
		// Looking at the last frame matters for the row with two frames: its second frame is
		// reached only by passing the blank lines between them, and it ends without a line end.
		EXPECT_EQ(Clip.GetFrame(Clip.FrameCount - 1)[2], Row.Third);
	}
}

TEST(BvhReader, AJointWithoutChannelsTakesNoNumbersAndKeepsTheOrder)
{
	// The knee's CHANNELS line left out: a frame holds the hips' six numbers and the thigh's three.
	std::string Text = LegBvh("1 2 3 4 5 6 7 8 9\n", 1);
	const std::string KneeChannels = "\t\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n";
	// The three leading tabs pick out the knee's line. The thigh's line has the same words after
	// two tabs, so the search cannot stop there.
	Text.erase(Text.find(KneeChannels), KneeChannels.size());
	FBvhClip Clip;
	std::string Reason;
	ASSERT_TRUE(ReadBvhText(Text, Clip, Reason)) << Reason;
	ASSERT_EQ(Clip.Joints.size(), 3u);
	EXPECT_EQ(Clip.ChannelCount, 9u);
	EXPECT_TRUE(Clip.Joints[2].Channels.empty());
	// Where its numbers would start: after every joint before it, never back at the frame's start.
	EXPECT_EQ(Clip.Joints[2].FirstValue, 9u);
	// The thigh still starts at index 6, which holds 7 in a frame that counts from 1.
	EXPECT_EQ(Clip.GetFrame(0)[Clip.Joints[1].FirstValue], 7.0);
}

TEST(BvhReader, DamagedTextIsRefusedWithWhereAndWhy)
{
	const std::string Leg = LegBvh("0 0 0 0 0 0 0 0 0 0 0 0\n", 1);
	const auto Replaced = [&Leg](const std::string& From, const std::string& To) {
		std::string Text = Leg;
		Text.replace(Text.find(From), From.size(), To);
		return Text;
	};
	// The root's CHANNELS line moved below its child: the numbers of a frame would no longer follow
	// the joints' order.
	const std::string HipsChannels = "\tCHANNELS 6 Xposition Yposition Zposition Zrotation Xrotation Yrotation\n";
	std::string ChannelsLast = Leg;
	ChannelsLast.erase(ChannelsLast.find(HipsChannels), HipsChannels.size());
	// The brace just before MOTION closes the root, so the line lands after the whole LeftUpLeg
	// block but still inside Hips.
	ChannelsLast.insert(ChannelsLast.find("}\nMOTION"), HipsChannels);
	struct FRow
	{
		const char* Name;
		std::string Text;
		// A part of the reason, searched for as a substring, so a row can leave out the line
		// number or the end of the sentence.
		std::string Says;
	};
	const std::vector<FRow> Rows = {
		{"empty", "", "it is not a BVH file (it does not start with HIERARCHY)"},
		{"a glTF", "{ \"asset\": { \"version\": \"2.0\" } }", "it is not a BVH file"},
		{"cut short in the hierarchy", Leg.substr(0, Leg.find("JOINT LeftLeg")), "the file ends inside its HIERARCHY section (it is cut short)"},
		{"cut short in the frames", LegBvh("0 0 0 0 0 0 0 0 0 0 0 0" + std::string(60, ' ') + "\n", 3), "the file ends after 1 of the 3 frames it claims (it is cut short)"},
		{"a word for an offset", Replaced("OFFSET 10 0 0", "OFFSET 10 zero 0"), "line 8: OFFSET needs three numbers, not \"zero\""},
		{"an infinite offset", Replaced("OFFSET 10 0 0", "OFFSET 10 inf 0"), "line 8: an OFFSET holds \"inf\", which is not a finite number"},
		{"an unknown channel", Replaced("Zrotation Xrotation Yrotation", "Wrotation Xrotation Yrotation"), "line 5: \"Wrotation\" is not a channel"},
		{"seven channels", Replaced("CHANNELS 3 Zrotation", "CHANNELS 7 Zrotation"), "CHANNELS takes a count from 0 to 6"},
		{"no brace after a name", Replaced("JOINT LeftUpLeg\n\t{", "JOINT LeftUpLeg\n\tOFFSET"), "line 6: JOINT \"LeftUpLeg\" needs a { after its name"},
		{"a second CHANNELS line", Replaced("\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n", "\t\tCHANNELS 3 Zrotation Xrotation Yrotation\n\t\tCHANNELS 1 Xrotation\n"),
			"joint LeftUpLeg has a second CHANNELS line"},
		{"channels given after a child joint", ChannelsLast, "joint Hips gives its CHANNELS after its child joints; they come before them"},
		{"a stray word in a joint", Replaced("\tJOINT LeftUpLeg", "\tBONE LeftUpLeg"), "line 6: \"BONE\" where a joint holds OFFSET, CHANNELS, JOINT, End Site or }"},
		{"a second root", Replaced("MOTION", "ROOT Other\n{\n}\nMOTION"), "line 21: it has a second ROOT, and a skeleton has one"},
		{"more frames claimed than there is room for", LegBvh("0 0 0 0 0 0 0 0 0 0 0 0\n", 3), "line 22: it claims 3 frames of 12 numbers, but the rest of the file has room for at most 1"},
		{"no MOTION section", Leg.substr(0, Leg.find("MOTION")), "the file ends before its MOTION section"},
		{"no frame time", Replaced("Frame Time: 0.04", "Fps: 25"), "does not give its \"Frame Time:\""},
		{"a frame short of numbers", LegBvh("0 0 0 0 0 0 0 0 0 0 0\n", 1), "line 24: frame 1 holds 11 numbers, but its joints' channels take 12"},
		{"a frame with a number too many", LegBvh("0 0 0 0 0 0 0 0 0 0 0 0 0\n", 1), "line 24: frame 1 holds more than the 12 numbers"},
		{"a word among the numbers", LegBvh("0 0 0 0 0 x 0 0 0 0 0 0\n", 1), "line 24: frame 1 holds \"x\" where a number belongs"},
		{"infinity in a frame", LegBvh("0 0 0 0 0 -inf 0 0 0 0 0 0\n", 1), "line 24: frame 1 holds \"-inf\", which is not a finite number"},
		{"a long word is cut short in the message", Replaced("OFFSET 10 0 0", "OFFSET 10 " + std::string(100000, 'z') + " 0"), "not \"zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz...\""},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FBvhClip Clip;
		std::string Reason;
		EXPECT_FALSE(ReadBvhText(Row.Text, Clip, Reason));
		EXPECT_NE(Reason.find(Row.Says), std::string::npos) << Reason;
		// The reason stays on one line even though the damaged text it may quote from has line
		// breaks.
		EXPECT_EQ(Reason.find('\n'), std::string::npos) << Reason;
		// A refused text leaves no half-read clip, not even when the fault is in a frame and the
		// whole hierarchy before it was good.
		EXPECT_TRUE(Clip.Joints.empty() && Clip.Values.empty());
	}
}

TEST(BvhReader, FilesThatCannotBeReadSaySo)
{
	FBvhClip Clip;
	std::string Reason;
	EXPECT_FALSE(ReadBvhFile("/nonexistent/clip.bvh", Clip, Reason));
	EXPECT_EQ(Reason, "there is no such file");
	// Clip and Reason are used again on purpose or not at no cost: the exact comparison below
	// holds only if the second call replaces the first reason instead of adding to it.
	EXPECT_FALSE(ReadBvhFile(KELVIMO_SOURCE_DIR, Clip, Reason));
	EXPECT_EQ(Reason, "it is a folder, not a file");
}
