// Log categories of the Engine module that the stand-in writes to.

#pragma once

#include "Logging/LogMacros.h"

ENGINE_API DECLARE_LOG_CATEGORY_EXTERN(LogAnimation, Warning, All);
