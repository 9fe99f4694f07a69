/*
 * Receives OSC datagrams on a loopback UDP socket and has liblo decode them into plain structs a
 * test can inspect. Receive reads the raw bytes, points Current at the caller's datagram and hands
 * the bytes to liblo, whose callbacks fill that datagram before the dispatch returns. Current is
 * shared by these steps, so a receiver handles one Receive at a time.
 */
#include "osc_receiver.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>

// Matches the whole address exactly. The pointers refer into Messages, so they last only while
// this datagram lives and its Messages are not changed.
std::vector<const FOscMessage*> FOscDatagram::WithAddress(const std::string& Address) const
{
	std::vector<const FOscMessage*> Found;
	for (const FOscMessage& Message : Messages)
	{
		if (Message.Address == Address)
		{
			Found.push_back(&Message);
		}
	}
	return Found;
}

FOscReceiver::FOscReceiver()
{
	Socket = socket(AF_INET, SOCK_DGRAM, 0);
	if (Socket < 0)
	{
		return;
	}
	sockaddr_in Address{};
	Address.sin_family = AF_INET;
	Address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
	// Port 0 lets the system pick a free port; getsockname then writes the chosen one back into
	// Address, where Port is read from.
	Address.sin_port = 0;
	socklen_t Length = sizeof(Address);
	if (bind(Socket, reinterpret_cast<sockaddr*>(&Address), sizeof(Address)) != 0 || getsockname(Socket, reinterpret_cast<sockaddr*>(&Address), &Length) != 0)
	{
		close(Socket);
		Socket = -1;
		return;
	}
	// Room for a burst of frames while a test is not reading.
	const int Buffer = 1 << 20;
	setsockopt(Socket, SOL_SOCKET, SO_RCVBUF, &Buffer, sizeof(Buffer));
	Port = ntohs(Address.sin_port);

	// liblo's UDP servers bind every interface; a local socket keeps the decoder off the network.
	static std::atomic<int> Counter{0};
	// The process id separates test processes and the counter separates receivers within one: the
	// first in process 812 gets kelvimo-osc-812-0.sock.
	DecoderPath = (std::filesystem::temp_directory_path() / ("kelvimo-osc-" + std::to_string(getpid()) + "-" + std::to_string(Counter++) + ".sock")).string();
	std::filesystem::remove(DecoderPath);
	Decoder = lo_server_new_with_proto(DecoderPath.c_str(), LO_UNIX, nullptr);
	if (Decoder == nullptr)
	{
		close(Socket);
		// With Socket at -1, Receive returns early and never dispatches to a null Decoder.
		Socket = -1;
		Port = 0;
		return;
	}
	// A null path and null type string match every message.
	lo_server_add_method(Decoder, nullptr, nullptr, &FOscReceiver::OnMessage, this);
	lo_server_add_bundle_handlers(Decoder, &FOscReceiver::OnBundleStart, &FOscReceiver::OnBundleEnd, this);
}

FOscReceiver::~FOscReceiver()
{
	if (Decoder != nullptr)
	{
		lo_server_free(Decoder);
	}
	if (!DecoderPath.empty())
	{
		// The error_code overload reports failure without throwing, which a destructor must not
		// do.
		std::error_code Error;
		std::filesystem::remove(DecoderPath, Error);
	}
	if (Socket >= 0)
	{
		close(Socket);
	}
}

bool FOscReceiver::Receive(FOscDatagram& OutDatagram, std::chrono::milliseconds Timeout, std::string& OutProblem)
{
	if (Socket < 0)
	{
		OutProblem = "the receiver has no socket";
		return false;
	}
	pollfd Poll{Socket, POLLIN, 0};
	const int Ready = poll(&Poll, 1, static_cast<int>(Timeout.count()));
	if (Ready <= 0)
	{
		OutProblem = "no datagram arrived on 127.0.0.1:" + std::to_string(Port) + " within " + std::to_string(Timeout.count()) + " ms";
		return false;
	}
	// Larger than the biggest UDP payload over IPv4 (65507 bytes), so recv does not cut a datagram
	// short.
	std::vector<char> Bytes(65536);
	const ssize_t Size = recv(Socket, Bytes.data(), Bytes.size(), 0);
	if (Size <= 0)
	{
		OutProblem = std::string("recv failed: ") + std::strerror(errno);
		return false;
	}
	// Clears what a reused object held, since the callbacks append. Failures before this point
	// leave OutDatagram untouched.
	OutDatagram = FOscDatagram{};
	OutDatagram.Arrival = std::chrono::steady_clock::now();
	OutDatagram.Size = static_cast<std::size_t>(Size);
	Current = &OutDatagram;
	const int Dispatched = lo_server_dispatch_data(Decoder, Bytes.data(), static_cast<std::size_t>(Size));
	// The datagram belongs to the caller, so the pointer must not outlive the dispatch.
	Current = nullptr;
	if (Dispatched <= 0)
	{
		OutProblem = "liblo could not decode the datagram of " + std::to_string(Size) + " bytes";
		return false;
	}
	return true;
}

std::vector<FOscDatagram> FOscReceiver::ReceiveUntilQuiet(std::chrono::milliseconds Quiet, std::chrono::milliseconds Limit)
{
	std::vector<FOscDatagram> Datagrams;
	const auto End = std::chrono::steady_clock::now() + Limit;
	// Limit is checked only between datagrams: with Quiet 50 ms and Limit 200 ms, a wait begun at
	// 199 ms can last until about 249 ms.
	while (std::chrono::steady_clock::now() < End)
	{
		FOscDatagram Datagram;
		std::string Problem;
		if (!Receive(Datagram, Quiet, Problem))
		{
			break;
		}
		Datagrams.push_back(std::move(Datagram));
	}
	return Datagrams;
}

int FOscReceiver::OnMessage(const char* Path, const char* Types, lo_arg** Argv, int Argc, lo_message /*Message*/, void* UserData)
{
	FOscReceiver& Self = *static_cast<FOscReceiver*>(UserData);
	if (Self.Current == nullptr)
	{
		return 0;
	}
	FOscMessage Message;
	Message.Address = Path;
	Message.Types = Types;
	for (int Index = 0; Index < Argc; ++Index)
	{
		FOscArgument Argument;
		// Types holds one character per argument: for "sf", index 0 is the string and index 1 the
		// float.
		Argument.Type = Types[Index];
		// liblo's argument pointers are only 4-byte aligned, too little for its 8-byte union: copy
		// the bytes out instead of reading through the union.
		const void* Bytes = Argv[Index];
		switch (Argument.Type)
		{
		case LO_INT32:
			std::memcpy(&Argument.Int, Bytes, sizeof(Argument.Int));
			break;
		case LO_FLOAT:
			std::memcpy(&Argument.Float, Bytes, sizeof(Argument.Float));
			break;
		case LO_STRING:
			Argument.String = static_cast<const char*>(Bytes);
			break;
		// Other types keep just their Type, so Arguments still lines up with Types.
		default:
			break;
		}
		Message.Arguments.push_back(std::move(Argument));
	}
	Self.Current->Messages.push_back(std::move(Message));
	return 0;
}

int FOscReceiver::OnBundleStart(lo_timetag /*Time*/, void* UserData)
{
	FOscReceiver& Self = *static_cast<FOscReceiver*>(UserData);
	if (Self.Current != nullptr)
	{
		// Runs once per bundle, so one bundle nested in another gives 2.
		++Self.Current->Bundles;
	}
	return 0;
}

int FOscReceiver::OnBundleEnd(void* /*UserData*/)
{
	return 0;
}
