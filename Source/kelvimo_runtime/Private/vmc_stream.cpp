// Copyright kelvimo. All Rights Reserved.

#include "vmc_stream.h"

#include <cmath>
#include <cstring>

namespace kelvimo_vmc_private
{
	using kelvimo_vmc::FJointTransform;
	using kelvimo_vmc::joint_count;

	constexpr uint32_t text_length(const char* Text)
	{
		uint32_t Length = 0;
		while (Text[Length] != '\0')
		{
			++Length;
		}
		return Length;
	}

	constexpr uint32_t find_longest_name()
	{
		uint32_t Longest = 0;
		for (const kelvimo_joints::FJoint& Joint : kelvimo_joints::joints)
		{
			Longest = text_length(Joint.humanoid_bone) > Longest ? text_length(Joint.humanoid_bone) : Longest;
		}
		return Longest;
	}

	constexpr uint32_t longest_name = find_longest_name();

	static_assert(joint_count <= 32, "a datagram's bones are marked in one 32-bit mask");

	// The joints grouped by the length of their bone's name: a name is compared only with the one to
	// five names of its own length.
	struct FNameBuckets
	{
		uint8_t first[longest_name + 2] = {};
		uint8_t joints[joint_count] = {};
	};

	constexpr FNameBuckets make_name_buckets()
	{
		FNameBuckets Buckets;
		uint8_t Counts[longest_name + 1] = {};
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			++Counts[text_length(kelvimo_joints::joints[Joint].humanoid_bone)];
		}
		for (uint32_t Length = 0; Length <= longest_name; ++Length)
		{
			Buckets.first[Length + 1] = uint8_t(Buckets.first[Length] + Counts[Length]);
		}
		uint8_t Filled[longest_name + 1] = {};
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			const uint32_t Length = text_length(kelvimo_joints::joints[Joint].humanoid_bone);
			Buckets.joints[Buckets.first[Length] + Filled[Length]++] = uint8_t(Joint);
		}
		return Buckets;
	}

	constexpr FNameBuckets name_buckets = make_name_buckets();

	constexpr FJointTransform identity_transform = {};

	constexpr double centimetres_per_metre = 100.0;

	bool address_is(const kelvimo_osc::FOscStringView& Address, const char* Text)
	{
		return Address.equals(Text, text_length(Text));
	}

	bool tags_are(const kelvimo_osc::FOscStringView& Tags, const char* Text)
	{
		return Tags.equals(Text, text_length(Text));
	}

	// Unity (X right, Y up, Z forward, metres) to the engine (X forward, Y right, Z up, centimetres):
	// both are left-handed, so the change is a cyclic swap of axes, a proper rotation that leaves
	// quaternion algebra as it is.
	kelvimo_math::FPoseVector convert_position(const float Unity[3])
	{
		return kelvimo_math::FPoseVector{double(Unity[2]) * centimetres_per_metre, double(Unity[0]) * centimetres_per_metre, double(Unity[1]) * centimetres_per_metre};
	}

	// False when the quaternion is not finite or too short to have a direction.
	bool convert_rotation(const float Unity[4], kelvimo_math::FPoseQuat& OutEngine)
	{
		return kelvimo_math::normalize(kelvimo_math::FPoseQuat{double(Unity[2]), double(Unity[0]), double(Unity[1]), double(Unity[3])}, OutEngine);
	}

	bool all_finite(const float* Values, const int32_t Count)
	{
		for (int32_t Index = 0; Index < Count; ++Index)
		{
			if (!std::isfinite(Values[Index]))
			{
				return false;
			}
		}
		return true;
	}

	// Reads "s" then Count floats; the caller has checked the tags. The packet reader has already
	// checked every argument against the tags and the bytes (a NUL-ended, NUL-padded string, then
	// Count four-byte floats, nothing after), so the values are read straight from their places: this
	// runs for every bone of every frame.
	void read_name_and_floats(const kelvimo_osc::FOscMessage& Message, kelvimo_osc::FOscStringView& OutName, float* OutValues, const int32_t Count)
	{
		const uint8_t* const Arguments = Message.arguments;
		const uint32_t NameLength = uint32_t(static_cast<const uint8_t*>(std::memchr(Arguments, 0, Message.arguments_size)) - Arguments);
		OutName.data = reinterpret_cast<const char*>(Arguments);
		OutName.length = NameLength;
		const uint8_t* Floats = Arguments + ((NameLength + 4u) & ~3u);
		for (int32_t Index = 0; Index < Count; ++Index, Floats += 4)
		{
			const uint32_t Bits = (uint32_t(Floats[0]) << 24) | (uint32_t(Floats[1]) << 16) | (uint32_t(Floats[2]) << 8) | uint32_t(Floats[3]);
			std::memcpy(&OutValues[Index], &Bits, sizeof(Bits));
		}
	}

	// A position and rotation in Unity's frame, converted; false when they must not reach the pose.
	bool convert_transform(const float Values[7], FJointTransform& OutTransform)
	{
		if (!all_finite(Values, 3))
		{
			return false;
		}
		OutTransform.translation = convert_position(Values);
		return convert_rotation(Values + 3, OutTransform.rotation);
	}

	// Whether convert_transform would take the values: the check a datagram passes before any of it is
	// applied, without the conversion itself. A quaternion the core's normalize accepts is finite and
	// at least its shortest length; squares of finite floats cannot overflow a double.
	bool transform_usable(const float Values[7])
	{
		if (!all_finite(Values, 3))
		{
			return false;
		}
		const kelvimo_math::FPoseQuat Rotation{double(Values[3]), double(Values[4]), double(Values[5]), double(Values[6])};
		const double SquaredLength = kelvimo_math::dot(Rotation, Rotation);
		return std::isfinite(SquaredLength) && SquaredLength >= kelvimo_math::smallest_squared_length;
	}
} // namespace kelvimo_vmc_private

namespace kelvimo_vmc
{
	int32_t find_joint(const char* Name, const uint32_t Length)
	{
		using kelvimo_vmc_private::name_buckets;
		if (Length > kelvimo_vmc_private::longest_name)
		{
			return -1;
		}
		for (uint32_t Slot = name_buckets.first[Length]; Slot < name_buckets.first[Length + 1]; ++Slot)
		{
			const int32_t Joint = name_buckets.joints[Slot];
			if (std::memcmp(Name, kelvimo_joints::joints[Joint].humanoid_bone, Length) == 0)
			{
				return Joint;
			}
		}
		return -1;
	}

	FVmcStream::FVmcStream()
		: events(new FVmcEvent[max_events_per_datagram])
	{
		reset();
	}

	FVmcStream::~FVmcStream()
	{
		delete[] events;
	}

	void FVmcStream::reset()
	{
		reset_pose();
		staged_events = 0;
		b_staged_body = false;
		b_staged_bundle = false;
		staged_ignored = 0;
		b_staged_broken = false;
		decoded_count = 0;
		rejected_count = 0;
		ignored_count = 0;
		frame_count = 0;
	}

	void FVmcStream::reset_pose()
	{
		for (int32_t Joint = 0; Joint < joint_count; ++Joint)
		{
			joints[Joint] = kelvimo_vmc_private::identity_transform;
			bone_locals[Joint] = kelvimo_vmc_private::identity_transform;
		}
		root = kelvimo_vmc_private::identity_transform;
		sender_time_seconds = 0.0;
		b_model_loaded = false;
		b_has_model_state = false;
		b_has_sender_time = false;
	}

	void FVmcStream::reset_joint(const int32_t Joint)
	{
		if (Joint < 0 || Joint >= joint_count)
		{
			return;
		}
		bone_locals[Joint] = kelvimo_vmc_private::identity_transform;
		if (Joint == 0)
		{
			update_pelvis();
		}
		else
		{
			joints[Joint] = kelvimo_vmc_private::identity_transform;
		}
	}

	void FVmcStream::reset_root()
	{
		root = kelvimo_vmc_private::identity_transform;
		update_pelvis();
	}

	const FJointTransform& FVmcStream::joint(const int32_t Index) const
	{
		if (Index < 0 || Index >= joint_count)
		{
			return kelvimo_vmc_private::identity_transform;
		}
		return joints[Index];
	}

	EDatagramResult FVmcStream::decode_datagram(const uint8_t* Data, const size_t Size)
	{
		staged_events = 0;
		b_staged_body = false;
		b_staged_bundle = Size > 0 && Data[0] == '#';
		staged_ignored = 0;
		b_staged_broken = false;

		// Everything a datagram says is staged and applied only when the whole of it was read, so one
		// pass both checks and reads it.
		const kelvimo_osc::EOscError Error = kelvimo_osc::read_packet_staged(Data, Size, *this);
		if (Error != kelvimo_osc::EOscError::None || b_staged_broken)
		{
			staged_events = 0;
			++rejected_count;
			return EDatagramResult::Rejected;
		}
		++decoded_count;
		ignored_count += staged_ignored;
		if (!b_staged_body)
		{
			return EDatagramResult::NoFrame;
		}
		++frame_count;
		return EDatagramResult::Frame;
	}

	EDatagramResult FVmcStream::read_datagram(const uint8_t* Data, const size_t Size)
	{
		const EDatagramResult Result = decode_datagram(Data, Size);
		for (uint32_t Index = 0; Index < staged_events; ++Index)
		{
			apply(events[Index]);
		}
		return Result;
	}

	void FVmcStream::apply(const FVmcEvent& Event)
	{
		switch (Event.kind)
		{
		case EVmcEventKind::Bone:
		{
			// Checked when staged: finite, and a rotation long enough to have a direction.
			FJointTransform& Local = bone_locals[Event.joint];
			kelvimo_vmc_private::convert_transform(Event.values, Local);
			if (Event.joint == 0)
			{
				update_pelvis();
			}
			else
			{
				joints[Event.joint] = Local;
			}
			break;
		}
		case EVmcEventKind::Root:
			kelvimo_vmc_private::convert_transform(Event.values, root);
			update_pelvis();
			break;
		case EVmcEventKind::ModelState:
			b_has_model_state = true;
			b_model_loaded = Event.b_loaded;
			break;
		case EVmcEventKind::Time:
			b_has_sender_time = true;
			sender_time_seconds = double(Event.values[0]);
			break;
		case EVmcEventKind::FrameEnd:
			break;
		}
	}

	FVmcEvent* FVmcStream::stage(const EVmcEventKind Kind)
	{
		if (staged_events == max_events_per_datagram)
		{
			// More than a datagram of 64 KiB can hold: no datagram, so nothing of it is applied.
			b_staged_broken = true;
			return nullptr;
		}
		FVmcEvent* Event = &events[staged_events++];
		Event->kind = Kind;
		return Event;
	}

	void FVmcStream::update_pelvis()
	{
		joints[0] = kelvimo_math::compose(root, bone_locals[0]);
	}

	void FVmcStream::visit_message(const kelvimo_osc::FOscMessage& Message)
	{
		using kelvimo_vmc_private::address_is;
		const kelvimo_osc::FOscStringView& Address = Message.address;
		if (address_is(Address, "/VMC/Ext/Bone/Pos"))
		{
			read_bone(Message);
		}
		else if (address_is(Address, "/VMC/Ext/Root/Pos"))
		{
			read_root(Message);
		}
		else if (address_is(Address, "/VMC/Ext/T"))
		{
			read_time(Message);
		}
		else if (address_is(Address, "/VMC/Ext/OK"))
		{
			read_model_state(Message);
		}
		else if (address_is(Address, "/VMC/Ext/Blend/Apply"))
		{
			stage(EVmcEventKind::FrameEnd);
		}
		else
		{
			++staged_ignored;
		}
	}

	void FVmcStream::read_bone(const kelvimo_osc::FOscMessage& Message)
	{
		if (!kelvimo_vmc_private::tags_are(Message.type_tags, "sfffffff"))
		{
			++staged_ignored;
			return;
		}
		kelvimo_osc::FOscStringView Name;
		float Values[7] = {};
		kelvimo_vmc_private::read_name_and_floats(Message, Name, Values, 7);
		const int32_t Joint = find_joint(Name.data, Name.length);
		if (Joint < 0)
		{
			++staged_ignored;
			return;
		}
		if (!kelvimo_vmc_private::transform_usable(Values))
		{
			b_staged_broken = true;
			return;
		}
		if (FVmcEvent* Event = stage(EVmcEventKind::Bone))
		{
			Event->joint = int8_t(Joint);
			std::memcpy(Event->values, Values, sizeof(Values));
			b_staged_body = true;
		}
	}

	void FVmcStream::read_root(const kelvimo_osc::FOscMessage& Message)
	{
		// The longer form adds scale and offset, which placing a Live Link subject does not use.
		const bool bShortForm = kelvimo_vmc_private::tags_are(Message.type_tags, "sfffffff");
		if (!bShortForm && !kelvimo_vmc_private::tags_are(Message.type_tags, "sfffffffffffff"))
		{
			++staged_ignored;
			return;
		}
		kelvimo_osc::FOscStringView Name;
		float Values[7] = {};
		kelvimo_vmc_private::read_name_and_floats(Message, Name, Values, 7);
		if (!kelvimo_vmc_private::transform_usable(Values))
		{
			b_staged_broken = true;
			return;
		}
		if (FVmcEvent* Event = stage(EVmcEventKind::Root))
		{
			std::memcpy(Event->values, Values, sizeof(Values));
			b_staged_body = true;
		}
	}

	void FVmcStream::read_model_state(const kelvimo_osc::FOscMessage& Message)
	{
		using kelvimo_vmc_private::tags_are;
		if (!tags_are(Message.type_tags, "i") && !tags_are(Message.type_tags, "iii") && !tags_are(Message.type_tags, "iiii"))
		{
			++staged_ignored;
			return;
		}
		kelvimo_osc::FOscArgumentReader Reader(Message);
		int32_t Loaded = 0;
		Reader.read_int32(Loaded);
		if (FVmcEvent* Event = stage(EVmcEventKind::ModelState))
		{
			Event->b_loaded = Loaded != 0;
		}
	}

	void FVmcStream::read_time(const kelvimo_osc::FOscMessage& Message)
	{
		if (!kelvimo_vmc_private::tags_are(Message.type_tags, "f"))
		{
			++staged_ignored;
			return;
		}
		kelvimo_osc::FOscArgumentReader Reader(Message);
		float Seconds = 0.0f;
		Reader.read_float(Seconds);
		if (!std::isfinite(Seconds))
		{
			b_staged_broken = true;
			return;
		}
		if (FVmcEvent* Event = stage(EVmcEventKind::Time))
		{
			Event->values[0] = Seconds;
		}
	}
} // namespace kelvimo_vmc
