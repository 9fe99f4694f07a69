// Sends humanoid poses as a VMC performer does: one OSC bundle a frame, one datagram a bundle, to
// a port on this machine. Built on liblo, not on the plug-in's decoder, so each checks the other.

#pragma once

#include <string>

namespace HeadlessEditor
{
	struct FHumanoidFrame;

	class FVmcSender
	{
	public:
		FVmcSender() = default;
		~FVmcSender();
		FVmcSender(const FVmcSender&) = delete;
		FVmcSender& operator=(const FVmcSender&) = delete;

		// Points the sender at 127.0.0.1:Port (1 to 65535). Only the loopback address is ever used.
		bool Open(int Port, std::string& OutError);

		// One frame as one bundle: /VMC/Ext/Root/Pos ("root" at the origin, no rotation), a
		// /VMC/Ext/Bone/Pos for every bone of the frame, /VMC/Ext/OK 1 and /VMC/Ext/T Time.
		bool SendFrame(const FHumanoidFrame& Frame, double Time, std::string& OutError);

		int GetPort() const
		{
			return Port;
		}

	private:
		// liblo's lo_address, kept opaque so users of the sender need not include liblo.
		void* Address = nullptr;
		int Port = 0;
	};
}
