// FCriticalSection (recursive, as the engine's) and FRWLock.

#pragma once

#include "CoreTypes.h"

#include <mutex>
#include <shared_mutex>

// The owning thread may lock again, but each Lock needs its own Unlock on that same thread before
// another thread can enter.
class FCriticalSection
{
public:
	FCriticalSection() = default;
	FCriticalSection(const FCriticalSection&) = delete;
	FCriticalSection& operator=(const FCriticalSection&) = delete;

	void Lock()
	{
		Mutex.lock();
	}
	void Unlock()
	{
		Mutex.unlock();
	}

private:
	std::recursive_mutex Mutex;
};

// Admits many readers or one writer. Unlike FCriticalSection it is not recursive: a thread must
// release its read lock before it takes the write lock.
class FRWLock
{
public:
	FRWLock() = default;
	FRWLock(const FRWLock&) = delete;
	FRWLock& operator=(const FRWLock&) = delete;

	void ReadLock()
	{
		Mutex.lock_shared();
	}
	void WriteLock()
	{
		Mutex.lock();
	}
	void ReadUnlock()
	{
		Mutex.unlock_shared();
	}
	void WriteUnlock()
	{
		Mutex.unlock();
	}

private:
	std::shared_mutex Mutex;
};
