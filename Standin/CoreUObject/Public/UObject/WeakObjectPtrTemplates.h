// TWeakObjectPtr<T>: a typed weak object reference (Core's delegates hold their UObjects with it).

#pragma once

#include "UObject/WeakObjectPtr.h"

#include <type_traits>

// Wraps one untyped FWeakObjectPtr in a typed interface: writes convert a T pointer to a UObject
// pointer, and reads cast the stored object back to T. WeakPtr is the only state, so validity,
// comparison and hashing are forwarded to it. The target may go away between two calls, so callers
// should fetch the pointer once, test it and use that result.
class UObject;

template <class T = UObject>
struct TWeakObjectPtr;

template <class T>
struct TWeakObjectPtr
{
	// Each instantiation is a separate class, so converting and comparing across types needs this
	// access to the other's WeakPtr.
	template <class U>
	friend struct TWeakObjectPtr;

public:
	using ElementType = T;

	TWeakObjectPtr() = default;
	TWeakObjectPtr(TYPE_OF_NULLPTR)
	{
	}
	// Takes part in overload resolution only if U* converts implicitly to T*: a derived object
	// fits a base reference, not the reverse.
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(U* Object)
		: WeakPtr((const UObject*)(const T*)Object)
	{
	}
	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr(const TWeakObjectPtr<U>& Other)
		: WeakPtr(Other.WeakPtr)
	{
	}

	template <class U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TWeakObjectPtr& operator=(U* Object)
	{
		WeakPtr = (const UObject*)(const T*)Object;
		return *this;
	}
	TWeakObjectPtr& operator=(TYPE_OF_NULLPTR)
	{
		WeakPtr.Reset();
		return *this;
	}

	void Reset()
	{
		WeakPtr.Reset();
	}

	/** The object, or null once it is destroyed or marked as garbage. */
	T* Get(bool bEvenIfPendingKill) const
	{
		return (T*)WeakPtr.Get(bEvenIfPendingKill);
	}
	T* Get() const
	{
		return (T*)WeakPtr.Get();
	}
	T* GetEvenIfUnreachable() const
	{
		return (T*)WeakPtr.GetEvenIfUnreachable();
	}
	T& operator*() const
	{
		// Dereferences without a test, so the reference must be valid here.
		return *Get();
	}
	T* operator->() const
	{
		return Get();
	}
	bool IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest = false) const
	{
		return WeakPtr.IsValid(bEvenIfPendingKill, bThreadsafeTest);
	}
	bool IsValid() const
	{
		return WeakPtr.IsValid();
	}
	bool IsStale(bool bIncludingIfPendingKill = true, bool bThreadsafeTest = false) const
	{
		return WeakPtr.IsStale(bIncludingIfPendingKill, bThreadsafeTest);
	}
	bool IsExplicitlyNull() const
	{
		return WeakPtr.IsExplicitlyNull();
	}
	explicit operator bool() const
	{
		return WeakPtr.IsValid();
	}

	// Compares stored index and serial number, so stale references to two different objects stay
	// unequal though both read null.
	template <class U>
	bool operator==(const TWeakObjectPtr<U>& Other) const
	{
		return WeakPtr == Other.WeakPtr;
	}
	template <class U>
	bool operator!=(const TWeakObjectPtr<U>& Other) const
	{
		return WeakPtr != Other.WeakPtr;
	}
	// Compares what Get returns, so a stale reference equals a null T pointer.
	bool operator==(const T* Other) const
	{
		return Get() == Other;
	}
	// Also true for a stale reference; IsExplicitlyNull tells a cleared one apart.
	bool operator==(TYPE_OF_NULLPTR) const
	{
		return !IsValid();
	}

	friend uint32 GetTypeHash(const TWeakObjectPtr& Ptr)
	{
		return GetTypeHash(Ptr.WeakPtr);
	}

private:
	FWeakObjectPtr WeakPtr;
};
