// Allocator tags. The stand-in's containers manage their own storage; the tags only keep the types
// spelled the engine's way.

#pragma once

#include "CoreTypes.h"

class FDefaultAllocator
{
};
template <int IndexSize>
class TSizedDefaultAllocator
{
};
template <uint32 NumInlineElements, typename SecondaryAllocator = FDefaultAllocator>
class TInlineAllocator
{
};
template <uint32 NumInlineElements>
class TFixedAllocator
{
};
class FDefaultSetAllocator
{
};
template <uint32 NumInlineElements>
class TInlineSetAllocator
{
};
