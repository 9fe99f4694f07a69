// TUniquePtr and MakeUnique over std::unique_ptr.

#pragma once

#include "CoreTypes.h"

#include <memory>
#include <utility>

// Puts engine-style method names on std::unique_ptr, which still does the owning, moving and
// deleting.
template <typename T>
struct TDefaultDelete : std::default_delete<T>
{
	using std::default_delete<T>::default_delete;
};

template <typename T, typename Deleter = TDefaultDelete<T>>
class TUniquePtr : public std::unique_ptr<T, Deleter>
{
	using Super = std::unique_ptr<T, Deleter>;

public:
	using Super::Super;
	TUniquePtr() = default;
	TUniquePtr(TUniquePtr&&) = default;
	TUniquePtr& operator=(TUniquePtr&&) = default;
	// Takes over a pointer of another type, such as derived to base. The cast exposes the standard
	// base, whose converting constructor does the transfer and leaves Other empty.
	template <typename U, typename E>
	TUniquePtr(TUniquePtr<U, E>&& Other)
		: Super(std::move(static_cast<std::unique_ptr<U, E>&>(Other)))
	{
	}
	TUniquePtr& operator=(decltype(nullptr))
	{
		Super::reset();
		return *this;
	}

	bool IsValid() const
	{
		return this->get() != nullptr;
	}
	T* Get() const
	{
		return this->get();
	}
	// Gives up ownership without deleting, so the caller must delete the object.
	T* Release()
	{
		return this->release();
	}
	// Deletes the object held before, so InPtr must not be the pointer already owned.
	void Reset(T* InPtr = nullptr)
	{
		this->reset(InPtr);
	}
};

template <typename T, typename... ArgTypes>
TUniquePtr<T> MakeUnique(ArgTypes&&... Args)
{
	return TUniquePtr<T>(new T(std::forward<ArgTypes>(Args)...));
}
