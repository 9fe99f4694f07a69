/*
 * Feeds a stream from a file descriptor and runs a periodic callback on the same thread while a
 * read waits. A read that finds the buffer empty enters underflow, which alternates between OnIdle
 * when a tick is due and a poll that lasts until the next one. It returns once bytes arrive or
 * input ends.
 */
#include "ticking_input.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <poll.h>
#include <unistd.h>

namespace HeadlessEditor
{
	FTickingInputBuffer::FTickingInputBuffer(int InDescriptor, double InPeriodSeconds, std::function<void()> InOnIdle)
		: Descriptor(InDescriptor)
		, Period(std::chrono::microseconds(std::max<long long>(1000, std::llround(InPeriodSeconds * 1e6))))
		, OnIdle(std::move(InOnIdle))
		, Buffer(4096)
		, NextTick(std::chrono::steady_clock::now() + Period)
	{
		// The empty get area makes the first read go to underflow.
		setg(Buffer.data(), Buffer.data(), Buffer.data());
	}

	FTickingInputBuffer::int_type FTickingInputBuffer::underflow()
	{
		if (gptr() < egptr())
		{
			return traits_type::to_int_type(*gptr());
		}
		while (true)
		{
			const auto Now = std::chrono::steady_clock::now();
			if (Now >= NextTick)
			{
				// A frame is due, input or not; a late one is not made up for.
				NextTick = std::max(NextTick + Period, Now);
				if (OnIdle)
				{
					OnIdle();
				}
				continue;
			}
			// The cast drops the fraction, so one is added: with 0.4 ms left, poll waits 1 ms and
			// not 0, which would spin.
			const auto Left = std::chrono::duration_cast<std::chrono::milliseconds>(NextTick - Now).count() + 1;
			pollfd Poll = {Descriptor, POLLIN, 0};
			const int Ready = ::poll(&Poll, 1, static_cast<int>(Left));
			if (Ready < 0 && errno != EINTR)
			{
				return traits_type::eof();
			}
			if (Ready <= 0)
			{
				continue;
			}
			const ssize_t Count = ::read(Descriptor, Buffer.data(), Buffer.size());
			if (Count < 0 && errno == EINTR)
			{
				continue;
			}
			if (Count <= 0)
			{
				return traits_type::eof();
			}
			setg(Buffer.data(), Buffer.data(), Buffer.data() + Count);
			return traits_type::to_int_type(*gptr());
		}
	}
}
