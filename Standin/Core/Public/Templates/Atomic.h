// TAtomic over std::atomic.

#pragma once

#include <atomic>
