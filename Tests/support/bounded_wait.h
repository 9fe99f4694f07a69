// A bounded wait for something another thread or process does: polls until it is so.

#pragma once

#include <chrono>
#include <thread>

namespace kelvimo_tests
{
	// A wait that succeeds ends as soon as its condition holds, so the bound costs a passing test
	// nothing: it only decides how long a failing one takes, and is long enough that a loaded machine
	// or a sanitizer build, several times slower, never reaches it.
	inline constexpr std::chrono::milliseconds WaitBound{30000};

	// Polls until Condition holds; false when it still does not after Bound.
	template <typename FCondition>
	bool WaitUntil(FCondition&& Condition, std::chrono::milliseconds Bound = WaitBound)
	{
		const auto Deadline = std::chrono::steady_clock::now() + Bound;
		while (!Condition())
		{
			if (std::chrono::steady_clock::now() > Deadline)
			{
				return false;
			}
			std::this_thread::sleep_for(std::chrono::milliseconds(1));
		}
		return true;
	}
}
