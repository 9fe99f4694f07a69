// Copyright kelvimo. All Rights Reserved.

// Counts every block the process allocates, whoever asks: new and delete, the engine's FMemory, the
// containers, all end in malloc and its kin, which this replaces for the program that includes it
// (glibc's own functions do the work). Include it in one file of a benchmark program only.

#pragma once

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>

extern "C"
{
	void* __libc_malloc(std::size_t Size);
	void* __libc_calloc(std::size_t Count, std::size_t Size);
	void* __libc_realloc(void* Block, std::size_t Size);
	void* __libc_memalign(std::size_t Alignment, std::size_t Size);
	void __libc_free(void* Block);
}

namespace kelvimo_bench
{
	inline std::atomic<uint64_t> allocation_count{0};

	/** Blocks allocated so far (a realloc that moves or grows counts as one). */
	inline uint64_t allocations()
	{
		return allocation_count.load(std::memory_order_relaxed);
	}
} // namespace kelvimo_bench

extern "C"
{
	void* malloc(std::size_t Size)
	{
		kelvimo_bench::allocation_count.fetch_add(1, std::memory_order_relaxed);
		return __libc_malloc(Size);
	}

	void* calloc(std::size_t Count, std::size_t Size)
	{
		kelvimo_bench::allocation_count.fetch_add(1, std::memory_order_relaxed);
		return __libc_calloc(Count, Size);
	}

	void* realloc(void* Block, std::size_t Size)
	{
		kelvimo_bench::allocation_count.fetch_add(1, std::memory_order_relaxed);
		return __libc_realloc(Block, Size);
	}

	void* memalign(std::size_t Alignment, std::size_t Size)
	{
		kelvimo_bench::allocation_count.fetch_add(1, std::memory_order_relaxed);
		return __libc_memalign(Alignment, Size);
	}

	void* aligned_alloc(std::size_t Alignment, std::size_t Size)
	{
		return memalign(Alignment, Size);
	}

	int posix_memalign(void** Block, std::size_t Alignment, std::size_t Size)
	{
		void* const Allocated = memalign(Alignment, Size);
		if (Allocated == nullptr)
		{
			return ENOMEM;
		}
		*Block = Allocated;
		return 0;
	}

	void free(void* Block)
	{
		__libc_free(Block);
	}
}
