// Convenience layer over UObjectBase: flags, names, paths, garbage marking, rooting.

#pragma once

#include "Containers/UnrealString.h"
#include "UObject/UObjectBase.h"

class FLinkerLoad;

class COREUOBJECT_API UObjectBaseUtility : public UObjectBase
{
protected:
	UObjectBaseUtility() = default;

public:
	void SetFlags(EObjectFlags NewFlags)
	{
		AtomicallySetFlags(NewFlags);
	}
	void ClearFlags(EObjectFlags FlagsToClear)
	{
		AtomicallyClearFlags(FlagsToClear);
	}
	bool HasAnyFlags(EObjectFlags FlagsToCheck) const
	{
		return (GetFlags() & FlagsToCheck) != 0;
	}
	bool HasAllFlags(EObjectFlags FlagsToCheck) const
	{
		return (GetFlags() & FlagsToCheck) == FlagsToCheck;
	}

	/** Marks the object as garbage: IsValid fails from now on, and garbage collection reclaims it unless it is rooted. */
	void MarkAsGarbage();
	bool IsGarbage() const;

	void AddToRoot();
	void RemoveFromRoot();
	bool IsRooted() const;

	bool IsTemplate(EObjectFlags TemplateTypes = (EObjectFlags)(RF_ArchetypeObject | RF_ClassDefaultObject)) const;

	FString GetName() const
	{
		return GetFName().ToString();
	}
	void GetName(FString& ResultString) const
	{
		ResultString = GetName();
	}
	FString GetPathName(const UObject* StopOuter = nullptr) const;

	UPackage* GetOutermost() const;
	UPackage* GetPackage() const;
	UObject* GetOutermostObject() const;

	template <typename T>
	T* GetTypedOuter() const
	{
		return (T*)GetTypedOuter(T::StaticClass());
	}
	UObject* GetTypedOuter(UClass* Target) const;
	bool IsIn(const UObject* SomeOuter) const;

	/** The linker that loads this object, or null when it has none. */
	FLinkerLoad* GetLinker() const;

	bool IsA(const UClass* SomeBase) const;
	template <class T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}
};
