// UTF-8 conversions (declared with FString).

#pragma once

#include "Containers/UnrealString.h"
