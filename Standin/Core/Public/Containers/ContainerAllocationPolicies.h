// Allocator tags. The stand-in's containers manage their own storage; the tags only keep the types
// spelled the engine's way.

#pragma once

#include "CoreTypes.h"

class FDefaultAllocator
{
};
class FDefaultSetAllocator
{
};
