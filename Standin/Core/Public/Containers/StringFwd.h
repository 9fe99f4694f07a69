// Forward declarations of the string types.

#pragma once

#include "Containers/ContainersFwd.h"
