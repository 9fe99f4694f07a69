// A BVH clip streamed to a Kelvimo source, recorded with `record --play ... --out take.bvh` on a
// blueprint whose skeleton is the clip's own, and read back: every mapped joint turns as in the
// clip, frame for frame, at the clip's frame time.

#include "bvh_test_files.h"
#include "editor_run.h"
#include "free_udp_port.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

using namespace bvh_tests;

TEST(TakeBvhSession, AClipRecordedToBvhOnItsOwnSkeletonReadsBackAsTheClip)
{
	const int Port = kelvimo_tests::FreeUdpPort();
	ASSERT_NE(Port, 0) << "no loopback UDP port";
	const std::string Clip = Example("clips/cmu_01_01_jump.bvh");
	const std::string Take = ScratchFolder() + "/jump.bvh";
	const std::string To = " --to " + std::to_string(Port);
	// The clip's own skeleton, mapped by its CMU names; --keep-rest sends the clip's rotations from
	// its own rest pose, which is that skeleton's reference pose.
	const FEditorRun Run = RunEditorScript("livelink open \"Kelvimo Source\"\n"
										   "type \"Kelvimo Source\" Port " +
		std::to_string(Port) + "\nclick \"Kelvimo Source\" Connect\n" + "bonemap suggest " + Clip + " --out ${TMP}/cmu.json\n" + "record ${TMP}/cmu.json --out " + Take +
		" --play " + Clip + To + " --seconds 0.25 --keep-rest\n");
	ASSERT_EQ(Run.ExitStatus, 0) << Run.Output;
	// A quarter second of a clip at 120 frames a second (its frame time, .0083333, a hair longer).
	std::smatch Sent;
	ASSERT_TRUE(std::regex_search(Run.Output, Sent, std::regex("Sent ([0-9]+) frames of cmu_01_01_jump\\.bvh"))) << Run.Output;
	const std::size_t FrameCount = std::stoul(Sent[1]);
	EXPECT_GE(FrameCount, 30u);
	EXPECT_TRUE(Run.Contains("Recorded " + std::to_string(FrameCount) + " frames")) << Run.Output;
	EXPECT_TRUE(Run.Contains("wrote the take " + Take)) << Run.Output;

	HeadlessEditor::FBvhClip Played;
	HeadlessEditor::FBvhClip Recorded;
	std::string Error;
	ASSERT_TRUE(HeadlessEditor::ReadBvhFile(Clip, Played, Error)) << Error;
	ASSERT_TRUE(HeadlessEditor::ReadBvhFile(Take, Recorded, Error)) << Error;
	ASSERT_EQ(Recorded.FrameCount, FrameCount);
	EXPECT_NEAR(Recorded.FrameSeconds, Played.FrameSeconds, 1e-9);
	ASSERT_EQ(Recorded.Joints.size(), Played.Joints.size());

	// The joints the CMU naming maps to the pose node's 24.
	const std::vector<std::string> Mapped = {"Hips", "LowerBack", "Spine", "Spine1", "Neck", "Head", "LeftShoulder", "LeftArm", "LeftForeArm", "LeftHand", "LeftFingerBase",
		"RightShoulder", "RightArm", "RightForeArm", "RightHand", "RightFingerBase", "LeftUpLeg", "LeftLeg", "LeftFoot", "LeftToeBase", "RightUpLeg", "RightLeg", "RightFoot",
		"RightToeBase"};
	double Worst = 0.0;
	std::string WorstAt;
	for (std::size_t Frame = 0; Frame < Recorded.FrameCount; ++Frame)
	{
		const std::vector<kelvimo_math::FRigidTransform> Expected = WorldPose(Played, Frame);
		const std::vector<kelvimo_math::FRigidTransform> Actual = WorldPose(Recorded, Frame);
		for (const std::string& Joint : Mapped)
		{
			const int InClip = FindJoint(Played, Joint);
			const int InTake = FindJoint(Recorded, Joint);
			ASSERT_TRUE(InClip >= 0 && InTake >= 0) << Joint;
			const double Degrees = DegreesBetween(Actual[static_cast<std::size_t>(InTake)].rotation, Expected[static_cast<std::size_t>(InClip)].rotation);
			if (Degrees > Worst)
			{
				Worst = Degrees;
				WorstAt = Joint + " in frame " + std::to_string(Frame);
			}
		}
	}
	EXPECT_LT(Worst, 0.01) << "the furthest turned: " << WorstAt;
}
