// Scoped read and write locks for FRWLock.

#pragma once

#include "HAL/CriticalSection.h"

// Holds an FRWLock for the length of a scope, shared through FReadScopeLock or exclusive through
// FWriteScopeLock. Constructors acquire and destructors release, so early returns release too; the
// lock is kept by reference and must outlive the guard.
class FReadScopeLock
{
public:
	explicit FReadScopeLock(FRWLock& InLock)
		: Lock(InLock)
	{
		Lock.ReadLock();
	}
	~FReadScopeLock()
	{
		Lock.ReadUnlock();
	}
	FReadScopeLock(const FReadScopeLock&) = delete;
	FReadScopeLock& operator=(const FReadScopeLock&) = delete;

private:
	FRWLock& Lock;
};

class FWriteScopeLock
{
public:
	explicit FWriteScopeLock(FRWLock& InLock)
		: Lock(InLock)
	{
		Lock.WriteLock();
	}
	~FWriteScopeLock()
	{
		Lock.WriteUnlock();
	}
	FWriteScopeLock(const FWriteScopeLock&) = delete;
	FWriteScopeLock& operator=(const FWriteScopeLock&) = delete;

private:
	FRWLock& Lock;
};
