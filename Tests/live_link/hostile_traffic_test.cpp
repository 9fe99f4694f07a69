// Sources made and removed while several senders flood their ports with frames in every style and
// with garbage: nothing crashes, races or leaks (this suite also runs under ThreadSanitizer and
// AddressSanitizer), and every source shuts down when asked.

#include "CoreMinimal.h"
#include "LiveLinkClient.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "kelvimo_source.h"
#include "live_link_test_helpers.h"
#include "udp_probe.h"
#include "vmc_performer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <limits>
#include <string>
#include <thread>
#include <vector>

using namespace kelvimo_tests;

TEST(HostileTraffic, SourcesComeAndGoUnderAFloodOfValidAndBrokenDatagrams)
{
	FLiveLinkClient Client;
	std::atomic<uint16_t> Target{0};
	std::atomic<bool> bStop{false};
	std::atomic<uint64_t> Sent{0};

	// What the senders send: frames of every style, and what must never reach a pose.
	std::vector<FBytes> Datagrams;
	const FVmcPerformer Performer;
	for (const EVmcStyle Style : every_style())
	{
		for (const FBytes& Datagram : Performer.datagrams(3, Style))
		{
			Datagrams.push_back(Datagram);
		}
	}
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	Datagrams.push_back({'h', 'e', 'l', 'l', 'o'});
	Datagrams.push_back(FBytes(1400, 0xff));
	Datagrams.push_back(vmc_bone("Hips", NaN, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
	Datagrams.push_back(bundle({vmc_bone("Head", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f)}));
	Datagrams.push_back({'#', 'b', 'u', 'n', 'd', 'l', 'e', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1, 0});
	Datagrams.push_back(nested_bundle(9, vmc_ok(1)));

	std::vector<std::thread> Senders;
	for (int Index = 0; Index < 3; ++Index)
	{
		Senders.emplace_back([&, Index] {
			FUdpProbe Socket;
			std::size_t Next = std::size_t(Index) * 7;
			while (!bStop.load())
			{
				const uint16_t Port = Target.load();
				if (Port == 0)
				{
					std::this_thread::yield();
					continue;
				}
				Socket.SendTo(Port, Datagrams[Next++ % Datagrams.size()]);
				Sent.fetch_add(1);
			}
		});
	}

	for (int Round = 0; Round < 8; ++Round)
	{
		SCOPED_TRACE("round " + std::to_string(Round));
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(0));
		const FGuid Guid = Client.AddSource(Source);
		ASSERT_TRUE(Source->IsSourceStillValid()) << standin::to_utf8(Source->GetSourceStatus().ToString());
		Target = Source->get_port();
		const uint64_t SentBefore = Sent.load();
		// The game thread ticks, evaluates and reads the status while the flood goes on.
		ASSERT_TRUE(WaitUntil([&] {
			Client.Tick();
			FLiveLinkSubjectFrameData Frame;
			Client.EvaluateFrame_AnyThread(Source->get_subject_name(), ULiveLinkAnimationRole::StaticClass(), Frame);
			const std::string Status = standin::to_utf8(Source->GetSourceStatus().ToString());
			// The followed sender reaches its broken datagrams only after its frames: how many
			// datagrams that takes depends on which sender is followed, so the wait is for both.
			return Sent.load() - SentBefore > 2000 && Source->get_datagram_count() > 200 && !Status.empty() && Source->get_rejected_count() > 0 &&
				Source->get_frame_count() > 0;
		})) << standin::to_utf8(Source->GetSourceStatus().ToString())
			<< ": " << Source->get_rejected_count() << " rejected, " << Source->get_frame_count()
			<< " frames";
		// Removed the way the editor removes a source; its thread stops with the flood still on.
		Client.RemoveSource(Guid);
		ASSERT_TRUE(WaitUntil([&] {
			Client.Tick();
			return Client.GetSources(true).Num() == 0;
		}));
		EXPECT_FALSE(Source->IsSourceStillValid());
	}
	bStop = true;
	for (std::thread& Sender : Senders)
	{
		Sender.join();
	}
	Client.Tick();
	EXPECT_EQ(Client.GetSubjects(true, true).Num(), 0);
}
