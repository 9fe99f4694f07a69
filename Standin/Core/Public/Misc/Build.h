// Build configuration switches (defaults live in HAL/Platform.h).

#pragma once

#include "HAL/Platform.h"

// Automation tests are built into editor and development builds, as the engine builds them.
#ifndef WITH_DEV_AUTOMATION_TESTS
#define WITH_DEV_AUTOMATION_TESTS (!UE_BUILD_SHIPPING)
#endif
