// Precompiled for the stand-in's modules and the headless editor: the standard library headers most of
// their files use, and Core's common set where the target links Core.

#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#if __has_include("CoreMinimal.h")
#include "CoreMinimal.h"
#endif
