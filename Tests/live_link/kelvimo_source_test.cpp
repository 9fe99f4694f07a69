// The companion's source as Live Link drives it: handed a client, it listens on its port, counts
// what arrives, says honestly when it cannot listen, and shuts down without leaving its thread or
// socket behind.

#include "ILiveLinkClient.h"
#include "kelvimo_source.h"
#include "live_link_test_helpers.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
	// Live Link's client; the source publishes nothing, so nothing here is ever called.
	class FNoCallsClient : public ILiveLinkClient
	{
	};

	// A plain POSIX UDP socket, so the test does not lean on the stand-in it is checking.
	class FUdpProbe
	{
	public:
		FUdpProbe()
			: Descriptor(::socket(AF_INET, SOCK_DGRAM, 0))
		{
		}

		~FUdpProbe()
		{
			if (Descriptor >= 0)
			{
				::close(Descriptor);
			}
		}

		bool Bind(uint16 Port)
		{
			sockaddr_in Addr = {};
			Addr.sin_family = AF_INET;
			Addr.sin_addr.s_addr = htonl(INADDR_ANY);
			Addr.sin_port = htons(Port);
			return ::bind(Descriptor, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) == 0;
		}

		uint16 LocalPort() const
		{
			sockaddr_in Addr = {};
			socklen_t Length = sizeof(Addr);
			::getsockname(Descriptor, reinterpret_cast<sockaddr*>(&Addr), &Length);
			return ntohs(Addr.sin_port);
		}

		bool SendTo(uint16 Port, const char* Payload)
		{
			sockaddr_in Addr = {};
			Addr.sin_family = AF_INET;
			Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
			Addr.sin_port = htons(Port);
			return ::sendto(Descriptor, Payload, strlen(Payload), 0, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) >= 0;
		}

	private:
		int Descriptor;
	};

	// A port nobody listens on right now.
	uint16 FreePort()
	{
		FUdpProbe Probe;
		EXPECT_TRUE(Probe.Bind(0));
		return Probe.LocalPort();
	}

	std::string Status(const FKelvimoSource& Source)
	{
		return kelvimo_test::Utf8(Source.GetSourceStatus().ToString());
	}

	class KelvimoSource : public ::testing::Test
	{
	protected:
		virtual void TearDown() override
		{
			FKelvimoSource::SetInstance(nullptr);
		}

		FNoCallsClient Client;
	};
}

TEST_F(KelvimoSource, BeforeLiveLinkStartsItNothingIsOpened)
{
	const uint16 Port = FreePort();
	FKelvimoSource Source(Port);

	EXPECT_EQ(Source.GetPort(), Port);
	EXPECT_TRUE(Source.IsSourceStillValid());
	EXPECT_EQ(Status(Source), "Not listening yet on UDP port " + std::to_string(Port));
	EXPECT_TRUE(Source.RequestSourceShutdown());

	// The port was never taken.
	FUdpProbe Other;
	EXPECT_TRUE(Other.Bind(Port));
}

TEST_F(KelvimoSource, ListensCountsDatagramsAndShutsDown)
{
	const uint16 Port = FreePort();
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(Port);
	Source->ReceiveClient(&Client, FGuid());

	ASSERT_TRUE(Source->IsSourceStillValid()) << Status(*Source);
	EXPECT_EQ(Status(*Source), "Listening on UDP port " + std::to_string(Port));

	FUdpProbe Sender;
	ASSERT_TRUE(Sender.SendTo(Port, "a"));
	ASSERT_TRUE(kelvimo_test::WaitUntil([&] { return Source->GetPacketCount() == 1; }));
	EXPECT_EQ(Status(*Source), "Receiving on UDP port " + std::to_string(Port) + " (1 packet)");

	ASSERT_TRUE(Sender.SendTo(Port, "b"));
	ASSERT_TRUE(Sender.SendTo(Port, ""));
	ASSERT_TRUE(kelvimo_test::WaitUntil([&] { return Source->GetPacketCount() == 3; }));
	EXPECT_EQ(Status(*Source), "Receiving on UDP port " + std::to_string(Port) + " (3 packets)");

	ASSERT_TRUE(kelvimo_test::ShutDown(*Source));
	EXPECT_FALSE(Source->IsSourceStillValid());
	EXPECT_EQ(Status(*Source), "Stopped (UDP port " + std::to_string(Port) + ")");

	// The socket is closed: the port can be taken again.
	FUdpProbe Other;
	EXPECT_TRUE(Other.Bind(Port));
}

TEST_F(KelvimoSource, SaysSoWhenItsPortIsTaken)
{
	FUdpProbe Holder;
	ASSERT_TRUE(Holder.Bind(0));
	const uint16 Port = Holder.LocalPort();

	FKelvimoSource Source(Port);
	Source.ReceiveClient(&Client, FGuid());

	EXPECT_FALSE(Source.IsSourceStillValid());
	EXPECT_EQ(Status(Source), "Could not open UDP port " + std::to_string(Port) + ": SE_EADDRINUSE");
	EXPECT_TRUE(Source.RequestSourceShutdown());
	EXPECT_EQ(Status(Source), "Could not open UDP port " + std::to_string(Port) + ": SE_EADDRINUSE");
}

TEST_F(KelvimoSource, PortZeroListensWhereTheSystemChooses)
{
	FKelvimoSource Source(0);
	Source.ReceiveClient(&Client, FGuid());

	ASSERT_TRUE(Source.IsSourceStillValid()) << Status(Source);
	const std::string Text = Status(Source);
	const std::string Prefix = "Listening on UDP port ";
	ASSERT_EQ(Text.rfind(Prefix, 0), 0u) << Text;
	const int ChosenPort = std::stoi(Text.substr(Prefix.size()));
	EXPECT_GT(ChosenPort, 0);

	FUdpProbe Sender;
	ASSERT_TRUE(Sender.SendTo(static_cast<uint16>(ChosenPort), "x"));
	EXPECT_TRUE(kelvimo_test::WaitUntil([&] { return Source.GetPacketCount() == 1; }));
	EXPECT_TRUE(kelvimo_test::ShutDown(Source));
}

TEST_F(KelvimoSource, LastReferenceGoneStopsTheThreadAndFreesThePort)
{
	const uint16 Port = FreePort();
	{
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(Port);
		Source->ReceiveClient(&Client, FGuid());
		ASSERT_TRUE(Source->IsSourceStillValid()) << Status(*Source);
	}
	FUdpProbe Other;
	EXPECT_TRUE(Other.Bind(Port));
}

TEST_F(KelvimoSource, SetInstanceKeepsTheLatestSource)
{
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> First = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(1000));
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Second = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(2000));

	FKelvimoSource::SetInstance(First);
	EXPECT_EQ(FKelvimoSource::GetInstance(), First);
	FKelvimoSource::SetInstance(Second);
	EXPECT_EQ(FKelvimoSource::GetInstance(), Second);

	// The companion holds a reference of its own.
	TWeakPtr<FKelvimoSource, ESPMode::ThreadSafe> WeakSecond = Second;
	Second.Reset();
	EXPECT_TRUE(WeakSecond.IsValid());
	FKelvimoSource::SetInstance(nullptr);
	EXPECT_FALSE(WeakSecond.IsValid());
}
