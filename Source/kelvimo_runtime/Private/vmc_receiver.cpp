// Copyright kelvimo. All Rights Reserved.

#include "vmc_receiver.h"

#include <algorithm>
#include <cstdio>

namespace kelvimo_vmc_receiver_private
{
	// How long a sender without frame markers must be quiet after sending part of a frame before the
	// frame counts as complete: half its usual frame interval (a frame's datagrams come in a burst),
	// but no less than 10 ms (a busy sender's burst is not that even) and no more than 50 ms.
	constexpr double quiet_share_of_interval = 0.5;
	constexpr double shortest_quiet_seconds = 0.010;
	constexpr double longest_quiet_seconds = 0.05;
	constexpr double first_quiet_seconds = shortest_quiet_seconds;

	// Other senders named in the status before the rest are only counted.
	constexpr uint32_t others_named = 3;

	std::string count_of(const uint64_t Count, const char* One, const char* Many)
	{
		return std::to_string(Count) + " " + (Count == 1 ? One : Many);
	}

	std::string fixed(const double Value, const int Decimals)
	{
		char Text[64];
		std::snprintf(Text, sizeof(Text), "%.*f", Decimals, Value);
		return Text;
	}
} // namespace kelvimo_vmc_receiver_private

namespace kelvimo_vmc
{
	FVmcReceiver::FVmcReceiver()
		: assembler(stream)
		, quiet_seconds(kelvimo_vmc_receiver_private::first_quiet_seconds)
	{
	}

	void FVmcReceiver::read_datagram(const uint8_t* Data, const size_t Size, const FSenderAddress& From, const double Now, IVmcFrameSink& Sink)
	{
		++datagram_count;
		const FSenderLock::EVerdict Verdict = lock.classify(From, Now);
		if (Verdict == FSenderLock::EVerdict::Other)
		{
			lock.note_other(From, Now);
			return;
		}
		if (Verdict == FSenderLock::EVerdict::Locked)
		{
			lock.note_locked(Now);
		}
		if (stream.decode_datagram(Data, Size) == EDatagramResult::Rejected)
		{
			return;
		}
		++well_formed_count;
		if (Verdict == FSenderLock::EVerdict::Open)
		{
			// Only a sender of what the source reads takes the lock: a stray datagram of something
			// else must not shut the performer out.
			if (stream.staged_count() == 0)
			{
				return;
			}
			if (lock.lock(From, Now))
			{
				assembler.restart();
				health.restart();
				quiet_seconds = kelvimo_vmc_receiver_private::first_quiet_seconds;
			}
		}
		forward = &Sink;
		assembler.take_staged(Now, *this);
		forward = nullptr;
	}

	void FVmcReceiver::note_time(const double Now, IVmcFrameSink& Sink)
	{
		forward = &Sink;
		assembler.note_time(Now, quiet_seconds, *this);
		forward = nullptr;
	}

	double FVmcReceiver::next_deadline() const
	{
		return assembler.quiet_deadline(quiet_seconds);
	}

	void FVmcReceiver::note_system_drops(const uint64_t Total)
	{
		system_drops = Total;
	}

	void FVmcReceiver::on_frame(const FVmcFrame& Frame)
	{
		health.note_frame(Frame.arrival_time, Frame.b_has_sender_time, Frame.sender_time);
		b_has_frame = true;
		last_frame_time = Frame.arrival_time;
		last_frame_sender = lock.locked_sender();
		update_quiet_time();
		if (forward != nullptr)
		{
			forward->on_frame(Frame);
		}
	}

	void FVmcReceiver::update_quiet_time()
	{
		using namespace kelvimo_vmc_receiver_private;
		const double Interval = health.typical_interval();
		if (Interval > 0.0)
		{
			quiet_seconds = std::clamp(quiet_share_of_interval * Interval, shortest_quiet_seconds, longest_quiet_seconds);
		}
	}

	std::string FVmcReceiver::describe(const double Now, const uint16_t Port) const
	{
		using namespace kelvimo_vmc_receiver_private;
		const std::string PortText = std::to_string(Port);
		std::string Text;
		if (!b_has_frame)
		{
			if (well_formed_count == 0 && rejected() > 0)
			{
				Text = "Not VMC: " + count_of(rejected(), "datagram", "datagrams") + " rejected";
				if (system_drops > 0)
				{
					Text += ", " + std::to_string(system_drops) + " dropped by the system";
				}
				return Text;
			}
			if (well_formed_count == 0)
			{
				return "Waiting for data on port " + PortText;
			}
			Text = "No body pose in what arrives on port " + PortText;
		}
		else if (Now - last_frame_time > silence_seconds)
		{
			Text = "No data for " + std::to_string(int64_t(Now - last_frame_time)) + " s (last from " + describe_address(last_frame_sender) + ")";
		}
		else
		{
			const FHealthSummary Summary = health.summarise(Now);
			if (Summary.frames_per_second > 0.0)
			{
				Text = "Receiving at " + fixed(Summary.frames_per_second, 0) + " fps from " + describe_address(last_frame_sender);
				if (Summary.b_has_jitter)
				{
					Text += " (jitter p50 " + fixed(Summary.jitter_p50_ms, 1) + " ms, p99 " + fixed(Summary.jitter_p99_ms, 1) + " ms)";
				}
			}
			else
			{
				// One frame so far, or one in the last second: no rate to tell yet.
				Text = "Receiving from " + describe_address(last_frame_sender);
			}
		}
		append_counts(Text, Now);
		return Text;
	}

	void FVmcReceiver::append_counts(std::string& Text, const double Now) const
	{
		using namespace kelvimo_vmc_receiver_private;
		if (b_has_frame)
		{
			const FHealthSummary Summary = health.summarise(Now);
			if (Summary.b_has_sender_times && Summary.frames_lost > 0)
			{
				Text += ", " + std::to_string(Summary.frames_lost) + " lost";
			}
			if (Summary.b_has_sender_times && Summary.frames_out_of_order > 0)
			{
				Text += ", " + std::to_string(Summary.frames_out_of_order) + " out of order";
			}
		}
		if (system_drops > 0)
		{
			Text += ", " + std::to_string(system_drops) + " dropped by the system";
		}
		if (rejected() > 0)
		{
			Text += ", " + std::to_string(rejected()) + " rejected";
		}
		FSenderAddress Others[others_named];
		const uint32_t OtherCount = lock.others_heard(Now, Others, others_named);
		if (OtherCount > 0)
		{
			Text += ", ignoring " + count_of(OtherCount, "other sender", "other senders") + ":";
			for (uint32_t Index = 0; Index < OtherCount && Index < others_named; ++Index)
			{
				Text += (Index == 0 ? " " : ", ") + describe_address(Others[Index]);
			}
			if (OtherCount > others_named)
			{
				Text += " and " + std::to_string(OtherCount - others_named) + " more";
			}
		}
	}
} // namespace kelvimo_vmc
