// Copyright kelvimo. All Rights Reserved.

// What a body source makes of what arrives on its port, without sockets or clocks: frames as the
// performer made them whatever way its app sends them, one sender at a time, joints that go back to
// the T-pose when no longer sent, and the status it shows for a given moment.

#include "osc_test_writer.h"
#include "vmc_performer.h"
#include "vmc_receiver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kelvimo_tests;
using kelvimo_vmc::FSenderAddress;
using kelvimo_vmc::FVmcReceiver;

namespace
{
	const FSenderAddress performer_app{0x0A000001u, 39540};
	const FSenderAddress second_app{0x0A000002u, 39540};
	const FSenderAddress stray_host{0xC0A80005u, 5353};

	struct FRecordedFrame
	{
		FExpectedPose joints;
		double arrival_time = 0.0;
		bool b_has_sender_time = false;
		double sender_time = 0.0;
	};

	class FRecordingSink : public kelvimo_vmc::IVmcFrameSink
	{
	public:
		virtual void on_frame(const kelvimo_vmc::FVmcFrame& Frame) override
		{
			FRecordedFrame Recorded;
			for (int Joint = 0; Joint < kelvimo_joints::joint_count; ++Joint)
			{
				Recorded.joints[std::size_t(Joint)] = Frame.joints[Joint];
			}
			Recorded.arrival_time = Frame.arrival_time;
			Recorded.b_has_sender_time = Frame.b_has_sender_time;
			Recorded.sender_time = Frame.sender_time;
			frames.push_back(Recorded);
		}

		std::vector<FRecordedFrame> frames;
	};

	void expect_pose(const FExpectedPose& Actual, const FExpectedPose& Expected)
	{
		for (std::size_t Joint = 0; Joint < Expected.size(); ++Joint)
		{
			EXPECT_TRUE(same_joint(Actual[Joint], Expected[Joint])) << "joint " << Joint << ": " << describe_joint(Actual[Joint]) << ", expected "
																	<< describe_joint(Expected[Joint]);
		}
	}

	FExpectedJoint t_pose()
	{
		return FExpectedJoint();
	}

	class VmcReceiver : public ::testing::Test
	{
	protected:
		void send(const FBytes& Datagram, const FSenderAddress& From, const double Now)
		{
			const FExactBuffer Buffer(Datagram);
			receiver.read_datagram(Buffer.get(), Buffer.length(), From, Now, sink);
		}

		// A frame's datagrams as its app sends them: in a burst, a tenth of a millisecond apart.
		void send_frame(const FVmcPerformer& Performer, const int Frame, const EVmcStyle Style, const FSenderAddress& From, const double Start)
		{
			double Now = Start;
			for (const FBytes& Datagram : Performer.datagrams(Frame, Style))
			{
				send(Datagram, From, Now);
				Now += 0.0001;
			}
		}

		std::string status(const double Now) const
		{
			return receiver.describe(Now, 7690);
		}

		FVmcReceiver receiver;
		FRecordingSink sink;
	};
} // namespace

TEST_F(VmcReceiver, EverySendingStyleGivesEachFrameOnceAndWhole)
{
	constexpr int Frames = 6;
	for (const EVmcStyle Style : every_style())
	{
		for (const bool bTimePassesBetweenFrames : {true, false})
		{
			SCOPED_TRACE(std::string(style_name(Style)) + (bTimePassesBetweenFrames ? ", the receiver waking between frames" : ", only datagrams"));
			FVmcReceiver Receiver;
			FRecordingSink Sink;
			const FVmcPerformer Performer;
			for (int Frame = 0; Frame < Frames; ++Frame)
			{
				double Now = Frame / 60.0;
				for (const FBytes& Datagram : Performer.datagrams(Frame, Style))
				{
					const FExactBuffer Buffer(Datagram);
					Receiver.read_datagram(Buffer.get(), Buffer.length(), performer_app, Now, Sink);
					Now += 0.0001;
				}
				if (bTimePassesBetweenFrames)
				{
					// Just before the next frame: a frame with no marker after it is complete by then.
					Receiver.note_time((Frame + 0.95) / 60.0, Sink);
					ASSERT_EQ(Sink.frames.size(), std::size_t(Frame + 1));
				}
			}
			Receiver.note_time(1.0, Sink);

			ASSERT_EQ(Sink.frames.size(), std::size_t(Frames));
			ASSERT_EQ(Receiver.frames(), uint64_t(Frames));
			for (int Frame = 0; Frame < Frames; ++Frame)
			{
				SCOPED_TRACE("frame " + std::to_string(Frame));
				expect_pose(Sink.frames[std::size_t(Frame)].joints, Performer.expected(Frame, sends_root(Style)));
				if (Style != EVmcStyle::BundledBare && Style != EVmcStyle::UnbundledBare && Style != EVmcStyle::BundledTimeLast)
				{
					EXPECT_TRUE(Sink.frames[std::size_t(Frame)].b_has_sender_time);
					EXPECT_EQ(Sink.frames[std::size_t(Frame)].sender_time, double(Performer.sender_time(Frame)));
				}
			}
			EXPECT_EQ(Receiver.rejected(), 0u);
		}
	}
}

TEST_F(VmcReceiver, ALoneMessageIsAFrameOnceItsSenderGoesQuiet)
{
	// oscsend: one bone, nothing after it.
	const FVmcPerformer Performer({16});
	send(Performer.bone_message(16, 0), performer_app, 5.0);
	EXPECT_TRUE(sink.frames.empty());
	EXPECT_LE(receiver.next_deadline(), 5.0 + 1.0 / 60.0);

	receiver.note_time(receiver.next_deadline() - 0.001, sink);
	EXPECT_TRUE(sink.frames.empty());
	receiver.note_time(receiver.next_deadline(), sink);
	ASSERT_EQ(sink.frames.size(), 1u);
	expect_pose(sink.frames[0].joints, Performer.expected(0, false));
	EXPECT_EQ(sink.frames[0].arrival_time, 5.0);
	EXPECT_GT(receiver.next_deadline(), 1e100);
}

TEST_F(VmcReceiver, FollowsTheFirstSenderAndCountsTheOthers)
{
	const FVmcPerformer First;
	FVmcPerformer Second({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21});
	Second.offset = 100;

	// A stray datagram of something else does not take the port.
	send({'n', 'o', 'p', 'e'}, stray_host, 0.0);
	send(FMessageWriter("/mdns/query").i(1).bytes(), stray_host, 0.001);

	for (int Frame = 0; Frame < 10; ++Frame)
	{
		send_frame(First, Frame, EVmcStyle::Bundled, performer_app, 0.1 + Frame / 60.0);
		send_frame(Second, Frame, EVmcStyle::Unbundled, second_app, 0.1 + (Frame + 0.5) / 60.0);
	}
	ASSERT_EQ(sink.frames.size(), 10u);
	for (int Frame = 0; Frame < 10; ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		expect_pose(sink.frames[std::size_t(Frame)].joints, First.expected(Frame));
	}
	const double LastOfFirst = 0.1 + 9 / 60.0;
	EXPECT_EQ(status(LastOfFirst + 0.01), "Receiving at 60 fps from 10.0.0.1:39540 (jitter p50 0.0 ms, p99 0.0 ms), 1 rejected, ignoring 1 other sender: 10.0.0.2:39540");
	EXPECT_EQ(receiver.ignored_from_others(), 10u * Second.datagrams(0, EVmcStyle::Unbundled).size());

	// The first goes quiet; the second keeps sending, and is still ignored until two seconds passed.
	send_frame(Second, 10, EVmcStyle::Unbundled, second_app, LastOfFirst + 1.99);
	EXPECT_EQ(sink.frames.size(), 10u);
	send_frame(Second, 11, EVmcStyle::Unbundled, second_app, LastOfFirst + 2.0);
	ASSERT_EQ(sink.frames.size(), 11u);
	// Its first frame is its own whole: no joint of the first sender's (spine3) is left over.
	expect_pose(sink.frames[10].joints, Second.expected(11));
	EXPECT_EQ(sink.frames[10].joints[9].rotation.w, 1.0);
	EXPECT_EQ(status(LastOfFirst + 2.01), "Receiving from 10.0.0.2:39540, 1 rejected");

	// The first sender coming back is now the other one.
	send_frame(First, 12, EVmcStyle::Bundled, performer_app, LastOfFirst + 2.02);
	EXPECT_EQ(sink.frames.size(), 11u);
	EXPECT_NE(status(LastOfFirst + 2.03).find(", ignoring 1 other sender: 10.0.0.1:39540"), std::string::npos) << status(LastOfFirst + 2.03);
	// Senders heard no more drop out of the status.
	EXPECT_EQ(status(LastOfFirst + 2.02 + 2.5).find("ignoring"), std::string::npos);
}

TEST_F(VmcReceiver, AJointNoLongerSentReturnsToTheTPose)
{
	// The same sender switches to an avatar without UpperChest (spine3): one frame without a joint
	// may be a lost datagram, two are another bone set.
	const FVmcPerformer WithUpperChest;
	const FVmcPerformer WithoutUpperChest({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
	for (int Frame = 0; Frame < 3; ++Frame)
	{
		send_frame(WithUpperChest, Frame, EVmcStyle::Bundled, performer_app, Frame / 60.0);
	}
	for (int Frame = 3; Frame < 6; ++Frame)
	{
		send_frame(WithoutUpperChest, Frame, EVmcStyle::Bundled, performer_app, Frame / 60.0);
	}
	ASSERT_EQ(sink.frames.size(), 6u);
	const FExpectedJoint LastSentSpine3 = WithUpperChest.expected(2)[9];
	for (int Frame = 3; Frame < 6; ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		FExpectedPose Expected = WithoutUpperChest.expected(Frame);
		Expected[9] = Frame == 3 ? LastSentSpine3 : t_pose();
		expect_pose(sink.frames[std::size_t(Frame)].joints, Expected);
	}

	// Sent again, it is back.
	send_frame(WithUpperChest, 6, EVmcStyle::Bundled, performer_app, 6 / 60.0);
	ASSERT_EQ(sink.frames.size(), 7u);
	expect_pose(sink.frames[6].joints, WithUpperChest.expected(6));
}

TEST_F(VmcReceiver, AModelLoadedAgainStartsFromTheTPose)
{
	const FVmcPerformer Full;
	for (int Frame = 0; Frame < 3; ++Frame)
	{
		send_frame(Full, Frame, EVmcStyle::Unbundled, performer_app, Frame / 60.0);
	}
	// The app unloads the avatar and loads one that tracks the upper body only.
	send(vmc_ok(0), performer_app, 0.1);
	send(vmc_ok(1), performer_app, 0.2);
	const FVmcPerformer UpperBody({0, 3, 6, 12, 15, 16, 17, 18, 19});
	send_frame(UpperBody, 20, EVmcStyle::Unbundled, performer_app, 0.3);
	receiver.note_time(0.4, sink);
	ASSERT_EQ(sink.frames.size(), 4u);
	expect_pose(sink.frames[3].joints, UpperBody.expected(20));

	// A model state that only repeats itself changes nothing.
	send_frame(Full, 21, EVmcStyle::Unbundled, performer_app, 0.5);
	send(vmc_ok(1), performer_app, 0.6);
	send_frame(UpperBody, 22, EVmcStyle::Unbundled, performer_app, 0.7);
	ASSERT_EQ(sink.frames.size(), 6u);
	FExpectedPose Expected = UpperBody.expected(22);
	const FExpectedPose Before = Full.expected(21);
	for (const int Joint : {1, 2, 4, 5, 7, 8, 9, 10, 11, 13, 14, 20, 21, 22, 23})
	{
		Expected[std::size_t(Joint)] = Before[std::size_t(Joint)];
	}
	expect_pose(sink.frames[5].joints, Expected);
}

TEST_F(VmcReceiver, StatusSaysWhatArrivesAsOfTheTimeGiven)
{
	const FVmcPerformer Performer;
	struct FStep
	{
		const char* what;
		double now;
		std::string expected;
	};
	std::vector<FStep> Steps;
	EXPECT_EQ(status(0.0), "Waiting for data on port 7690");

	send({'h', 'e', 'l', 'l', 'o'}, stray_host, 0.0);
	EXPECT_EQ(status(0.0), "Not VMC: 1 datagram rejected");
	send({'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0}, stray_host, 0.0);
	EXPECT_EQ(status(0.0), "Not VMC: 2 datagrams rejected");

	// Anything valid that arrives ends "Not VMC" for good.
	send(FMessageWriter("/foo/bar").i(3).bytes(), performer_app, 0.5);
	EXPECT_EQ(status(0.5), "No body pose in what arrives on port 7690, 2 rejected");
	send(vmc_ok(1), performer_app, 0.6);
	send(vmc_time(1.0f), performer_app, 0.6);
	EXPECT_EQ(status(0.6), "No body pose in what arrives on port 7690, 2 rejected");

	send_frame(Performer, 0, EVmcStyle::Bundled, performer_app, 1.0);
	EXPECT_EQ(status(1.0), "Receiving from 10.0.0.1:39540, 2 rejected");
	for (int Frame = 1; Frame <= 60; ++Frame)
	{
		send_frame(Performer, Frame, EVmcStyle::Bundled, performer_app, 1.0 + Frame / 60.0);
	}
	EXPECT_EQ(status(2.0), "Receiving at 60 fps from 10.0.0.1:39540 (jitter p50 0.0 ms, p99 0.0 ms), 2 rejected");

	// Quiet: the status says for how long, whatever the caller's clock did meanwhile.
	EXPECT_EQ(status(2.0 + 2.0), "Receiving from 10.0.0.1:39540, 2 rejected");
	EXPECT_EQ(status(2.0 + 2.01), "No data for 2 s (last from 10.0.0.1:39540), 2 rejected");
	EXPECT_EQ(status(2.0 + 3.5), "No data for 3 s (last from 10.0.0.1:39540), 2 rejected");
	EXPECT_EQ(status(2.0 + 3600.0), "No data for 3600 s (last from 10.0.0.1:39540), 2 rejected");

	// Back again: receiving, and the rate is the new stream's alone.
	const double Back = 2.0 + 10.0;
	send_frame(Performer, 61, EVmcStyle::Bundled, performer_app, Back);
	EXPECT_EQ(status(Back), "Receiving from 10.0.0.1:39540, 2 rejected");
	for (int Frame = 62; Frame < 62 + 30; ++Frame)
	{
		send_frame(Performer, Frame, EVmcStyle::Bundled, performer_app, Back + (Frame - 61) / 30.0);
	}
	EXPECT_EQ(status(Back + 1.0), "Receiving at 30 fps from 10.0.0.1:39540 (jitter p50 0.0 ms, p99 0.0 ms), 2 rejected");

	receiver.note_system_drops(869);
	EXPECT_EQ(status(Back + 1.0), "Receiving at 30 fps from 10.0.0.1:39540 (jitter p50 0.0 ms, p99 0.0 ms), 869 dropped by the system, 2 rejected");
}

TEST_F(VmcReceiver, TheSendersTimesTellFramesLostAndOutOfOrder)
{
	const FVmcPerformer Performer;
	// Frames 0 to 9, then 12 (two lost on the way), 14 and 13 swapped, then on.
	std::vector<int> Sent = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 12, 14, 13, 15, 16};
	double Now = 0.0;
	for (const int Frame : Sent)
	{
		send_frame(Performer, Frame, EVmcStyle::Bundled, performer_app, Now);
		Now += 1.0 / 60.0;
	}
	EXPECT_EQ(sink.frames.size(), Sent.size());
	const std::string Status = status(Now);
	EXPECT_NE(Status.find(", 2 lost, 1 out of order"), std::string::npos) << Status;

	// A sender without times says nothing of either.
	FVmcReceiver Untimed;
	for (const int Frame : Sent)
	{
		const FExactBuffer Buffer(Performer.datagrams(Frame, EVmcStyle::BundledBare)[0]);
		Untimed.read_datagram(Buffer.get(), Buffer.length(), performer_app, Frame / 60.0, sink);
	}
	EXPECT_EQ(Untimed.describe(0.3, 7690).find("lost"), std::string::npos) << Untimed.describe(0.3, 7690);
}

TEST_F(VmcReceiver, GarbageFromTheSenderChangesNoFrame)
{
	const FVmcPerformer Performer;
	send_frame(Performer, 0, EVmcStyle::Unbundled, performer_app, 0.0);
	// Broken datagrams between the messages of the next frame.
	const std::vector<FBytes> Next = Performer.datagrams(1, EVmcStyle::Unbundled);
	double Now = 1.0 / 60.0;
	for (std::size_t Index = 0; Index < Next.size(); ++Index)
	{
		send(Next[Index], performer_app, Now);
		send(vmc_bone("Hips", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f), performer_app, Now);
		send(FBytes(64, 0xff), performer_app, Now);
		Now += 0.0001;
	}
	receiver.note_time(1.0, sink);
	ASSERT_EQ(sink.frames.size(), 2u);
	expect_pose(sink.frames[1].joints, Performer.expected(1));
	EXPECT_EQ(receiver.rejected(), 2 * Next.size());
}
