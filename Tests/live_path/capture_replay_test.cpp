// A user's sender kept as a capture file becomes a fixture: the unbundled app in
// Tests/stream/captures (the npm osc library, one message per datagram, 30 frames a second) gives the
// performer's frames when its datagrams are read with their recorded times, and the same frames
// through a source's socket.

#include "CoreMinimal.h"
#include "kelvimo_source.h"
#include "live_link_test_helpers.h"
#include "recording_client.h"
#include "live/stream_capture.h"
#include "udp_probe.h"
#include "vmc_performer.h"
#include "vmc_receiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvimo_tests;

namespace
{
	const std::string FixturePath = std::string(KELVIMO_SOURCE_DIR) + "/Tests/stream/captures/unbundled_30fps.vmccap";

	class FFrameList : public kelvimo_vmc::IVmcFrameSink
	{
	public:
		virtual void on_frame(const kelvimo_vmc::FVmcFrame& Frame) override
		{
			FExpectedPose Pose;
			for (std::size_t Joint = 0; Joint < Pose.size(); ++Joint)
			{
				Pose[Joint] = Frame.joints[Joint];
			}
			Frames.push_back(Pose);
		}

		std::vector<FExpectedPose> Frames;
	};

	void ExpectPose(const FExpectedPose& Actual, const FExpectedPose& Expected, const double Tolerance)
	{
		for (std::size_t Joint = 0; Joint < Expected.size(); ++Joint)
		{
			EXPECT_TRUE(same_joint(Actual[Joint], Expected[Joint], Tolerance)) << "joint " << Joint << ": " << describe_joint(Actual[Joint]) << ", expected "
																			   << describe_joint(Expected[Joint]);
		}
	}
}

TEST(CaptureReplay, ARecordedUnbundledAppGivesItsPerformersFramesReadOrReplayed)
{
	HeadlessEditor::FCapture Capture;
	std::string Problem;
	ASSERT_TRUE(HeadlessEditor::ReadCaptureFile(FixturePath, Capture, Problem)) << Problem;
	ASSERT_EQ(Capture.Senders().size(), 1u);
	ASSERT_EQ(Capture.Datagrams.size(), 8u * 31u) << "eight frames of 31 messages, one a datagram";

	// Read with the times they came at.
	kelvimo_vmc::FVmcReceiver Receiver;
	FFrameList Read;
	const kelvimo_vmc::FSenderAddress App{Capture.Datagrams[0].SenderIp, Capture.Datagrams[0].SenderPort};
	for (const HeadlessEditor::FCapturedDatagram& Datagram : Capture.Datagrams)
	{
		const double Now = double(Datagram.ArrivalMicroseconds) / 1e6;
		Receiver.note_time(Now, Read);
		Receiver.read_datagram(Datagram.Bytes.data(), Datagram.Bytes.size(), App, Now, Read);
	}
	Receiver.note_time(double(Capture.Datagrams.back().ArrivalMicroseconds) / 1e6 + 1.0, Read);
	ASSERT_EQ(Read.Frames.size(), 8u);
	// The sender computed its values in JavaScript from the same formulas as the tests' performer.
	const FVmcPerformer Performer;
	for (int Frame = 0; Frame < 8; ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		ExpectPose(Read.Frames[std::size_t(Frame)], Performer.expected(Frame), 1e-6);
	}

	// Through a source's socket, the receiving thread held while the datagrams are queued, so it
	// reads them back to back as a busy thread does.
	FRecordingClient Client;
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(0));
	Client.AddSource(Source);
	ASSERT_TRUE(Source->IsSourceStillValid());
	// A first frame from the same socket, whole in one datagram, is held in its push.
	FUdpProbe Sender;
	Client.Hold();
	std::vector<FBytes> First = {Performer.root_message(100)};
	for (const int Joint : Performer.sent_joints())
	{
		First.push_back(Performer.bone_message(Joint, 100));
	}
	First.push_back(vmc_time(1.0f));
	ASSERT_TRUE(Sender.SendTo(Source->get_port(), bundle(First)));
	ASSERT_TRUE(Client.WaitForPushes(1));
	for (const HeadlessEditor::FCapturedDatagram& Datagram : Capture.Datagrams)
	{
		ASSERT_TRUE(Sender.SendTo(Source->get_port(), Datagram.Bytes));
	}
	Client.Release();
	ASSERT_TRUE(Client.WaitForPushes(1 + 8));
	ASSERT_TRUE(WaitUntil([&] {
		return Source->get_datagram_count() == 1 + Capture.Datagrams.size();
	}));
	const std::vector<FExpectedPose> Pushed = Client.GetFrames();
	ASSERT_EQ(Pushed.size(), 1u + 8u);
	for (int Frame = 0; Frame < 8; ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		ExpectPose(Pushed[std::size_t(1 + Frame)], Read.Frames[std::size_t(Frame)], 1e-12);
	}
	EXPECT_TRUE(ShutDown(*Source));
}
