/*
 * Sends humanoid poses as VMC messages, which are OSC over UDP, to a port on the local machine.
 * Open must succeed before SendFrame, which packs the root, the bones, a status flag and the time
 * into one bundle so that a frame travels as a unit. The sender owns its address and frees it when
 * the port changes or the sender is destroyed.
 */
#include "vmc_sender.h"

#include "motion_clip.h"

#include <lo/lo.h>

namespace HeadlessEditor
{
	namespace
	{
		// Builds the name, position and quaternion in the argument order VMC expects, with w last.
		// The caller owns the message until it is added to a bundle.
		lo_message PoseMessage(const char* Name, const FPoseVector& Position, const FPoseQuat& Rotation)
		{
			lo_message Message = lo_message_new();
			lo_message_add_string(Message, Name);
			lo_message_add_float(Message, static_cast<float>(Position.x));
			lo_message_add_float(Message, static_cast<float>(Position.y));
			lo_message_add_float(Message, static_cast<float>(Position.z));
			lo_message_add_float(Message, static_cast<float>(Rotation.x));
			lo_message_add_float(Message, static_cast<float>(Rotation.y));
			lo_message_add_float(Message, static_cast<float>(Rotation.z));
			lo_message_add_float(Message, static_cast<float>(Rotation.w));
			return Message;
		}
	}

	FVmcSender::~FVmcSender()
	{
		if (Address != nullptr)
		{
			lo_address_free(static_cast<lo_address>(Address));
		}
	}

	bool FVmcSender::Open(int InPort, std::string& OutError)
	{
		if (InPort < 1 || InPort > 65535)
		{
			OutError = "the port must be a whole number from 1 to 65535, not " + std::to_string(InPort);
			return false;
		}
		if (Address != nullptr && Port == InPort)
		{
			// Already sending there: the same socket, so the receiver sees the same sender.
			return true;
		}
		if (Address != nullptr)
		{
			// Cleared at once, so that if the new address cannot be made, SendFrame reports a
			// missing port and does not use a freed address.
			lo_address_free(static_cast<lo_address>(Address));
			Address = nullptr;
		}
		lo_address NewAddress = lo_address_new("127.0.0.1", std::to_string(InPort).c_str());
		if (NewAddress == nullptr)
		{
			OutError = "cannot send to 127.0.0.1:" + std::to_string(InPort);
			return false;
		}
		Address = NewAddress;
		Port = InPort;
		return true;
	}

	bool FVmcSender::SendFrame(const FHumanoidFrame& Frame, double Time, std::string& OutError)
	{
		if (Address == nullptr)
		{
			OutError = "the sender has no port to send to";
			return false;
		}
		lo_bundle Bundle = lo_bundle_new(LO_TT_IMMEDIATE);
		// The root stays at the origin without rotation; the movement is carried by the bones
		// alone.
		lo_bundle_add_message(Bundle, "/VMC/Ext/Root/Pos", PoseMessage("root", FPoseVector{}, FPoseQuat{}));
		for (const FHumanoidBonePose& Bone : Frame.Bones)
		{
			lo_bundle_add_message(Bundle, "/VMC/Ext/Bone/Pos", PoseMessage(Bone.Name.c_str(), Bone.LocalPosition, Bone.LocalRotation));
		}
		lo_message Ok = lo_message_new();
		lo_message_add_int32(Ok, 1);
		lo_bundle_add_message(Bundle, "/VMC/Ext/OK", Ok);
		lo_message Clock = lo_message_new();
		lo_message_add_float(Clock, static_cast<float>(Time));
		lo_bundle_add_message(Bundle, "/VMC/Ext/T", Clock);

		const int Sent = lo_send_bundle(static_cast<lo_address>(Address), Bundle);
		// Frees the messages together with the bundle, before the result is tested, so a failed
		// send releases them too.
		lo_bundle_free_recursive(Bundle);
		if (Sent < 0)
		{
			// Nobody listening is normal for UDP and does not fail here; this is the socket itself.
			OutError = "cannot send to 127.0.0.1:" + std::to_string(Port) + " (the network refused the datagram)";
			return false;
		}
		return true;
	}
}
