// Numeric limits under the engine's names.

#pragma once

#include "CoreTypes.h"

#include <limits>
