// The VMC sender, received by liblo's decoder on a loopback socket: one bundle a frame, the
// messages a marionette reads, with their type tags and values.

#include "formats/motion_clip.h"
#include "kelvimo_joints.h"
#include "live/vmc_sender.h"
#include "osc_receiver.h"
#include "stream_test_files.h"

#include <gtest/gtest.h>

#include <set>

using namespace HeadlessEditor;

namespace
{
	constexpr std::chrono::milliseconds ReceiveLimit{5000};

	// Rotation is in the order x, y, z, w, so {0, 0, 0, 1} is no rotation.
	FHumanoidBonePose Pose(const std::string& Name, FPoseVector Position, FPoseQuat Rotation)
	{
		FHumanoidBonePose Bone;
		Bone.Name = Name;
		Bone.LocalPosition = Position;
		Bone.LocalRotation = Rotation;
		return Bone;
	}

	// The type check guards the argument reads below, but a fatal failure returns from this helper
	// alone and the calling test goes on. Values start at argument 1, after the name: three for
	// the position, then four for the rotation.
	void ExpectPoseMessage(const FOscMessage& Message, const std::string& Address, const std::string& Name, const std::vector<float>& Values)
	{
		SCOPED_TRACE(Address + " " + Name);
		EXPECT_EQ(Message.Address, Address);
		ASSERT_EQ(Message.Types, "sfffffff");
		EXPECT_EQ(Message.Arguments[0].String, Name);
		for (std::size_t Index = 0; Index < Values.size(); ++Index)
		{
			EXPECT_FLOAT_EQ(Message.Arguments[Index + 1].Float, Values[Index]) << "argument " << Index + 1;
		}
	}
}

// The sender adds a root at rest before the bones, and OK and the time after them, and passes the
// given poses on without turning any axis.
TEST(VmcSender, OneFrameIsOneBundleOfRootBonesOkAndTime)
{
	FOscReceiver Receiver;
	ASSERT_NE(Receiver.GetPort(), 0) << "no loopback socket for the receiver";
	FVmcSender Sender;
	std::string Error;
	ASSERT_TRUE(Sender.Open(Receiver.GetPort(), Error)) << Error;

	FHumanoidFrame Frame;
	Frame.Bones.push_back(Pose("Hips", {0.25, 0.95, -0.5}, {0.0, 0.0, 0.0, 1.0}));
	Frame.Bones.push_back(Pose("LeftUpperLeg", {0.1, -0.05, 0.0}, {-0.5, 0.5, 0.5, 0.5}));
	ASSERT_TRUE(Sender.SendFrame(Frame, 1.5, Error)) << Error;

	FOscDatagram Datagram;
	std::string Problem;
	ASSERT_TRUE(Receiver.Receive(Datagram, ReceiveLimit, Problem)) << Problem;
	EXPECT_EQ(Datagram.Bundles, 1);
	ASSERT_EQ(Datagram.Messages.size(), 5u);
	ExpectPoseMessage(Datagram.Messages[0], "/VMC/Ext/Root/Pos", "root", {0, 0, 0, 0, 0, 0, 1});
	ExpectPoseMessage(Datagram.Messages[1], "/VMC/Ext/Bone/Pos", "Hips", {0.25f, 0.95f, -0.5f, 0, 0, 0, 1});
	ExpectPoseMessage(Datagram.Messages[2], "/VMC/Ext/Bone/Pos", "LeftUpperLeg", {0.1f, -0.05f, 0, -0.5f, 0.5f, 0.5f, 0.5f});
	EXPECT_EQ(Datagram.Messages[3].Address, "/VMC/Ext/OK");
	ASSERT_EQ(Datagram.Messages[3].Types, "i");
	EXPECT_EQ(Datagram.Messages[3].Arguments[0].Int, 1);
	EXPECT_EQ(Datagram.Messages[4].Address, "/VMC/Ext/T");
	ASSERT_EQ(Datagram.Messages[4].Types, "f");
	EXPECT_FLOAT_EQ(Datagram.Messages[4].Arguments[0].Float, 1.5f);
}

// Needs the CMU capture installed at CmuCapturePath, with more than 1000 frames.
TEST(VmcSender, CmuFrameCarriesEveryHumanoidBoneInOneDatagramPerFrame)
{
	FMotionClip Clip;
	std::string Error;
	ASSERT_TRUE(Clip.Load(CmuCapturePath(), FMotionClipOptions{}, Error)) << Error;
	FOscReceiver Receiver;
	ASSERT_NE(Receiver.GetPort(), 0) << "no loopback socket for the receiver";
	FVmcSender Sender;
	ASSERT_TRUE(Sender.Open(Receiver.GetPort(), Error)) << Error;
	// Both frames are sent before either is read, so the second must come as a datagram of its own
	// and in order. The time is what the caller passes: 1000 / 120 gives about 8.333 s.
	for (const int Frame : {0, 1000})
	{
		ASSERT_TRUE(Sender.SendFrame(Clip.GetFrame(Frame), Frame / 120.0, Error)) << Error;
	}
	for (const int Frame : {0, 1000})
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		FOscDatagram Datagram;
		std::string Problem;
		ASSERT_TRUE(Receiver.Receive(Datagram, ReceiveLimit, Problem)) << Problem;
		EXPECT_EQ(Datagram.Bundles, 1);
		const auto Bones = Datagram.WithAddress("/VMC/Ext/Bone/Pos");
		// Names is a set and would hide a bone sent twice, so the messages are counted apart from
		// the names.
		ASSERT_EQ(Bones.size(), 24u);
		std::set<std::string> Names;
		const FHumanoidFrame Sent = Clip.GetFrame(Frame);
		for (const FOscMessage* Bone : Bones)
		{
			Names.insert(Bone->Arguments[0].String);
			// The bone is looked up by name, so the order of bones is not tested. Arguments 4 and
			// 7 are the first and last parts of the rotation, after the name and three position
			// values.
			const FHumanoidBonePose* Expected = Sent.Find(Bone->Arguments[0].String);
			ASSERT_NE(Expected, nullptr) << Bone->Arguments[0].String;
			EXPECT_FLOAT_EQ(Bone->Arguments[4].Float, static_cast<float>(Expected->LocalRotation.x)) << Expected->Name;
			EXPECT_FLOAT_EQ(Bone->Arguments[7].Float, static_cast<float>(Expected->LocalRotation.w)) << Expected->Name;
		}
		std::set<std::string> Humanoid;
		for (const kelvimo_joints::FJoint& Joint : kelvimo_joints::joints)
		{
			Humanoid.insert(Joint.humanoid_bone);
		}
		EXPECT_EQ(Names, Humanoid);
		ASSERT_EQ(Datagram.WithAddress("/VMC/Ext/T").size(), 1u);
		EXPECT_FLOAT_EQ(Datagram.WithAddress("/VMC/Ext/T")[0]->Arguments[0].Float, static_cast<float>(Frame / 120.0));
	}
}

TEST(VmcSender, NobodyListeningIsNotAnError)
{
	// A stream is often started before the source connects; UDP has nobody to refuse it.
	int Port = 0;
	{
		// The receiver gives its port up at the end of this block, so the sends below go to a port
		// that was just closed.
		FOscReceiver Gone;
		Port = Gone.GetPort();
	}
	ASSERT_NE(Port, 0);
	FVmcSender Sender;
	std::string Error;
	ASSERT_TRUE(Sender.Open(Port, Error)) << Error;
	FHumanoidFrame Frame;
	Frame.Bones.push_back(Pose("Hips", {}, {}));
	// One send might not show a refusal: on Linux a connected UDP socket can report a closed port
	// on a later send.
	for (int Attempt = 0; Attempt < 3; ++Attempt)
	{
		EXPECT_TRUE(Sender.SendFrame(Frame, Attempt / 30.0, Error)) << Error;
	}
}

TEST(VmcSender, PortsOutsideTheRangeAreRefusedWithASentence)
{
	// 0 and 65536 are the nearest values outside the range.
	for (const int Port : {0, -1, 65536, 100000})
	{
		SCOPED_TRACE(Port);
		FVmcSender Sender;
		std::string Error;
		EXPECT_FALSE(Sender.Open(Port, Error));
		EXPECT_NE(Error.find("from 1 to 65535"), std::string::npos) << Error;
		// After a refused Open the sender has no destination, so sending must fail too.
		FHumanoidFrame Frame;
		EXPECT_FALSE(Sender.SendFrame(Frame, 0.0, Error));
	}
}
