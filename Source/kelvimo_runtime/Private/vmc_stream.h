// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "kelvimo_joints.h"
#include "kelvimo_math.h"
#include "osc_reader.h"

#include <cstddef>
#include <cstdint>

/**
 * The body pose carried by a VMC stream (OSC over UDP), turned into the 24 joints of kelvimo_bones in
 * the engine's frame. Plain C++: no engine types, no allocation per datagram, no exceptions.
 *
 * What it does with each datagram:
 * - A datagram that is not one well-formed OSC packet is rejected as a whole.
 * - /VMC/Ext/Bone/Pos (sfffffff) sets the joint its humanoid bone maps to; a humanoid bone the joint
 *   table does not name (other fingers, eyes, jaw), or any other name, is ignored and counted.
 * - /VMC/Ext/Root/Pos (sfffffff, or sfffffffffffff with scale and offset, which are not used) sets
 *   the avatar's placement, which the pelvis joint carries.
 * - /VMC/Ext/OK (i, iii or iiii) sets the model state from its first argument; /VMC/Ext/T (f) the
 *   sender's time.
 * - A VMC address with type tags other than those above is a form of the message this reader does not
 *   know (another protocol version): it is ignored and counted, like an address that is not VMC at all.
 * - A non-finite position, a non-finite or zero-length quaternion or a non-finite time rejects the whole
 *   datagram: the frame it describes cannot be shown faithfully, and showing part of it would mix frames.
 * - /VMC/Ext/Blend/Apply is kept as a frame marker (it changes nothing itself).
 * A rejected datagram changes nothing but the rejected count: messages are staged while a datagram is
 * read, in their order, and applied together at its end (or one by one by a caller that groups them
 * into frames, see decode_datagram).
 */
namespace kelvimo_vmc
{
	using kelvimo_joints::joint_count;

	/**
	 * The joint a Unity humanoid bone name maps to, or -1 when the joint table does not name it.
	 * Exact, case-sensitive match of Length bytes; Name need not be NUL-terminated.
	 */
	int32_t find_joint(const char* Name, uint32_t Length);

	/** A joint's transform in the engine's frame (X forward, Y right, Z up, centimetres); its rotation is unit. */
	using FJointTransform = kelvimo_math::FRigidTransform;

	enum class EDatagramResult : uint8_t
	{
		/** The datagram carried bone or root data and was applied: the pose is a complete frame. */
		Frame,
		/** The datagram was applied but changed no joint (model state, time, ignored messages only). */
		NoFrame,
		/** The datagram was broken and changed nothing. */
		Rejected,
	};

	/** What a message the body source reads says, in the order the datagram says it. */
	enum class EVmcEventKind : uint8_t
	{
		/** /VMC/Ext/Bone/Pos of a joint the table names. */
		Bone,
		/** /VMC/Ext/Root/Pos. */
		Root,
		/** /VMC/Ext/OK. */
		ModelState,
		/** /VMC/Ext/T. */
		Time,
		/** /VMC/Ext/Blend/Apply: senders send it last in a frame, after the face's values. */
		FrameEnd,
	};

	/**
	 * One message of a datagram that the body source acts on, checked and ready to apply. Values stay
	 * as the sender wrote them (Unity's frame) until applied, which keeps a staged datagram small.
	 */
	struct FVmcEvent
	{
		EVmcEventKind kind = EVmcEventKind::FrameEnd;
		/** Bone: the joint it sets. */
		int8_t joint = -1;
		/** ModelState: whether the model is loaded. */
		bool b_loaded = false;
		/** Bone and Root: position x y z, rotation x y z w; Time: the seconds in values[0]. */
		float values[7] = {};
	};

	/** The most messages the body source reads that one datagram of up to 64 KiB can hold. */
	constexpr uint32_t max_events_per_datagram = 65536 / 20;

	/** One VMC receiver's state: the latest pose, model state and sender time, and what it has read. */
	class FVmcStream : private kelvimo_osc::IOscMessageVisitor
	{
	public:
		FVmcStream();
		virtual ~FVmcStream() override;
		FVmcStream(const FVmcStream&) = delete;
		FVmcStream& operator=(const FVmcStream&) = delete;

		/** Reads one datagram as a whole: applied entirely, or rejected without changing the pose. */
		EDatagramResult read_datagram(const uint8_t* Data, size_t Size);

		/**
		 * Reads one datagram as a whole without applying it: on success its events are staged, in the
		 * order the datagram holds them, for apply(); a rejected datagram stages nothing. The result
		 * says what applying all of them would be (Frame when any is a bone or root).
		 */
		EDatagramResult decode_datagram(const uint8_t* Data, size_t Size);

		/** The events the last decoded datagram staged. */
		uint32_t staged_count() const
		{
			return staged_events;
		}
		const FVmcEvent& staged(const uint32_t Index) const
		{
			return events[Index];
		}
		/** Whether the last decoded datagram was a bundle (rather than one message). */
		bool staged_bundle() const
		{
			return b_staged_bundle;
		}

		/** Applies one event to the pose, the model state or the sender time. */
		void apply(const FVmcEvent& Event);

		/** Puts a joint back in the T-pose; the pelvis keeps the root placement. */
		void reset_joint(int32_t Joint);
		/** Puts the root placement back at the origin. */
		void reset_root();
		/** Puts every joint and the root back in the T-pose, and forgets the model state and time. */
		void reset_pose();

		/**
		 * Parent-relative transform of a joint after the last datagram, in the engine frame.
		 * The pelvis is the root placement (/VMC/Ext/Root/Pos) composed with the Hips' local transform,
		 * i.e. the pelvis relative to the subject's origin. Every other joint is its bone's local
		 * transform. A joint whose bone has never arrived has the identity rotation and no translation
		 * (spine3 and the hands are optional in a humanoid).
		 * An index outside [0, joint_count) gives the identity transform.
		 */
		const FJointTransform& joint(int32_t Index) const;

		/** All joints, joint_count of them, in kelvimo_bones order. */
		const FJointTransform* joints_data() const
		{
			return joints;
		}

		/** Whether a sender has said its model is loaded (the first argument of /VMC/Ext/OK is not 0). */
		bool is_model_loaded() const
		{
			return b_model_loaded;
		}

		/** Whether any /VMC/Ext/OK has arrived. */
		bool has_model_state() const
		{
			return b_has_model_state;
		}

		/** Whether any /VMC/Ext/T has arrived. */
		bool has_sender_time() const
		{
			return b_has_sender_time;
		}

		/** The sender's time in seconds from the last /VMC/Ext/T. */
		double sender_time() const
		{
			return sender_time_seconds;
		}

		/** Datagrams read as well-formed and applied. */
		uint64_t datagrams_decoded() const
		{
			return decoded_count;
		}

		/** Datagrams rejected: broken OSC, or values that must not reach the pose. */
		uint64_t datagrams_rejected() const
		{
			return rejected_count;
		}

		/** Messages of decoded datagrams that were not used: not VMC body data, unmapped bones, unknown forms. */
		uint64_t messages_ignored() const
		{
			return ignored_count;
		}

		/** Datagrams that completed a frame (returned EDatagramResult::Frame). */
		uint64_t frames_completed() const
		{
			return frame_count;
		}

		/** Forgets the pose, model state, sender time and all counts, as if newly made. */
		void reset();

	private:
		virtual void visit_message(const kelvimo_osc::FOscMessage& Message) override;

		FVmcEvent* stage(EVmcEventKind Kind);
		void read_bone(const kelvimo_osc::FOscMessage& Message);
		void read_root(const kelvimo_osc::FOscMessage& Message);
		void read_model_state(const kelvimo_osc::FOscMessage& Message);
		void read_time(const kelvimo_osc::FOscMessage& Message);
		void update_pelvis();

		// The published state.
		FJointTransform joints[joint_count];
		// Each joint's bone as last received; the pelvis's entry is the Hips' local transform.
		FJointTransform bone_locals[joint_count];
		FJointTransform root;
		double sender_time_seconds = 0.0;
		bool b_model_loaded = false;
		bool b_has_model_state = false;
		bool b_has_sender_time = false;

		// What the datagram being read will apply if it turns out whole, in its order. Made once, as
		// large as the most a datagram can hold, so reading never allocates.
		FVmcEvent* events = nullptr;
		uint32_t staged_events = 0;
		bool b_staged_body = false;
		bool b_staged_bundle = false;
		uint64_t staged_ignored = 0;
		bool b_staged_broken = false;

		uint64_t decoded_count = 0;
		uint64_t rejected_count = 0;
		uint64_t ignored_count = 0;
		uint64_t frame_count = 0;
	};
} // namespace kelvimo_vmc
