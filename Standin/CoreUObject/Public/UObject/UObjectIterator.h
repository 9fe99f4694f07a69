// TObjectIterator<T>: every live object of class T (classes too, with T = UClass).

#pragma once

#include "Containers/Array.h"
#include "UObject/Class.h"
#include "UObject/UObjectHash.h"

template <class T>
class TObjectIterator
{
public:
	explicit TObjectIterator(EObjectFlags AdditionalExclusionFlags = RF_ClassDefaultObject, bool bIncludeDerivedClasses = true,
		EInternalObjectFlags InInternalExclusionFlags = EInternalObjectFlags::None)
	{
		// A snapshot: objects made or destroyed while iterating do not disturb the walk.
		GetObjectsOfClass(T::StaticClass(), Objects, bIncludeDerivedClasses, AdditionalExclusionFlags, InInternalExclusionFlags);
	}

	explicit operator bool() const
	{
		return Index < Objects.Num();
	}
	bool operator!() const
	{
		return !(bool)*this;
	}
	TObjectIterator& operator++()
	{
		++Index;
		return *this;
	}
	T* operator*() const
	{
		return (T*)Objects[Index];
	}
	T* operator->() const
	{
		return (T*)Objects[Index];
	}

private:
	TArray<UObject*> Objects;
	int32 Index = 0;
};
