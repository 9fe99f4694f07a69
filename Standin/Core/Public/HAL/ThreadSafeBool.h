// FThreadSafeBool and FThreadSafeCounter.

#pragma once

#include "CoreTypes.h"

#include <atomic>
