// The base of every object: its flags, class, name and outer, plus the registration records that
// generated code hands to the object system while a module loads.

#pragma once

#include "CoreTypes.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;
class UScriptStruct;
class UEnum;

class COREUOBJECT_API UObjectBase
{
	friend class UObjectBaseUtility;

protected:
	// Objects are only made by StaticAllocateObject: the constructor picks up the class, name,
	// outer and flags that the allocation recorded for this memory.
	UObjectBase();

public:
	virtual ~UObjectBase();

	/** Checks the pointer and the object's internal state; not a garbage check. */
	bool IsValidLowLevel() const;

	UClass* GetClass() const
	{
		return ClassPrivate;
	}
	UObject* GetOuter() const
	{
		return OuterPrivate;
	}
	FName GetFName() const
	{
		return NamePrivate;
	}
	EObjectFlags GetFlags() const
	{
		return ObjectFlags;
	}
	void AtomicallySetFlags(EObjectFlags FlagsToAdd)
	{
		ObjectFlags |= FlagsToAdd;
	}
	void AtomicallyClearFlags(EObjectFlags FlagsToClear)
	{
		ObjectFlags &= ~FlagsToClear;
	}

protected:
private:
	friend struct FObjectRegistryAccess;

	EObjectFlags ObjectFlags;
	int32 InternalIndex;
	UClass* ClassPrivate;
	FName NamePrivate;
	UObject* OuterPrivate;
};

// Registration records, filled by generated code.

struct FPackageReloadVersionInfo
{
	uint32 BodyHash = 0;
	uint32 DeclarationsHash = 0;
};

struct FClassReloadVersionInfo
{
	SIZE_T Size = 0;
	uint32 Hash = 0;
};

struct FStructReloadVersionInfo
{
	SIZE_T Size = 0;
	uint32 Hash = 0;
};

struct FEnumReloadVersionInfo
{
	uint32 Hash = 0;
};

#if WITH_RELOAD
#define CONSTRUCT_RELOAD_VERSION_INFO(VersionInfo, ...) \
	VersionInfo                                         \
	{                                                   \
		__VA_ARGS__                                     \
	}
#else
#define CONSTRUCT_RELOAD_VERSION_INFO(VersionInfo, ...) VersionInfo()
#endif

/** The slots of one registered type: the inner singleton (the bare object), the outer one (fully constructed). */
template <typename T, typename V>
struct TRegistrationInfo
{
	using TType = T;
	using TVersion = V;

	TType* InnerSingleton = nullptr;
	TType* OuterSingleton = nullptr;
	TVersion ReloadVersionInfo;
};

using FClassRegistrationInfo = TRegistrationInfo<UClass, FClassReloadVersionInfo>;
using FEnumRegistrationInfo = TRegistrationInfo<UEnum, FEnumReloadVersionInfo>;
using FStructRegistrationInfo = TRegistrationInfo<UScriptStruct, FStructReloadVersionInfo>;
using FPackageRegistrationInfo = TRegistrationInfo<UPackage, FPackageReloadVersionInfo>;

struct FClassRegisterCompiledInInfo
{
	class UClass* (*OuterRegister)();
	class UClass* (*InnerRegister)();
	const TCHAR* Name;
	FClassRegistrationInfo* Info;
	FClassReloadVersionInfo VersionInfo;
};

struct FStructRegisterCompiledInInfo
{
	class UScriptStruct* (*OuterRegister)();
	void* (*CreateCppStructOps)();
	const TCHAR* Name;
	FStructRegistrationInfo* Info;
	FStructReloadVersionInfo VersionInfo;
};

struct FEnumRegisterCompiledInInfo
{
	class UEnum* (*OuterRegister)();
	const TCHAR* Name;
	FEnumRegistrationInfo* Info;
	FEnumReloadVersionInfo VersionInfo;
};

/** Registers a package; InInfo must be static. */
COREUOBJECT_API void RegisterCompiledInInfo(class UPackage* (*InOuterRegister)(), const TCHAR* InPackageName, FPackageRegistrationInfo& InInfo, const FPackageReloadVersionInfo& InVersionInfo);
/** Registers a class; InInfo must be static. */
COREUOBJECT_API void RegisterCompiledInInfo(class UClass* (*InOuterRegister)(), class UClass* (*InInnerRegister)(), const TCHAR* InPackageName, const TCHAR* InName, FClassRegistrationInfo& InInfo, const FClassReloadVersionInfo& InVersionInfo);
/** Registers a struct; InInfo must be static. */
COREUOBJECT_API void RegisterCompiledInInfo(class UScriptStruct* (*InOuterRegister)(), const TCHAR* InPackageName, const TCHAR* InName, FStructRegistrationInfo& InInfo, const FStructReloadVersionInfo& InVersionInfo);
/** Registers an enum; InInfo must be static. */
COREUOBJECT_API void RegisterCompiledInInfo(class UEnum* (*InOuterRegister)(), const TCHAR* InPackageName, const TCHAR* InName, FEnumRegistrationInfo& InInfo, const FEnumReloadVersionInfo& InVersionInfo);
/** Registers the types of one header. */
COREUOBJECT_API void RegisterCompiledInInfo(const TCHAR* PackageName, const FClassRegisterCompiledInInfo* ClassInfo, size_t NumClassInfo, const FStructRegisterCompiledInInfo* StructInfo, size_t NumStructInfo, const FEnumRegisterCompiledInInfo* EnumInfo, size_t NumEnumInfo);

/** A static object whose construction registers the given records. */
struct FRegisterCompiledInInfo
{
	template <typename... Args>
	FRegisterCompiledInInfo(Args&&... InArgs)
	{
		RegisterCompiledInInfo(static_cast<Args&&>(InArgs)...);
	}
};

/** Processes the registrations made so far: builds their packages, classes and structs. */
COREUOBJECT_API void ProcessNewlyLoadedUObjects(FName Package = NAME_None, bool bCanProcessNewlyLoadedObjects = true);
