// Standard input for a session that keeps the editor's frames going while it waits: the editor runs
// its loop (and Live Link ticks) whether or not the person at the prompt types anything.

#pragma once

#include <chrono>
#include <functional>
#include <streambuf>
#include <vector>

namespace HeadlessEditor
{
	// A stream buffer over a file descriptor that, while the session waits for input, calls OnIdle
	// once every PeriodSeconds (a frame of the editor).
	class FTickingInputBuffer : public std::streambuf
	{
	public:
		FTickingInputBuffer(int InDescriptor, double InPeriodSeconds, std::function<void()> InOnIdle);

	protected:
		virtual int_type underflow() override;

	private:
		int Descriptor;
		std::chrono::steady_clock::duration Period;
		std::function<void()> OnIdle;
		std::vector<char> Buffer;
		std::chrono::steady_clock::time_point NextTick;
	};
}
