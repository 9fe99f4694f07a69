// TObjectPtr: an object reference that may hold an unresolved path until it is first read.

#pragma once

#include "CoreTypes.h"
#include "UObject/UObjectBase.h"

#include <type_traits>

class UObject;
class UClass;

/** Untyped object reference: a resolved object, or a path resolved (found, or loaded) on first read. */
class COREUOBJECT_API FObjectPtr
{
public:
	FObjectPtr() = default;
	FObjectPtr(TYPE_OF_NULLPTR)
	{
	}
	explicit FObjectPtr(UObject* InObject)
		: Object(InObject)
	{
	}

	/** A reference to the object at the path, not looked up until it is read. */
	static FObjectPtr MakeUnresolved(const TCHAR* ObjectPath);

	UObject* Get() const
	{
		if (UnresolvedPath)
		{
			Resolve();
		}
		return Object;
	}
	bool IsResolved() const
	{
		return UnresolvedPath == nullptr;
	}
	/** True when the reference names an object, resolved or not, without resolving it. */
	bool IsSet() const
	{
		return Object != nullptr || UnresolvedPath != nullptr;
	}

private:
	void Resolve() const;

	mutable UObject* Object = nullptr;
	// Interned; lives for the process.
	mutable const TCHAR* UnresolvedPath = nullptr;
};

template <typename T>
class TObjectPtr
{
	template <typename U>
	friend class TObjectPtr;

public:
	using ElementType = T;

	TObjectPtr() = default;
	TObjectPtr(TYPE_OF_NULLPTR)
	{
	}
	TObjectPtr(T* InObject)
		: Handle((UObject*)(const void*)InObject)
	{
		static_assert(!std::is_void_v<T>);
	}
	template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
	TObjectPtr(const TObjectPtr<U>& Other)
		: Handle(Other.Handle)
	{
	}
	explicit TObjectPtr(const FObjectPtr& InHandle)
		: Handle(InHandle)
	{
	}

	TObjectPtr& operator=(TYPE_OF_NULLPTR)
	{
		Handle = FObjectPtr();
		return *this;
	}
	TObjectPtr& operator=(T* InObject)
	{
		Handle = FObjectPtr((UObject*)(const void*)InObject);
		return *this;
	}

	T* Get() const
	{
		return (T*)(void*)Handle.Get();
	}
	operator T*() const
	{
		return Get();
	}
	T* operator->() const
	{
		return Get();
	}
	T& operator*() const
	{
		return *Get();
	}
	explicit operator bool() const
	{
		return Handle.IsSet();
	}
	bool IsResolved() const
	{
		return Handle.IsResolved();
	}
	const FObjectPtr& GetHandle() const
	{
		return Handle;
	}

	bool operator==(const TObjectPtr& Other) const
	{
		return Get() == Other.Get();
	}
	bool operator==(const T* Other) const
	{
		return Get() == Other;
	}
	bool operator==(TYPE_OF_NULLPTR) const
	{
		return !Handle.IsSet();
	}

private:
	FObjectPtr Handle;
};

template <typename T>
uint32 GetTypeHash(const TObjectPtr<T>& Ptr)
{
	return (uint32)(UPTRINT)Ptr.Get() >> 4;
}
