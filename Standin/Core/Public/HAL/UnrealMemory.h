// FMemory: the engine's allocation and raw memory helpers.

#pragma once

#include "CoreTypes.h"

#include <cstdlib>
#include <cstring>

struct FMemory
{
	static void* Malloc(SIZE_T Count, uint32 Alignment = 0)
	{
		if (Alignment > alignof(std::max_align_t))
		{
			const SIZE_T Rounded = (Count + Alignment - 1) / Alignment * Alignment;
			return std::aligned_alloc(Alignment, Rounded == 0 ? Alignment : Rounded);
		}
		return std::malloc(Count == 0 ? 1 : Count);
	}
	static void* MallocZeroed(SIZE_T Count, uint32 Alignment = 0)
	{
		void* Result = Malloc(Count, Alignment);
		std::memset(Result, 0, Count);
		return Result;
	}
	static void* Realloc(void* Original, SIZE_T Count, uint32 Alignment = 0)
	{
		(void)Alignment;
		return std::realloc(Original, Count == 0 ? 1 : Count);
	}
	static void Free(void* Original)
	{
		std::free(Original);
	}
	static void* Memcpy(void* Dest, const void* Src, SIZE_T Count)
	{
		return Count ? std::memcpy(Dest, Src, Count) : Dest;
	}
	static void* Memmove(void* Dest, const void* Src, SIZE_T Count)
	{
		return Count ? std::memmove(Dest, Src, Count) : Dest;
	}
	static void* Memset(void* Dest, uint8 Char, SIZE_T Count)
	{
		return std::memset(Dest, Char, Count);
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
	template <typename T>
	static void Memcpy(T& Dest, const T& Src)
	{
		std::memcpy((void*)&Dest, (const void*)&Src, sizeof(T));
	}
	static int32 Memcmp(const void* Buf1, const void* Buf2, SIZE_T Count)
	{
		return Count ? std::memcmp(Buf1, Buf2, Count) : 0;
	}
};
