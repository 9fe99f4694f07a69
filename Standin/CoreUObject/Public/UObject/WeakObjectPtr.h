// FWeakObjectPtr: a reference that does not keep its object alive and reads null once the object
// is destroyed (or, by default, once it is marked as garbage).

#pragma once

#include "CoreTypes.h"
#include "UObject/UObjectBase.h"

class UObject;

struct COREUOBJECT_API FWeakObjectPtr
{
	FWeakObjectPtr() = default;
	FWeakObjectPtr(TYPE_OF_NULLPTR)
	{
	}
	FWeakObjectPtr(const UObject* Object)
	{
		(*this) = Object;
	}

	void operator=(const UObject* Object);
	void Reset()
	{
		ObjectIndex = -1;
		ObjectSerialNumber = 0;
	}

	/** The object, or null once it is gone (or garbage, unless bEvenIfPendingKill). */
	UObject* Get(bool bEvenIfPendingKill) const;
	UObject* Get() const
	{
		return Get(false);
	}
	UObject* GetEvenIfUnreachable() const
	{
		return Get(true);
	}
	bool IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest = false) const;
	bool IsValid() const
	{
		return IsValid(false);
	}
	/** True when it once referenced an object that is now gone (or garbage, if bIncludingIfPendingKill). */
	bool IsStale(bool bIncludingIfPendingKill = true, bool bThreadsafeTest = false) const;
	bool IsExplicitlyNull() const
	{
		return ObjectIndex == -1;
	}

	bool operator==(const FWeakObjectPtr& Other) const
	{
		return ObjectIndex == Other.ObjectIndex && ObjectSerialNumber == Other.ObjectSerialNumber;
	}
	bool operator!=(const FWeakObjectPtr& Other) const
	{
		return !(*this == Other);
	}
	uint32 GetTypeHashValue() const
	{
		return (uint32)ObjectIndex ^ (uint32)ObjectSerialNumber;
	}

private:
	int32 ObjectIndex = -1;
	int32 ObjectSerialNumber = 0;
};

inline uint32 GetTypeHash(const FWeakObjectPtr& Ptr)
{
	return Ptr.GetTypeHashValue();
}

#include "UObject/WeakObjectPtrTemplates.h"
