// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "vmc_stream.h"

#include <cstdint>

/**
 * One sender's datagrams grouped into the frames its performer made. Plain C++: no engine types, no
 * allocation, no clock of its own (every call is given the time).
 */
namespace kelvimo_vmc
{
	/** A complete frame. */
	struct FVmcFrame
	{
		/** joint_count parent-relative transforms in kelvimo_bones order, in the engine's frame. */
		const FJointTransform* joints = nullptr;
		/** When the last datagram of the frame arrived, on the caller's clock (seconds). */
		double arrival_time = 0.0;
		/** The sender's own time for the frame (/VMC/Ext/T), when it sent one. */
		bool b_has_sender_time = false;
		double sender_time = 0.0;
	};

	/** Where complete frames go. */
	class IVmcFrameSink
	{
	public:
		virtual ~IVmcFrameSink() = default;
		virtual void on_frame(const FVmcFrame& Frame) = 0;
	};

	/**
	 * Senders send a frame in one bundle, in several bundles, or one message per datagram, and there
	 * is no frame message. A frame is complete, whichever comes first:
	 * - at /VMC/Ext/Blend/Apply, which senders send last in a frame;
	 * - before /VMC/Ext/OK or /VMC/Ext/T, which senders send first in a frame;
	 * - before a bone (or the root) that the frame being gathered already holds;
	 * - at the end of a bundle, for a sender that sends each frame in one bundle;
	 * - when the sender has been quiet for a while (the caller says how long) after sending some of it,
	 *   unless it marks the ends of its frames (it sent /VMC/Ext/Blend/Apply): a sender's datagrams
	 *   come as unevenly as its machine is busy, and a frame cut by a pause would be pushed in halves.
	 * Whether a sender sends each frame in one bundle is learnt from the bundle that follows: one that
	 * starts a new frame (a start marker, or a bone the last one held) says yes; one that carries on
	 * with other bones or ends with /VMC/Ext/Blend/Apply says the sender splits its frames. Until it is
	 * known, a frame that ends a bundle waits for that next bundle (or the quiet time).
	 *
	 * What the frames hold:
	 * - A joint keeps its last value in the frames that do not send it while the sender keeps sending
	 *   the same bones; one missing from two complete frames in a row (another avatar, another bone
	 *   set) goes back to the T-pose until it is sent again. One frame is not enough: a sender of one
	 *   message per datagram loses single bones when the network loses a datagram.
	 * - /VMC/Ext/OK saying the model is loaded after it said it was not (the sender (re)loaded an
	 *   avatar) puts every joint back in the T-pose.
	 * - restart() does the same for a new sender.
	 */
	class FFrameAssembler
	{
	public:
		explicit FFrameAssembler(FVmcStream& InStream);

		/**
		 * Takes the events the stream staged for a datagram that arrived at Now, applying them to the
		 * stream's pose in order and handing each frame they complete to Sink. Called for every
		 * datagram of the sender that decoded, also those with nothing staged: they tell that the
		 * sender is not quiet.
		 */
		void take_staged(double Now, IVmcFrameSink& Sink);

		/** Completes the frame being gathered when nothing arrived for QuietSeconds up to Now. */
		void note_time(double Now, double QuietSeconds, IVmcFrameSink& Sink);

		/** When note_time would complete the frame being gathered; a huge value when nothing is gathered. */
		double quiet_deadline(double QuietSeconds) const;

		/** A new sender: every joint back in the T-pose, nothing gathered, its habits unknown. */
		void restart();

		/** Frames handed to sinks since the assembler was made. */
		uint64_t frames_completed() const
		{
			return frame_count;
		}

	private:
		enum class EBundleHabit : uint8_t
		{
			Unknown,
			WholeFrames,
			SplitFrames,
		};

		void take_body(uint32_t Part, const FVmcEvent& Event, bool bJudging, IVmcFrameSink& Sink);
		void take_start_marker(bool bJudging, IVmcFrameSink& Sink);
		void complete(IVmcFrameSink& Sink);
		void reset_joints();

		FVmcStream& stream;
		EBundleHabit habit = EBundleHabit::Unknown;

		// The frame being gathered: its parts (a bit per joint, one for the root), its sender time, and
		// when the last datagram that added to it arrived.
		uint32_t gathered = 0;
		bool b_gathered_time = false;
		double gathered_time = 0.0;
		double gathered_arrival = 0.0;

		// When the sender last sent anything, and the time of the datagram being taken.
		bool b_heard_before = false;
		double last_heard = 0.0;
		double now = 0.0;

		// The previous datagram was a bundle that ended with a frame gathered (completed, or left
		// waiting while the habit is unknown): the parts that frame held. The next datagram tells
		// whether that bundle ended the frame.
		bool b_bundle_ended = false;
		uint32_t bundle_ended_parts = 0;

		// The sender sends /VMC/Ext/Blend/Apply: its frames end there, not when it pauses.
		bool b_ends_marked = false;

		// Parts the sender has been sending, and those missing from the last complete frame.
		uint32_t known = 0;
		uint32_t missing_before = 0;

		uint64_t frame_count = 0;
	};
} // namespace kelvimo_vmc
