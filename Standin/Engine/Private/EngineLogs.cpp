/*
 * Defines the LogAnimation category, which bone reference lookups write to.
 */
#include "EngineLogs.h"

DEFINE_LOG_CATEGORY(LogAnimation);
