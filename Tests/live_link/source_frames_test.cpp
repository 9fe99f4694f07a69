// The source as real senders drive it through its socket: every performer frame pushed to Live Link
// once and whole whatever way the app sends it, one app at a time on a port, joints of a sender gone
// back to the T-pose, and datagrams the system dropped shown in the status.
//
// The receiving thread is held inside the push of a first frame while a test's datagrams are sent,
// then let go: it then reads them back to back, the way a busy thread catches up, so what it makes of
// them never depends on how the test's and its own threads were scheduled.

#include "CoreMinimal.h"
#include "kelvimo_source.h"
#include "live_link_test_helpers.h"
#include "recording_client.h"
#include "udp_probe.h"
#include "vmc_performer.h"

#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace kelvimo_tests;

namespace
{
	std::string Status(const FKelvimoSource& Source)
	{
		return standin::to_utf8(Source.GetSourceStatus().ToString());
	}

	void ExpectPose(const FExpectedPose& Actual, const FExpectedPose& Expected)
	{
		for (std::size_t Joint = 0; Joint < Expected.size(); ++Joint)
		{
			// The frame travels in the engine's FTransform, of doubles: nothing is lost on the way.
			EXPECT_TRUE(same_joint(Actual[Joint], Expected[Joint], 1e-9)) << "joint " << Joint << ": " << describe_joint(Actual[Joint]) << ", expected "
																		  << describe_joint(Expected[Joint]);
		}
	}

	class KelvimoSourceFrames : public ::testing::Test
	{
	protected:
		virtual void TearDown() override
		{
			Client.Release();
			if (Source.IsValid())
			{
				EXPECT_TRUE(ShutDown(*Source));
			}
		}

		void Start()
		{
			Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(0));
			Client.AddSource(Source);
			ASSERT_TRUE(Source->IsSourceStillValid()) << Status(*Source);
		}

		// Sends Sender a first frame and waits until the receiving thread is held in its push. The
		// first frame has a root placement when the frames after it have one.
		void HoldTheReceivingThread(FUdpProbe& Sender, const bool bWithRoot = true)
		{
			Client.Hold();
			const FVmcPerformer Primer;
			std::vector<FBytes> Frame;
			if (bWithRoot)
			{
				Frame.push_back(Primer.root_message(0));
			}
			for (const int Joint : Primer.sent_joints())
			{
				Frame.push_back(Primer.bone_message(Joint, 0));
			}
			Frame.push_back(vmc_time(Primer.sender_time(0)));
			ASSERT_TRUE(Sender.SendTo(Source->get_port(), bundle(Frame)));
			ASSERT_TRUE(Client.WaitForPushes(1)) << Status(*Source);
		}

		FRecordingClient Client;
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source;
	};
} // namespace

class KelvimoSourceFramesOfEveryStyle : public KelvimoSourceFrames, public ::testing::WithParamInterface<EVmcStyle>
{
};

std::string StyleTestName(const ::testing::TestParamInfo<EVmcStyle>& Info)
{
	std::string Name;
	bool bUpper = true;
	for (const char Char : std::string(style_name(Info.param)))
	{
		if (std::isalnum(static_cast<unsigned char>(Char)))
		{
			Name += bUpper ? char(std::toupper(static_cast<unsigned char>(Char))) : Char;
			bUpper = false;
		}
		else
		{
			bUpper = true;
		}
	}
	return Name;
}

TEST_P(KelvimoSourceFramesOfEveryStyle, EachPerformerFrameIsPushedOnceAndWhole)
{
	constexpr int Frames = 5;
	const EVmcStyle Style = GetParam();
	Start();
	FUdpProbe Sender;
	HoldTheReceivingThread(Sender, sends_root(Style));
	const FVmcPerformer Performer;
	for (int Frame = 1; Frame <= Frames; ++Frame)
	{
		ASSERT_TRUE(Sender.SendAll(Source->get_port(), Performer.datagrams(Frame, Style)));
	}
	Client.Release();

	// The last frame of a style without an end marker is complete once the sender is quiet.
	ASSERT_TRUE(Client.WaitForPushes(1 + Frames)) << Status(*Source);
	ASSERT_TRUE(WaitUntil([&] {
		return Source->get_datagram_count() == 1 + Frames * Performer.datagrams(0, Style).size();
	})) << Status(*Source);
	const std::vector<FExpectedPose> Pushed = Client.GetFrames();
	ASSERT_EQ(Pushed.size(), std::size_t(1 + Frames)) << Status(*Source);
	for (int Frame = 1; Frame <= Frames; ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		ExpectPose(Pushed[std::size_t(Frame)], Performer.expected(Frame, sends_root(Style)));
	}
	// The source counts a frame once it has been pushed, so the count may follow the last push a moment later.
	EXPECT_TRUE(WaitUntil([&] {
		return Source->get_frame_count() == uint64(1 + Frames);
	})) << Source->get_frame_count();
	EXPECT_EQ(Source->get_rejected_count(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Styles, KelvimoSourceFramesOfEveryStyle, ::testing::ValuesIn(every_style()), StyleTestName);

TEST_F(KelvimoSourceFrames, TwoAppsOnOnePortDoNotMix)
{
	Start();
	FUdpProbe First;
	FUdpProbe Second;
	const std::string SecondName = Second.LoopbackName();
	HoldTheReceivingThread(First);
	const FVmcPerformer Performer;
	FVmcPerformer Other;
	Other.offset = 50;
	for (int Frame = 1; Frame <= 6; ++Frame)
	{
		ASSERT_TRUE(First.SendAll(Source->get_port(), Performer.datagrams(Frame, EVmcStyle::Bundled)));
		ASSERT_TRUE(Second.SendAll(Source->get_port(), Other.datagrams(Frame, EVmcStyle::Unbundled)));
	}
	Client.Release();
	ASSERT_TRUE(WaitUntil([&] {
		return Source->get_datagram_count() == 1 + 6 + 6 * Other.datagrams(0, EVmcStyle::Unbundled).size();
	})) << Status(*Source);

	const std::vector<FExpectedPose> Pushed = Client.GetFrames();
	ASSERT_EQ(Pushed.size(), 7u);
	for (int Frame = 1; Frame <= 6; ++Frame)
	{
		SCOPED_TRACE("frame " + std::to_string(Frame));
		ExpectPose(Pushed[std::size_t(Frame)], Performer.expected(Frame));
	}
	const std::string Text = Status(*Source);
	EXPECT_EQ(Text.rfind("Receiving ", 0), 0u) << Text;
	EXPECT_NE(Text.find("from " + First.LoopbackName()), std::string::npos) << Text;
	EXPECT_NE(Text.find(", ignoring 1 other sender: " + SecondName), std::string::npos) << Text;
}

TEST_F(KelvimoSourceFrames, TheNextAppStartsFromTheTPose)
{
	Start();
	// The first app's avatar has UpperChest; the next one's has not.
	FUdpProbe First;
	const FVmcPerformer WithUpperChest;
	for (int Frame = 0; Frame < 3; ++Frame)
	{
		ASSERT_TRUE(First.SendAll(Source->get_port(), WithUpperChest.datagrams(Frame, EVmcStyle::Bundled)));
	}
	ASSERT_TRUE(Client.WaitForPushes(3)) << Status(*Source);

	// Two seconds after the first app's last frame was read, the next app may take the port.
	const auto Read = std::chrono::steady_clock::now();
	std::this_thread::sleep_until(Read + std::chrono::milliseconds(2100));
	FUdpProbe Next;
	FVmcPerformer WithoutUpperChest({0, 1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23});
	WithoutUpperChest.offset = 30;
	ASSERT_TRUE(Next.SendAll(Source->get_port(), WithoutUpperChest.datagrams(0, EVmcStyle::Bundled)));
	ASSERT_TRUE(Client.WaitForPushes(4)) << Status(*Source);

	const std::vector<FExpectedPose> Pushed = Client.GetFrames();
	ASSERT_EQ(Pushed.size(), 4u);
	ExpectPose(Pushed[3], WithoutUpperChest.expected(0));
	EXPECT_NE(Status(*Source).find("from " + Next.LoopbackName()), std::string::npos) << Status(*Source);
}

TEST_F(KelvimoSourceFrames, DatagramsTheSystemDroppedShowInTheStatus)
{
	Start();
	FUdpProbe Sender;
	HoldTheReceivingThread(Sender);
	// Far more than the socket's buffer holds while nothing reads it.
	const FVmcPerformer Performer;
	const std::vector<uint8_t> Frame = Performer.datagrams(1, EVmcStyle::Bundled)[0];
	for (int Index = 0; Index < 3000; ++Index)
	{
		ASSERT_TRUE(Sender.SendTo(Source->get_port(), Frame));
	}
	Client.Release();

	// Each datagram was either read or dropped; the count is read from the system about once a second.
	const auto Dropped = [&]() -> uint64 {
		const std::string Text = Status(*Source);
		const std::size_t At = Text.find(" dropped by the system");
		if (At == std::string::npos)
		{
			return 0;
		}
		const std::size_t From = Text.rfind(", ", At) + 2;
		return std::stoull(Text.substr(From, At - From));
	};
	ASSERT_TRUE(WaitUntil([&] {
		return Dropped() > 0 && Dropped() + Source->get_datagram_count() == 3001u;
	})) << Status(*Source)
		<< " after reading " << Source->get_datagram_count();
}

TEST_F(KelvimoSourceFrames, NotVmcOnlyWhileNothingValidCame)
{
	Start();
	FUdpProbe Sender;
	const std::string Port = std::to_string(Source->get_port());
	ASSERT_TRUE(Sender.SendTo(Source->get_port(), {'h', 'e', 'l', 'l', 'o'}));
	ASSERT_TRUE(WaitUntil([&] {
		return Source->get_datagram_count() == 1;
	}));
	EXPECT_EQ(Status(*Source), "Not VMC: 1 datagram rejected");

	// The app's first messages: model state and time, no pose yet.
	ASSERT_TRUE(Sender.SendTo(Source->get_port(), vmc_ok(1)));
	ASSERT_TRUE(Sender.SendTo(Source->get_port(), vmc_time(1.0f)));
	ASSERT_TRUE(WaitUntil([&] {
		return Source->get_datagram_count() == 3;
	}));
	EXPECT_EQ(Status(*Source), "No body pose in what arrives on port " + Port + ", 1 rejected");
}
