// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "frame_assembler.h"
#include "sender_lock.h"
#include "stream_health.h"
#include "vmc_stream.h"

#include <cstddef>
#include <cstdint>
#include <string>

/**
 * Everything a body source does with what arrives on its port, without the engine: decoding, the one
 * sender it follows, the frames that sender's performer made, and how the stream is doing. It has no
 * clock: every call is given the time (seconds on any steady clock), so what it says for a given
 * moment is the same however busy the machine is.
 */
namespace kelvimo_vmc
{
	class FVmcReceiver : private IVmcFrameSink
	{
	public:
		/** No frame for longer than this, and the sender is said to be silent. */
		static constexpr double silence_seconds = 2.0;

		FVmcReceiver();

		/**
		 * One datagram from From, read in full at Now. Frames it completes go to Sink; datagrams from
		 * a sender other than the one followed are only counted.
		 */
		void read_datagram(const uint8_t* Data, size_t Size, const FSenderAddress& From, double Now, IVmcFrameSink& Sink);

		/** Time passes: a frame whose sender has gone quiet is complete. */
		void note_time(double Now, IVmcFrameSink& Sink);

		/** The latest time by which note_time must be called for a quiet frame to be on time. */
		double next_deadline() const;

		/** The socket's count of datagrams the system dropped because they did not fit its buffer. */
		void note_system_drops(uint64_t Total);

		/** Datagrams read, from any sender. */
		uint64_t datagrams_read() const
		{
			return datagram_count;
		}
		/** Frames handed to sinks. */
		uint64_t frames() const
		{
			return assembler.frames_completed();
		}
		/** Datagrams that were not well-formed OSC or held values that must not reach the pose. */
		uint64_t rejected() const
		{
			return stream.datagrams_rejected();
		}
		/** Datagrams that were well-formed OSC, from any sender. */
		uint64_t well_formed() const
		{
			return well_formed_count;
		}
		/** Datagrams of senders other than the one followed. */
		uint64_t ignored_from_others() const
		{
			return lock.ignored_datagrams();
		}

		/**
		 * What arrives on Port as of Now, for the status of a listening source: "Waiting for data on
		 * port N", "Receiving at R fps from A (jitter ...)", "No data for S s (last from A)", "No body
		 * pose in what arrives on port N", "Not VMC: K datagrams rejected", with the counts that apply.
		 */
		std::string describe(double Now, uint16_t Port) const;

	private:
		virtual void on_frame(const FVmcFrame& Frame) override;

		void update_quiet_time();
		void append_counts(std::string& Text, double Now) const;

		FVmcStream stream;
		FFrameAssembler assembler;
		FSenderLock lock;
		FStreamHealth health;

		// Where the frames of the call in progress go.
		IVmcFrameSink* forward = nullptr;

		uint64_t datagram_count = 0;
		uint64_t well_formed_count = 0;
		uint64_t system_drops = 0;
		bool b_has_frame = false;
		double last_frame_time = 0.0;
		FSenderAddress last_frame_sender;
		double quiet_seconds = 0.0;
	};
} // namespace kelvimo_vmc
