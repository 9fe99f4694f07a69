// Copyright kelvimo. All Rights Reserved.

#include "stream_health.h"

#include <algorithm>
#include <cmath>

namespace kelvimo_stream_health_private
{
	constexpr double window_seconds = 1.0;

	// A step in the sender's times this long (or longer) is the sender pausing or starting again.
	constexpr double pause_seconds = 1.0;

	// A step this many typical intervals long (or longer) means frames went missing.
	constexpr double gap_factor = 1.5;

	// Steps needed before the typical interval is trusted to count losses.
	constexpr uint32_t steps_before_counting = 4;

	// The value at Fraction of the way through Values[0, Count) once sorted; reorders Values.
	double quantile(double* Values, const uint32_t Count, const double Fraction)
	{
		uint32_t Index = uint32_t(std::ceil(Fraction * double(Count)));
		Index = Index == 0 ? 0 : Index - 1;
		Index = std::min(Index, Count - 1);
		std::nth_element(Values, Values + Index, Values + Count);
		return Values[Index];
	}
} // namespace kelvimo_stream_health_private

namespace kelvimo_vmc
{
	void FStreamHealth::restart()
	{
		*this = FStreamHealth();
	}

	void FStreamHealth::note_frame(const double ArrivalTime, const bool bHasSenderTime, const double SenderTime)
	{
		using namespace kelvimo_stream_health_private;
		arrivals[arrival_next] = ArrivalTime;
		arrival_next = (arrival_next + 1) % kept_frames;
		arrival_count = std::min(arrival_count + 1, kept_frames);

		if (!bHasSenderTime)
		{
			return;
		}
		b_has_sender_times = true;
		if (!b_has_last_sender_time)
		{
			b_has_last_sender_time = true;
			last_sender_time = SenderTime;
			return;
		}
		const double Step = SenderTime - last_sender_time;
		if (Step >= pause_seconds || Step <= -pause_seconds)
		{
			last_sender_time = SenderTime;
			return;
		}
		if (Step < 0.0)
		{
			// Late, not lost: the gap it left was counted when the frame after it came. The latest
			// time stays the one later frames are measured against.
			++out_of_order;
			lost -= lost > 0 ? 1 : 0;
			return;
		}
		if (Step == 0.0)
		{
			return;
		}
		if (step_count >= steps_before_counting)
		{
			double Sorted[kept_steps];
			std::copy(steps, steps + step_count, Sorted);
			const double Typical = quantile(Sorted, step_count, 0.5);
			if (Step >= gap_factor * Typical)
			{
				lost += uint64_t(std::llround(Step / Typical)) - 1;
			}
		}
		// Every step goes in, gaps too: the median shrugs off the odd gap and follows a sender whose
		// rate changes.
		steps[step_next] = Step;
		step_next = (step_next + 1) % kept_steps;
		step_count = std::min(step_count + 1, kept_steps);
		last_sender_time = SenderTime;
	}

	double FStreamHealth::typical_interval() const
	{
		constexpr uint32_t Recent = 16;
		if (arrival_count < 2)
		{
			return 0.0;
		}
		const uint32_t Frames = std::min(arrival_count, Recent + 1);
		double Intervals[Recent];
		for (uint32_t Index = 0; Index + 1 < Frames; ++Index)
		{
			const uint32_t Newer = (arrival_next + kept_frames - 1 - Index) % kept_frames;
			const uint32_t Older = (Newer + kept_frames - 1) % kept_frames;
			Intervals[Index] = arrivals[Newer] - arrivals[Older];
		}
		return kelvimo_stream_health_private::quantile(Intervals, Frames - 1, 0.5);
	}

	FHealthSummary FStreamHealth::summarise(const double Now) const
	{
		using namespace kelvimo_stream_health_private;
		FHealthSummary Summary;
		Summary.b_has_sender_times = b_has_sender_times;
		Summary.frames_lost = lost;
		Summary.frames_out_of_order = out_of_order;

		// Newest first: the arrivals within the window.
		uint32_t InWindow = 0;
		while (InWindow < arrival_count)
		{
			const double Time = arrivals[(arrival_next + kept_frames - 1 - InWindow) % kept_frames];
			if (Time > Now || Now - Time >= window_seconds)
			{
				break;
			}
			++InWindow;
		}
		Summary.frames_in_window = InWindow;
		if (InWindow < 2)
		{
			return Summary;
		}
		const double Newest = arrivals[(arrival_next + kept_frames - 1) % kept_frames];
		const double Oldest = arrivals[(arrival_next + kept_frames - InWindow) % kept_frames];
		if (Newest > Oldest)
		{
			Summary.frames_per_second = double(InWindow - 1) / (Newest - Oldest);
		}
		if (InWindow < 3)
		{
			return Summary;
		}
		double Intervals[kept_frames];
		const uint32_t IntervalCount = InWindow - 1;
		for (uint32_t Index = 0; Index < IntervalCount; ++Index)
		{
			const uint32_t Newer = (arrival_next + kept_frames - 1 - Index) % kept_frames;
			const uint32_t Older = (Newer + kept_frames - 1) % kept_frames;
			Intervals[Index] = arrivals[Newer] - arrivals[Older];
		}
		double Scratch[kept_frames];
		std::copy(Intervals, Intervals + IntervalCount, Scratch);
		const double Median = quantile(Scratch, IntervalCount, 0.5);
		for (uint32_t Index = 0; Index < IntervalCount; ++Index)
		{
			Scratch[Index] = std::fabs(Intervals[Index] - Median);
		}
		Summary.b_has_jitter = true;
		Summary.jitter_p50_ms = 1000.0 * quantile(Scratch, IntervalCount, 0.5);
		Summary.jitter_p99_ms = 1000.0 * quantile(Scratch, IntervalCount, 0.99);
		return Summary;
	}
} // namespace kelvimo_vmc
