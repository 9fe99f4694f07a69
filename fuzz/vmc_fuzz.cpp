// Copyright kelvimo. All Rights Reserved.

// Feeds arbitrary datagrams to one long-lived VMC stream, as a receiving socket would, and checks after
// each what must hold whatever arrives: the counts add up, a rejected or frameless datagram leaves the
// pose as it was, broken OSC is never applied, and every joint stays finite with a unit rotation.

#include "osc_reader.h"
#include "vmc_stream.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace
{
	// Lives for the whole process and is never reset between inputs, so each datagram meets the
	// state left by those before it. A broken invariant may therefore need the earlier inputs too,
	// not just the last one, to show again.
	kelvimo_vmc::FVmcStream stream;
	// Counted here, apart from the stream's own counters, so that those can be checked against a
	// number the stream cannot influence.
	uint64_t datagrams_read = 0;

	// Aborting rather than returning an error makes the fuzzer treat the input as a crash and keep
	// it.
	void fail(const char* What)
	{
		std::fprintf(stderr, "vmc_fuzz: invariant broken: %s\n", What);
		std::abort();
	}

	void require(const bool bHolds, const char* What)
	{
		if (!bHolds)
		{
			fail(What);
		}
	}

	struct FSnapshot
	{
		kelvimo_vmc::FJointTransform joints[kelvimo_vmc::joint_count];
		bool b_model_loaded;
		bool b_has_model_state;
		bool b_has_sender_time;
		double sender_time;
		uint64_t decoded;
		uint64_t rejected;
		uint64_t ignored;
		uint64_t frames;

		// Compares bits, not values: a joint going from 0.0 to -0.0 counts as changed, and an
		// unchanged NaN counts as the same.
		bool same_pose(const FSnapshot& Other) const
		{
			return std::memcmp(joints, Other.joints, sizeof(joints)) == 0;
		}
	};

	FSnapshot take_snapshot()
	{
		FSnapshot Snapshot;
		for (int32_t Joint = 0; Joint < kelvimo_vmc::joint_count; ++Joint)
		{
			Snapshot.joints[Joint] = stream.joint(Joint);
		}
		Snapshot.b_model_loaded = stream.is_model_loaded();
		Snapshot.b_has_model_state = stream.has_model_state();
		Snapshot.b_has_sender_time = stream.has_sender_time();
		Snapshot.sender_time = stream.sender_time();
		Snapshot.decoded = stream.datagrams_decoded();
		Snapshot.rejected = stream.datagrams_rejected();
		Snapshot.ignored = stream.messages_ignored();
		Snapshot.frames = stream.frames_completed();
		return Snapshot;
	}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
	// Must be taken before the read, since the checks below compare the two snapshots to see what
	// this one datagram changed.
	const FSnapshot Before = take_snapshot();
	const kelvimo_vmc::EDatagramResult Result = stream.read_datagram(Data, Size);
	++datagrams_read;
	const FSnapshot After = take_snapshot();

	// Holds over the stream's whole life: after 5 datagrams with 2 rejected, decoded must be 3.
	require(After.decoded + After.rejected == datagrams_read, "decoded + rejected == datagrams read");
	require(After.frames <= After.decoded, "frames <= decoded");
	// Runs one way only: a packet that is valid OSC may still be rejected by the stream.
	if (kelvimo_osc::validate_packet(Data, Size) != kelvimo_osc::EOscError::None)
	{
		require(Result == kelvimo_vmc::EDatagramResult::Rejected, "broken OSC is rejected");
	}
	switch (Result)
	{
	case kelvimo_vmc::EDatagramResult::Rejected:
		require(After.rejected == Before.rejected + 1 && After.decoded == Before.decoded, "a rejection counts once");
		require(After.ignored == Before.ignored && After.frames == Before.frames, "a rejected datagram counts nothing else");
		require(After.same_pose(Before), "a rejected datagram leaves the pose");
		require(After.b_model_loaded == Before.b_model_loaded && After.b_has_model_state == Before.b_has_model_state, "a rejected datagram leaves the model state");
		require(After.b_has_sender_time == Before.b_has_sender_time && std::memcmp(&After.sender_time, &Before.sender_time, sizeof(double)) == 0,
			"a rejected datagram leaves the sender time");
		break;
	// Model state, sender time and the ignored count are left unchecked here, as a datagram may
	// change them without completing a frame.
	case kelvimo_vmc::EDatagramResult::NoFrame:
		require(After.decoded == Before.decoded + 1 && After.frames == Before.frames, "a frameless datagram counts as decoded only");
		require(After.same_pose(Before), "a frameless datagram leaves the pose");
		break;
	case kelvimo_vmc::EDatagramResult::Frame:
		require(After.decoded == Before.decoded + 1 && After.frames == Before.frames + 1, "a frame counts as decoded and as a frame");
		break;
	default:
		fail("unknown result");
	}

	// Checked after every result, even while has_sender_time() is false, so the initial value must
	// be finite too.
	require(std::isfinite(After.sender_time), "sender time finite");
	for (int32_t Joint = 0; Joint < kelvimo_vmc::joint_count; ++Joint)
	{
		const kelvimo_vmc::FJointTransform& Transform = After.joints[Joint];
		const double Rotation[4] = {Transform.rotation.x, Transform.rotation.y, Transform.rotation.z, Transform.rotation.w};
		double LengthSquared = 0.0;
		for (const double Value : Rotation)
		{
			require(std::isfinite(Value), "rotation finite");
			LengthSquared += Value * Value;
		}
		// The tolerance is on the squared length, so about 5e-10 on the length itself: 1.000000001
		// squares to roughly 1.000000002 and fails. Joints no datagram has set are held to it as
		// well.
		require(std::fabs(LengthSquared - 1.0) < 1e-9, "rotation normalised");
		for (const double Value : {Transform.translation.x, Transform.translation.y, Transform.translation.z})
		{
			require(std::isfinite(Value), "translation finite");
		}
	}
	return 0;
}
