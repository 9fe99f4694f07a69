// Copyright kelvimo. All Rights Reserved.

// Decoding and converting one 24-bone VMC frame, as senders send it (one bundle: root, 24 bones, time,
// model state), against a floor measured in the same run: one FNV-1a pass over the same bytes, which
// reads every byte once and does the least any decoder must. Goal: decoding costs at most 5 times the
// floor and allocates nothing per frame. The run ends with the ratio and the allocation count, and
// fails when either goal is missed.

#include "kelvimo_joints.h"
#include "osc_test_writer.h"
#include "verdict_reporter.h"
#include "vmc_stream.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace
{
	std::atomic<uint64_t> allocation_count{0};

	constexpr double ratio_goal = 5.0;

	kelvimo_tests::FBytes make_frame()
	{
		using namespace kelvimo_tests;
		std::vector<FBytes> Elements;
		Elements.push_back(vmc_root(0.1f, 0.0f, 0.2f, 0.0f, 0.1f, 0.0f, 0.995f));
		for (int32_t Joint = 0; Joint < kelvimo_vmc::joint_count; ++Joint)
		{
			const float Angle = 0.05f * float(Joint);
			Elements.push_back(vmc_bone(kelvimo_joints::joints[Joint].humanoid_bone, 0.01f * float(Joint), 0.1f, -0.02f, std::sin(Angle), 0.0f, 0.1f, std::cos(Angle)));
		}
		Elements.push_back(vmc_time(12.25f));
		Elements.push_back(vmc_ok(1));
		return bundle(Elements);
	}

	const kelvimo_tests::FBytes& frame()
	{
		static const kelvimo_tests::FBytes Frame = make_frame();
		return Frame;
	}

	void floor_one_pass(benchmark::State& State)
	{
		const kelvimo_tests::FBytes& Frame = frame();
		for (auto _ : State)
		{
			// The bytes may have changed, as a new datagram's would, so the pass cannot be hoisted.
			benchmark::ClobberMemory();
			uint32_t Hash = 2166136261u;
			for (const uint8_t Byte : Frame)
			{
				Hash = (Hash ^ Byte) * 16777619u;
			}
			benchmark::DoNotOptimize(Hash);
		}
		State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Frame.size()));
	}

	void decode_frame(benchmark::State& State)
	{
		const kelvimo_tests::FBytes& Frame = frame();
		kelvimo_vmc::FVmcStream Stream;
		if (Stream.read_datagram(Frame.data(), Frame.size()) != kelvimo_vmc::EDatagramResult::Frame)
		{
			State.SkipWithError("the benchmark frame does not decode");
			return;
		}
		const uint64_t AllocationsBefore = allocation_count.load(std::memory_order_relaxed);
		for (auto _ : State)
		{
			benchmark::ClobberMemory();
			benchmark::DoNotOptimize(Stream.read_datagram(Frame.data(), Frame.size()));
			benchmark::DoNotOptimize(Stream.joint(kelvimo_vmc::joint_count - 1).rotation.w);
		}
		const uint64_t Allocations = allocation_count.load(std::memory_order_relaxed) - AllocationsBefore;
		State.counters["allocs_per_frame"] = benchmark::Counter(double(Allocations), benchmark::Counter::kAvgIterations);
		State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Frame.size()));
	}

	BENCHMARK(floor_one_pass)->Repetitions(5)->DisplayAggregatesOnly(true);
	BENCHMARK(decode_frame)->Repetitions(5)->DisplayAggregatesOnly(true);

} // namespace

// Every allocation of the process goes through these, so the decode loop's count is exact.
// GCC sees free() in an operator delete inlined at a new-expression and takes it for a mismatch; here
// new and delete are both ours and both use malloc and free.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(const std::size_t Size)
{
	allocation_count.fetch_add(1, std::memory_order_relaxed);
	if (void* const Block = std::malloc(Size == 0 ? 1 : Size))
	{
		return Block;
	}
	throw std::bad_alloc();
}

void* operator new[](const std::size_t Size)
{
	return operator new(Size);
}

void* operator new(const std::size_t Size, const std::nothrow_t&) noexcept
{
	allocation_count.fetch_add(1, std::memory_order_relaxed);
	return std::malloc(Size == 0 ? 1 : Size);
}

void* operator new[](const std::size_t Size, const std::nothrow_t& Tag) noexcept
{
	return operator new(Size, Tag);
}

void operator delete(void* const Block) noexcept
{
	std::free(Block);
}

void operator delete[](void* const Block) noexcept
{
	std::free(Block);
}

void operator delete(void* const Block, std::size_t) noexcept
{
	std::free(Block);
}

void operator delete[](void* const Block, std::size_t) noexcept
{
	std::free(Block);
}

int main(int ArgCount, char** Args)
{
	benchmark::Initialize(&ArgCount, Args);
	if (benchmark::ReportUnrecognizedArguments(ArgCount, Args))
	{
		return 1;
	}
	// A count of zero means nothing only if the count sees allocations at all.
	const uint64_t CountBefore = allocation_count.load(std::memory_order_relaxed);
	{
		std::vector<int32_t> Probe(16);
		benchmark::DoNotOptimize(Probe.data());
	}
	if (allocation_count.load(std::memory_order_relaxed) == CountBefore)
	{
		std::printf("decode_bench: the allocation count does not see allocations\n");
		return 1;
	}

	kelvimo_bench::FVerdictReporter Reporter;
	benchmark::RunSpecifiedBenchmarks(&Reporter);
	benchmark::Shutdown();

	const auto Floor = Reporter.medians.find("floor_one_pass");
	const auto Decode = Reporter.medians.find("decode_frame");
	if (Floor == Reporter.medians.end() || Decode == Reporter.medians.end())
	{
		std::printf("decode_bench: both floor_one_pass and decode_frame must run for a verdict\n");
		return 1;
	}
	const double FloorTime = Floor->second.GetAdjustedCPUTime();
	const double DecodeTime = Decode->second.GetAdjustedCPUTime();
	const double Ratio = DecodeTime / FloorTime;
	const auto Allocations = Decode->second.counters.find("allocs_per_frame");
	const double AllocationsPerFrame = Allocations == Decode->second.counters.end() ? -1.0 : double(Allocations->second);

	std::printf("\nframe: %zu bytes, 27 messages\n", frame().size());
	std::printf("floor (one FNV-1a pass): %.1f ns, decode: %.1f ns (medians of CPU time)\n", FloorTime, DecodeTime);
	const bool bRatioMet = Ratio <= ratio_goal;
	const bool bAllocationsMet = AllocationsPerFrame == 0.0;
	std::printf("decode / floor = %.2fx (goal: at most %.0fx) %s\n", Ratio, ratio_goal, bRatioMet ? "met" : "MISSED");
	std::printf("allocations per frame = %g (goal: 0) %s\n", AllocationsPerFrame, bAllocationsMet ? "met" : "MISSED");
	return bRatioMet && bAllocationsMet ? 0 : 1;
}
