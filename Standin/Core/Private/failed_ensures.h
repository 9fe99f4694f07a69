// Where a failed ensure is counted, for standin/log_testing.h (FDebug::EnsureFailed reports each).

#pragma once

namespace standin
{
	void count_failed_ensure();
} // namespace standin
