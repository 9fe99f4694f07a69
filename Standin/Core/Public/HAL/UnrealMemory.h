// FMemory: the engine's allocation and raw memory helpers.

#pragma once

#include "CoreTypes.h"

#include <cstdlib>
#include <cstring>

// Wraps the C allocator and memset; blocks from either path of Malloc are released through the
// same Free.
struct FMemory
{
	static void* Malloc(SIZE_T Count, uint32 Alignment = 0)
	{
		if (Alignment > alignof(std::max_align_t))
		{
			// aligned_alloc needs a size that is a multiple of the alignment: 100 bytes at 64
			// become 128.
			const SIZE_T Rounded = (Count + Alignment - 1) / Alignment * Alignment;
			return std::aligned_alloc(Alignment, Rounded == 0 ? Alignment : Rounded);
		}
		return std::malloc(Count == 0 ? 1 : Count);
	}
	static void Free(void* Original)
	{
		std::free(Original);
	}
	static void* Memzero(void* Dest, SIZE_T Count)
	{
		return std::memset(Dest, 0, Count);
	}
	template <typename T>
	static void Memzero(T& Src)
	{
		std::memset((void*)&Src, 0, sizeof(T));
	}
};
