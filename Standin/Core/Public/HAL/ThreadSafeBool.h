// FThreadSafeBool and FThreadSafeCounter.

#pragma once

#include "CoreTypes.h"

#include <atomic>

class FThreadSafeBool
{
public:
	FThreadSafeBool(bool bValue = false)
		: Value(bValue)
	{
	}
	operator bool() const
	{
		return Value.load();
	}
	bool operator=(bool bNewValue)
	{
		Value.store(bNewValue);
		return bNewValue;
	}
	bool AtomicSet(bool bNewValue)
	{
		return Value.exchange(bNewValue);
	}

private:
	std::atomic<bool> Value;
};

class FThreadSafeCounter
{
public:
	FThreadSafeCounter(int32 InValue = 0)
		: Counter(InValue)
	{
	}
	int32 Increment()
	{
		return ++Counter;
	}
	int32 Decrement()
	{
		return --Counter;
	}
	int32 Add(int32 Amount)
	{
		return Counter.fetch_add(Amount);
	}
	int32 Subtract(int32 Amount)
	{
		return Counter.fetch_sub(Amount);
	}
	int32 Set(int32 Value)
	{
		return Counter.exchange(Value);
	}
	int32 Reset()
	{
		return Counter.exchange(0);
	}
	int32 GetValue() const
	{
		return Counter.load();
	}

private:
	std::atomic<int32> Counter;
};
