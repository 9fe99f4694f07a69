// Type traits under the engine's names, backed by the standard library.

#pragma once

#include "CoreTypes.h"

#include <type_traits>
