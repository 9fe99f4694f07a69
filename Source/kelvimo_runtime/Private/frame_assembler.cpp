// Copyright kelvimo. All Rights Reserved.

#include "frame_assembler.h"

namespace kelvimo_vmc_private
{
	// The bit of the frame's parts that stands for the root placement; joints take bits 0 to 23.
	constexpr uint32_t root_part = 1u << kelvimo_vmc::joint_count;

	// A sender quiet for this long may come back with other settings (another app, bundling switched),
	// so what was learnt of its bundles is forgotten.
	constexpr double forget_habit_seconds = 2.0;

	constexpr double never = 1e300;
} // namespace kelvimo_vmc_private

namespace kelvimo_vmc
{
	FFrameAssembler::FFrameAssembler(FVmcStream& InStream)
		: stream(InStream)
	{
	}

	void FFrameAssembler::restart()
	{
		stream.reset_pose();
		habit = EBundleHabit::Unknown;
		gathered = 0;
		b_gathered_time = false;
		gathered_time = 0.0;
		b_heard_before = false;
		b_bundle_ended = false;
		bundle_ended_parts = 0;
		b_ends_marked = false;
		known = 0;
		missing_before = 0;
	}

	void FFrameAssembler::take_staged(const double Now, IVmcFrameSink& Sink)
	{
		if (b_heard_before && Now - last_heard >= kelvimo_vmc_private::forget_habit_seconds)
		{
			habit = EBundleHabit::Unknown;
			b_bundle_ended = false;
			b_ends_marked = false;
		}
		b_heard_before = true;
		last_heard = Now;
		now = Now;

		const uint32_t Count = stream.staged_count();
		for (uint32_t Index = 0; Index < Count; ++Index)
		{
			const FVmcEvent& Event = stream.staged(Index);
			// The first event after a bundle that ended with a frame says whether that bundle ended it.
			const bool bJudging = b_bundle_ended;
			b_bundle_ended = false;
			switch (Event.kind)
			{
			case EVmcEventKind::Bone:
				take_body(1u << Event.joint, Event, bJudging, Sink);
				break;
			case EVmcEventKind::Root:
				take_body(kelvimo_vmc_private::root_part, Event, bJudging, Sink);
				break;
			case EVmcEventKind::ModelState:
			{
				take_start_marker(bJudging, Sink);
				const bool bReloaded = Event.b_loaded && stream.has_model_state() && !stream.is_model_loaded();
				stream.apply(Event);
				if (bReloaded)
				{
					reset_joints();
				}
				break;
			}
			case EVmcEventKind::Time:
				take_start_marker(bJudging, Sink);
				stream.apply(Event);
				b_gathered_time = true;
				gathered_time = stream.sender_time();
				break;
			case EVmcEventKind::FrameEnd:
				b_ends_marked = true;
				if (bJudging)
				{
					// The end of the frame came after the bundle: this sender splits its frames.
					habit = EBundleHabit::SplitFrames;
				}
				if (gathered != 0)
				{
					gathered_arrival = Now;
					complete(Sink);
				}
				break;
			}
		}

		if (stream.staged_bundle() && gathered != 0)
		{
			b_bundle_ended = true;
			bundle_ended_parts = gathered;
			if (habit == EBundleHabit::WholeFrames)
			{
				complete(Sink);
			}
		}
	}

	void FFrameAssembler::take_body(const uint32_t Part, const FVmcEvent& Event, const bool bJudging, IVmcFrameSink& Sink)
	{
		if (bJudging)
		{
			if ((bundle_ended_parts & Part) != 0)
			{
				// A part the last bundle's frame held: a new frame, so that bundle held a whole one.
				if (habit == EBundleHabit::Unknown)
				{
					habit = EBundleHabit::WholeFrames;
				}
			}
			else
			{
				// More of the same frame.
				habit = EBundleHabit::SplitFrames;
			}
		}
		if ((gathered & Part) != 0)
		{
			complete(Sink);
		}
		stream.apply(Event);
		gathered |= Part;
		gathered_arrival = now;
	}

	void FFrameAssembler::take_start_marker(const bool bJudging, IVmcFrameSink& Sink)
	{
		if (bJudging && habit == EBundleHabit::Unknown)
		{
			habit = EBundleHabit::WholeFrames;
		}
		if (gathered != 0)
		{
			complete(Sink);
		}
	}

	void FFrameAssembler::note_time(const double Now, const double QuietSeconds, IVmcFrameSink& Sink)
	{
		if (Now >= quiet_deadline(QuietSeconds))
		{
			complete(Sink);
		}
	}

	double FFrameAssembler::quiet_deadline(const double QuietSeconds) const
	{
		// A sender that marks where its frames end is waited for, however unevenly its datagrams come.
		return gathered != 0 && !b_ends_marked ? last_heard + QuietSeconds : kelvimo_vmc_private::never;
	}

	void FFrameAssembler::complete(IVmcFrameSink& Sink)
	{
		const uint32_t Missing = known & ~gathered;
		const uint32_t Drop = Missing & missing_before;
		if (Drop != 0)
		{
			for (int32_t Joint = 0; Joint < joint_count; ++Joint)
			{
				if ((Drop & (1u << Joint)) != 0)
				{
					stream.reset_joint(Joint);
				}
			}
			if ((Drop & kelvimo_vmc_private::root_part) != 0)
			{
				stream.reset_root();
			}
		}
		known = (known & ~Drop) | gathered;
		missing_before = Missing & ~Drop;

		FVmcFrame Frame;
		Frame.joints = stream.joints_data();
		Frame.arrival_time = gathered_arrival;
		Frame.b_has_sender_time = b_gathered_time;
		Frame.sender_time = gathered_time;
		gathered = 0;
		b_gathered_time = false;
		++frame_count;
		Sink.on_frame(Frame);
	}

	void FFrameAssembler::reset_joints()
	{
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			stream.reset_joint(Joint);
		}
		stream.reset_root();
		known = 0;
		missing_before = 0;
	}
} // namespace kelvimo_vmc
