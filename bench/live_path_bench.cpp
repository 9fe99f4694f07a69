// Copyright kelvimo. All Rights Reserved.

// The source's receiving path on loopback, as a VMC sender drives it: one bundle of 24 bones per
// datagram.
// - Throughput: datagrams per second that the source takes in (socket, decoding, conversion, the
//   push to Live Link) while a sender sends as fast as it can, against a floor measured in the same
//   run on the same port with the same sender: a bare recvfrom loop that only counts. Goal: at least
//   0.8 times the floor's rate.
// - Latency: from the send of a frame to the moment EvaluateFrame_AnyThread returns it, with the
//   client ticked as often as it can be (the engine ticks once per engine frame, which adds up to a
//   frame to whatever is measured here). Reported as the median and the 99th percentile.
// The run ends with the ratio and the percentiles, and fails when the throughput goal is missed.

#include "CoreMinimal.h"
#include "LiveLinkClient.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "kelvimo_joints.h"
#include "kelvimo_source.h"
#include "osc_test_writer.h"
#include "loopback_port.h"
#include "verdict_reporter.h"
#include "vmc_stream.h"

#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <pthread.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace
{
	using FClock = std::chrono::steady_clock;

	constexpr double throughput_goal = 0.8;
	constexpr std::chrono::milliseconds window{300};

	kelvimo_tests::FBytes make_frame(const float HipsHeight)
	{
		using namespace kelvimo_tests;
		std::vector<FBytes> Elements;
		Elements.push_back(vmc_root(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f));
		for (int32_t Joint = 0; Joint < kelvimo_vmc::joint_count; ++Joint)
		{
			const float Angle = 0.05f * float(Joint);
			const float Height = Joint == 0 ? HipsHeight : 0.1f;
			Elements.push_back(vmc_bone(kelvimo_joints::joints[Joint].humanoid_bone, 0.01f * float(Joint), Height, -0.02f, std::sin(Angle), 0.0f, 0.0f, std::cos(Angle)));
		}
		Elements.push_back(vmc_time(12.25f));
		Elements.push_back(vmc_ok(1));
		return bundle(Elements);
	}

	int open_udp_socket(const uint16_t Port)
	{
		const int Descriptor = ::socket(AF_INET, SOCK_DGRAM, 0);
		if (Port != 0)
		{
			const int Size = 4 * 65536;
			::setsockopt(Descriptor, SOL_SOCKET, SO_RCVBUF, &Size, sizeof(Size));
			sockaddr_in Addr = {};
			Addr.sin_family = AF_INET;
			Addr.sin_addr.s_addr = htonl(INADDR_ANY);
			Addr.sin_port = htons(Port);
			if (::bind(Descriptor, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr)) != 0)
			{
				::close(Descriptor);
				return -1;
			}
		}
		return Descriptor;
	}

	// On a machine of two cores a sender as fast as the socket takes it would otherwise share the
	// receiver's core: loopback delivery runs in the sender's context and costs more than receiving.
	// The sender and the game thread keep to the first core, so what is measured is what the
	// receiving thread (bare or the source's) can take in on a core of its own, the same way in both.
	void keep_to_first_core(std::thread::native_handle_type Thread)
	{
		cpu_set_t Cores;
		CPU_ZERO(&Cores);
		CPU_SET(0, &Cores);
		pthread_setaffinity_np(Thread, sizeof(Cores), &Cores);
	}

	// Keeps the calling thread (the game thread here) to the first core while it lives. Threads made
	// meanwhile would inherit that, so receiving threads are started before one is made.
	class FFirstCoreScope
	{
	public:
		FFirstCoreScope()
		{
			pthread_getaffinity_np(pthread_self(), sizeof(previous), &previous);
			keep_to_first_core(pthread_self());
		}

		~FFirstCoreScope()
		{
			pthread_setaffinity_np(pthread_self(), sizeof(previous), &previous);
		}

	private:
		cpu_set_t previous;
	};

	// Sends the datagram to the port, as fast as the socket takes it, until told to stop.
	class FBlastingSender
	{
	public:
		FBlastingSender(const uint16_t Port, const kelvimo_tests::FBytes& Datagram)
			: descriptor(open_udp_socket(0))
			, thread([this, Port, &Datagram] {
				sockaddr_in Addr = {};
				Addr.sin_family = AF_INET;
				Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
				Addr.sin_port = htons(Port);
				while (!stop.load(std::memory_order_relaxed))
				{
					::sendto(descriptor, Datagram.data(), Datagram.size(), 0, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
				}
			})
		{
			keep_to_first_core(thread.native_handle());
		}

		~FBlastingSender()
		{
			stop = true;
			thread.join();
			::close(descriptor);
		}

	private:
		int descriptor;
		std::atomic<bool> stop{false};
		std::thread thread;
	};

	// The floor: a thread that only takes datagrams off the socket and counts them.
	void floor_recvfrom_loop(benchmark::State& State)
	{
		const uint16_t Port = kelvimo_bench::free_port();
		const int Descriptor = open_udp_socket(Port);
		if (Descriptor < 0)
		{
			State.SkipWithError("cannot bind the port");
			return;
		}
		const kelvimo_tests::FBytes Datagram = make_frame(0.95f);
		std::atomic<uint64_t> Received{0};
		std::atomic<bool> Stop{false};
		std::thread Receiver([&] {
			std::vector<uint8_t> Buffer(65536);
			pollfd Poll = {Descriptor, POLLIN, 0};
			while (!Stop.load(std::memory_order_relaxed))
			{
				if (::poll(&Poll, 1, 20) <= 0)
				{
					continue;
				}
				sockaddr_in From = {};
				socklen_t Length = sizeof(From);
				while (::recvfrom(Descriptor, Buffer.data(), Buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&From), &Length) >= 0)
				{
					Received.fetch_add(1, std::memory_order_relaxed);
				}
			}
		});
		{
			const FFirstCoreScope GameThreadOnFirstCore;
			FBlastingSender Sender(Port, Datagram);
			for (auto _ : State)
			{
				const uint64_t Before = Received.load();
				const auto Start = FClock::now();
				std::this_thread::sleep_for(window);
				const double Seconds = std::chrono::duration<double>(FClock::now() - Start).count();
				State.SetIterationTime(Seconds);
				State.counters["datagrams_per_second"] = double(Received.load() - Before) / Seconds;
			}
		}
		Stop = true;
		Receiver.join();
		::close(Descriptor);
	}

	// The source's thread does the receiving; this thread plays the game thread and ticks Live Link once
	// per engine frame (60 a second), as the engine does.
	void source_receiving_path(benchmark::State& State)
	{
		FLiveLinkClient Client;
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(0));
		Client.AddSource(Source);
		if (!Source->IsSourceStillValid())
		{
			State.SkipWithError("the source cannot listen");
			return;
		}
		const kelvimo_tests::FBytes Datagram = make_frame(0.95f);
		{
			const FFirstCoreScope GameThreadOnFirstCore;
			FBlastingSender Sender(Source->get_port(), Datagram);
			for (auto _ : State)
			{
				const uint64_t Before = Source->get_datagram_count();
				const auto Start = FClock::now();
				while (FClock::now() - Start < window)
				{
					Client.ForceTick();
					std::this_thread::sleep_for(std::chrono::milliseconds(16));
				}
				const double Seconds = std::chrono::duration<double>(FClock::now() - Start).count();
				State.SetIterationTime(Seconds);
				State.counters["datagrams_per_second"] = double(Source->get_datagram_count() - Before) / Seconds;
			}
		}
		// The source's thread may still be reading what was sent last.
		std::this_thread::sleep_for(std::chrono::milliseconds(200));
		if (Source->get_rejected_count() != 0 || Source->get_frame_count() != Source->get_datagram_count())
		{
			State.SkipWithError("not every datagram became a frame");
		}
		while (!Source->RequestSourceShutdown())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	// Send to visible: each sample sends one frame with a hips height of its own and ticks the client
	// until EvaluateFrame_AnyThread returns that frame.
	void send_to_visible(benchmark::State& State)
	{
		FLiveLinkClient Client;
		TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Source = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(0));
		Client.AddSource(Source);
		const int Sender = open_udp_socket(0);
		sockaddr_in Addr = {};
		Addr.sin_family = AF_INET;
		Addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
		Addr.sin_port = htons(Source->get_port());

		std::vector<double> Samples;
		FLiveLinkSubjectFrameData Frame;
		int32_t Sequence = 0;
		for (auto _ : State)
		{
			++Sequence;
			const float Height = 0.5f + 0.001f * float(Sequence % 1000);
			const kelvimo_tests::FBytes Datagram = make_frame(Height);
			const auto Start = FClock::now();
			::sendto(Sender, Datagram.data(), Datagram.size(), 0, reinterpret_cast<sockaddr*>(&Addr), sizeof(Addr));
			bool bSeen = false;
			while (!bSeen && FClock::now() - Start < std::chrono::seconds(1))
			{
				Client.ForceTick();
				if (Client.EvaluateFrame_AnyThread(Source->get_subject_name(), ULiveLinkAnimationRole::StaticClass(), Frame))
				{
					const FLiveLinkAnimationFrameData* Pose = Frame.FrameData.Cast<FLiveLinkAnimationFrameData>();
					bSeen = Pose != nullptr && std::abs(Pose->Transforms[0].GetTranslation().Z - 100.0 * Height) < 1e-3;
				}
			}
			const double Seconds = std::chrono::duration<double>(FClock::now() - Start).count();
			if (!bSeen)
			{
				State.SkipWithError("a frame never became visible");
				break;
			}
			State.SetIterationTime(Seconds);
			Samples.push_back(Seconds);
		}
		if (!Samples.empty())
		{
			std::sort(Samples.begin(), Samples.end());
			const auto Percentile = [&](const double Fraction) {
				return Samples[std::min(Samples.size() - 1, size_t(Fraction * double(Samples.size())))];
			};
			State.counters["p50_us"] = Percentile(0.50) * 1e6;
			State.counters["p99_us"] = Percentile(0.99) * 1e6;
		}
		::close(Sender);
		while (!Source->RequestSourceShutdown())
		{
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
	}

	BENCHMARK(floor_recvfrom_loop)->UseManualTime()->Iterations(5)->Repetitions(3)->DisplayAggregatesOnly(true);
	BENCHMARK(source_receiving_path)->UseManualTime()->Iterations(5)->Repetitions(3)->DisplayAggregatesOnly(true);
	BENCHMARK(send_to_visible)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int ArgCount, char** Args)
{
	benchmark::Initialize(&ArgCount, Args);
	if (benchmark::ReportUnrecognizedArguments(ArgCount, Args))
	{
		return 1;
	}
	kelvimo_bench::FVerdictReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	const double Floor = Reporter.counter("floor_recvfrom_loop", "datagrams_per_second");
	const double Path = Reporter.counter("source_receiving_path", "datagrams_per_second");
	const double P50 = Reporter.counter("send_to_visible", "p50_us");
	const double P99 = Reporter.counter("send_to_visible", "p99_us");
	if (Floor <= 0.0 || Path <= 0.0)
	{
		std::printf("live_path_bench: both floor_recvfrom_loop and source_receiving_path must run for a verdict\n");
		return 1;
	}
	const double Ratio = Path / Floor;
	std::printf("\nthroughput at 24 bones per datagram: floor (bare recvfrom) %.0f/s, source %.0f/s: %.2fx the floor (goal: at least %.1fx) %s\n",
		Floor, Path, Ratio, throughput_goal, Ratio >= throughput_goal ? "met" : "MISSED");
	if (P50 > 0.0)
	{
		std::printf("latency from send to EvaluateFrame_AnyThread: p50 %.0f us, p99 %.0f us\n", P50, P99);
	}
	return Ratio >= throughput_goal ? 0 : 1;
}
