// Build configuration switches (defaults live in HAL/Platform.h).

#pragma once

#include "HAL/Platform.h"
