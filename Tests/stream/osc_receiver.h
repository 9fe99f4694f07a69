// A VMC marionette for tests: a UDP socket on 127.0.0.1 (a free port) whose datagrams are decoded
// by liblo's own server code, not by anything of ours.

#pragma once

#include <lo/lo.h>

#include <chrono>
#include <string>
#include <vector>

struct FOscArgument
{
	char Type = 0;
	int Int = 0;
	float Float = 0.0f;
	std::string String;
};

struct FOscMessage
{
	std::string Address;
	std::string Types;
	std::vector<FOscArgument> Arguments;
};

struct FOscDatagram
{
	// When it arrived, by the steady clock.
	std::chrono::steady_clock::time_point Arrival;
	std::size_t Size = 0;
	// How many bundles liblo found (nested ones included) and the messages in them, in order.
	int Bundles = 0;
	std::vector<FOscMessage> Messages;

	// The messages with this address.
	std::vector<const FOscMessage*> WithAddress(const std::string& Address) const;
};

class FOscReceiver
{
public:
	FOscReceiver();
	~FOscReceiver();
	FOscReceiver(const FOscReceiver&) = delete;
	FOscReceiver& operator=(const FOscReceiver&) = delete;

	// The port the socket is bound to (0 when it could not be opened).
	int GetPort() const
	{
		return Port;
	}

	// Waits at most Timeout for one datagram; false when none came (OutProblem says why).
	bool Receive(FOscDatagram& OutDatagram, std::chrono::milliseconds Timeout, std::string& OutProblem);

	// Collects datagrams until none arrives for Quiet or Limit has passed.
	std::vector<FOscDatagram> ReceiveUntilQuiet(std::chrono::milliseconds Quiet, std::chrono::milliseconds Limit);

private:
	int Socket = -1;
	int Port = 0;
	// liblo's server, on a local socket of its own; it only decodes what Socket receives.
	lo_server Decoder = nullptr;
	std::string DecoderPath;
	FOscDatagram* Current = nullptr;

	static int OnMessage(const char* Path, const char* Types, lo_arg** Argv, int Argc, lo_message Message, void* UserData);
	static int OnBundleStart(lo_timetag Time, void* UserData);
	static int OnBundleEnd(void* UserData);
};
