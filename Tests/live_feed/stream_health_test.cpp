// Copyright kelvimo. All Rights Reserved.

// How a sender's frames arrive, as of a given time: the rate and the jitter of the last second, and
// from the sender's own times the frames lost and those that came out of order.

#include "stream_health.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using kelvimo_vmc::FHealthSummary;
using kelvimo_vmc::FStreamHealth;

TEST(StreamHealth, SenderTimesTellLostAndLateFrames)
{
	struct FRow
	{
		const char* what;
		std::vector<int> frames;
		uint64_t lost;
		uint64_t out_of_order;
	};
	const std::vector<FRow> Rows = {
		{"every frame", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}, 0, 0},
		{"one missing", {0, 1, 2, 3, 4, 5, 7, 8, 9}, 1, 0},
		{"three missing at once, one later", {0, 1, 2, 3, 4, 5, 9, 10, 12, 13}, 4, 0},
		{"two swapped: late, not lost", {0, 1, 2, 3, 4, 5, 7, 6, 8, 9}, 0, 1},
		{"a frame sent twice", {0, 1, 2, 3, 4, 5, 5, 6, 7}, 0, 0},
		{"a pause of five seconds", {0, 1, 2, 3, 4, 5, 305, 306, 307}, 0, 0},
		{"the sender starting again", {600, 601, 602, 603, 604, 605, 0, 1, 2, 3}, 0, 0},
		// Before a few steps are known there is no telling a gap from the rate.
		{"a gap among the first frames", {0, 3, 4, 5, 6, 7, 8}, 0, 0},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.what);
		FStreamHealth Health;
		double Arrival = 100.0;
		for (const int Frame : Row.frames)
		{
			Health.note_frame(Arrival, true, 3.0 + Frame / 60.0);
			Arrival += 1.0 / 60.0;
		}
		const FHealthSummary Summary = Health.summarise(Arrival);
		EXPECT_TRUE(Summary.b_has_sender_times);
		EXPECT_EQ(Summary.frames_lost, Row.lost);
		EXPECT_EQ(Summary.frames_out_of_order, Row.out_of_order);
	}

	FStreamHealth Untimed;
	Untimed.note_frame(1.0, false, 0.0);
	EXPECT_FALSE(Untimed.summarise(1.0).b_has_sender_times);
}

TEST(StreamHealth, RateAndJitterCoverTheLastSecond)
{
	FStreamHealth Health;
	EXPECT_EQ(Health.typical_interval(), 0.0);
	EXPECT_EQ(Health.summarise(0.0).frames_in_window, 0u);

	// 30 frames a second for two seconds, the intervals straying by -2, -1, 0, 1 and 2 ms in turn:
	// jitter is how far they stray from the median interval.
	const double Strays[5] = {-0.002, -0.001, 0.0, 0.001, 0.002};
	double Time = 10.0;
	double Last = Time;
	for (int Frame = 0; Frame < 61; ++Frame)
	{
		Health.note_frame(Time, false, 0.0);
		Last = Time;
		Time += 1.0 / 30.0 + Strays[Frame % 5];
	}
	FHealthSummary Summary = Health.summarise(Last + 0.01);
	EXPECT_EQ(Summary.frames_in_window, 30u);
	EXPECT_NEAR(Summary.frames_per_second, 30.0, 0.1);
	ASSERT_TRUE(Summary.b_has_jitter);
	EXPECT_NEAR(Summary.jitter_p50_ms, 1.0, 1e-6);
	EXPECT_NEAR(Summary.jitter_p99_ms, 2.0, 1e-6);
	EXPECT_NEAR(Health.typical_interval(), 1.0 / 30.0, 1e-6);

	// One frame 40 ms late: the 99th percentile shows it, the median does not.
	FStreamHealth Steady;
	Time = 0.0;
	for (int Frame = 0; Frame < 120; ++Frame)
	{
		Steady.note_frame(Time, false, 0.0);
		Time += Frame == 100 ? 1.0 / 60.0 + 0.040 : 1.0 / 60.0;
	}
	Summary = Steady.summarise(Time - 1.0 / 60.0);
	EXPECT_NEAR(Summary.jitter_p50_ms, 0.0, 1e-6);
	EXPECT_NEAR(Summary.jitter_p99_ms, 40.0, 1e-6);

	// A second after the last frame the window is empty; half a second after it, the frames of the
	// half second before the last (the late frame among them) are left.
	const double LastFrame = Time - 1.0 / 60.0;
	EXPECT_EQ(Steady.summarise(LastFrame + 1.0).frames_in_window, 0u);
	EXPECT_EQ(Steady.summarise(LastFrame + 1.0).frames_per_second, 0.0);
	EXPECT_EQ(Steady.summarise(LastFrame + 0.5).frames_in_window, 28u);

	Steady.restart();
	EXPECT_EQ(Steady.summarise(Time).frames_in_window, 0u);
	EXPECT_EQ(Steady.typical_interval(), 0.0);
}

TEST(StreamHealth, AFloodIsMeasuredOnItsLatestFrames)
{
	FStreamHealth Health;
	for (int Frame = 0; Frame < 2000; ++Frame)
	{
		Health.note_frame(Frame / 2000.0, false, 0.0);
	}
	const FHealthSummary Summary = Health.summarise(1999 / 2000.0);
	EXPECT_EQ(Summary.frames_in_window, FStreamHealth::kept_frames);
	EXPECT_NEAR(Summary.frames_per_second, 2000.0, 1.0);
}
