// TAtomic over std::atomic.

#pragma once

#include <atomic>

template <typename T>
class TAtomic : public std::atomic<T>
{
public:
	using std::atomic<T>::atomic;
	using std::atomic<T>::operator=;
	T Load() const
	{
		return this->load();
	}
	void Store(T Value)
	{
		this->store(Value);
	}
	T Exchange(T Value)
	{
		return this->exchange(Value);
	}
};
