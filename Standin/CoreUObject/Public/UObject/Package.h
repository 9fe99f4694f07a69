// UPackage: the outermost object; "/Script/<Module>" holds a module's classes and structs.

#pragma once

#include "UObject/Object.h"

// Adds a flag word to UObject: SetPackageFlags can only turn bits on, and HasAllPackageFlags tests
// them.
class COREUOBJECT_API UPackage : public UObject
{
	DECLARE_CLASS(UPackage, UObject, CLASS_Intrinsic, CASTCLASS_UPackage, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	static void StaticRegisterNativesUPackage()
	{
	}
	DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(UPackage)
	static UObject* __VTableCtorCaller(FVTableHelper&)
	{
		return nullptr;
	}

	UPackage(const FObjectInitializer& ObjectInitializer);
	UPackage(FVTableHelper& Helper);
	virtual ~UPackage();

	void SetPackageFlags(uint32 NewFlags)
	{
		PackageFlagsPrivate |= NewFlags;
	}
	bool HasAllPackageFlags(uint32 FlagsToCheck) const
	{
		// With flags 0b101, a check for 0b001 passes and one for 0b011 fails; a check for 0 is
		// true.
		return (PackageFlagsPrivate & FlagsToCheck) == FlagsToCheck;
	}

private:
	uint32 PackageFlagsPrivate = 0;
	bool bDirty = false;
};
