// Copyright kelvimo. All Rights Reserved.

#pragma once

#include <cstdint>

/**
 * How one sender's frames arrive: the rate, how evenly they come, and, from the sender's own times
 * (/VMC/Ext/T), how many it sent that never came or came late. Plain C++: no engine types, no
 * allocation, no clock of its own.
 */
namespace kelvimo_vmc
{
	/** The frames of the last second (or fewer, see FStreamHealth) as of a given time. */
	struct FHealthSummary
	{
		/** Frames that arrived within the last second. */
		uint32_t frames_in_window = 0;
		/** Frames per second over the last second; 0 with fewer than two frames in it. */
		double frames_per_second = 0.0;
		/**
		 * How far the intervals between the last second's frames stray from their median, in
		 * milliseconds: the median and the 99th percentile of |interval - median interval|. Set when
		 * the second holds at least three frames.
		 */
		bool b_has_jitter = false;
		double jitter_p50_ms = 0.0;
		double jitter_p99_ms = 0.0;
		/** Whether the sender sends its times; the two counts mean something only then. */
		bool b_has_sender_times = false;
		/** Frames the sender's times say were sent but have not arrived, since this sender began. */
		uint64_t frames_lost = 0;
		/** Frames that arrived after a later one, since this sender began. */
		uint64_t frames_out_of_order = 0;
	};

	/**
	 * Frame arrival times are kept for the last `kept_frames` frames, so at rates above that many a
	 * second the summary covers the latest ones only.
	 *
	 * Lost frames are told from the sender's times: a step of k typical frame intervals (the median of
	 * the recent steps) counts k - 1 lost. Steps of a second or more, forwards or backwards, are the
	 * sender pausing or starting again, not losses; a step back of less than that is a frame out of
	 * order, which also takes back one frame counted lost (it came late).
	 */
	class FStreamHealth
	{
	public:
		static constexpr uint32_t kept_frames = 512;

		/** Forgets everything: a new sender. */
		void restart();

		/** A frame arrived at ArrivalTime (seconds, caller's clock), with the sender's time if it sent one. */
		void note_frame(double ArrivalTime, bool bHasSenderTime, double SenderTime);

		/** The last second before Now. */
		FHealthSummary summarise(double Now) const;

		/** The median of the last few intervals between frames; 0 until there are two. */
		double typical_interval() const;

	private:
		static constexpr uint32_t kept_steps = 16;

		double arrivals[kept_frames] = {};
		uint32_t arrival_count = 0;
		uint32_t arrival_next = 0;

		bool b_has_sender_times = false;
		bool b_has_last_sender_time = false;
		double last_sender_time = 0.0;
		double steps[kept_steps] = {};
		uint32_t step_count = 0;
		uint32_t step_next = 0;
		uint64_t lost = 0;
		uint64_t out_of_order = 0;
	};
} // namespace kelvimo_vmc
