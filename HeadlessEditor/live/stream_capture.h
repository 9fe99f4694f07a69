// Recording what arrives on a port, and sending it again with the same timing, while the editor's
// frames go on.

#pragma once

#include "formats/capture_file.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace HeadlessEditor
{
	// Receives on 0.0.0.0:Port for Seconds, keeping every datagram with its arrival time. Between
	// datagrams, Tick is called once every TickSeconds (the editor's frames go on). False, with the
	// reason, when the port cannot be opened.
	bool CaptureDatagrams(uint16_t Port, double Seconds, double TickSeconds, const std::function<void()>& Tick, FCapture& OutCapture, std::string& OutProblem);

	struct FReplayResult
	{
		std::size_t Datagrams = 0;
		std::size_t Senders = 0;
		double Seconds = 0.0;
	};

	// Sends the capture's datagrams to 127.0.0.1:Port with their recorded timing divided by Speed,
	// each sender's from a socket of its own (so the receiver tells them apart as it did), calling
	// Tick once every TickSeconds meanwhile. False, with the reason, when a socket cannot be opened
	// or a datagram not sent.
	bool ReplayCapture(const FCapture& Capture, uint16_t Port, double Speed, double TickSeconds, const std::function<void()>& Tick, FReplayResult& OutResult,
		std::string& OutProblem);
}
