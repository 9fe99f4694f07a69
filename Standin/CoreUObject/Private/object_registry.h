// The object system's state: the object array, pending allocations, registrations and records.

#pragma once

#include "UObject/Class.h"
#include "UObject/Field.h"
#include "UObject/LinkerLoad.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "standin/object_testing.h"

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct FObjectRegistryAccess
{
	static EObjectFlags& Flags(UObjectBase* Object)
	{
		return Object->ObjectFlags;
	}
	static int32& Index(UObjectBase* Object)
	{
		return Object->InternalIndex;
	}
	static UClass*& Class(UObjectBase* Object)
	{
		return Object->ClassPrivate;
	}
	static FName& Name(UObjectBase* Object)
	{
		return Object->NamePrivate;
	}
	static UObject*& Outer(UObjectBase* Object)
	{
		return Object->OuterPrivate;
	}
	// Metadata pairs keep the order their record gave them; lookups read the maps.
	static const TArray<TPair<FName, FString>>& MetaDataPairs(const UField* Field)
	{
		return Field->MetaDataPairs;
	}
	static const TArray<TPair<FName, FString>>& MetaDataPairs(const FField* Field)
	{
		return Field->MetaDataPairs;
	}
};

namespace standin::uobject
{
	struct FObjectItem
	{
		UObjectBase* Object = nullptr;
		int32 SerialNumber = 0;
		EInternalObjectFlags Flags = EInternalObjectFlags::None;
	};

	struct FPendingHeader
	{
		UClass* Class = nullptr;
		UObject* Outer = nullptr;
		FName Name;
		EObjectFlags Flags = RF_NoFlags;
		int32 Index = -1;
	};

	struct FPackageRegistration
	{
		UPackage* (*OuterRegister)() = nullptr;
		std::u16string PackageName;
	};

	struct FClassRegistration
	{
		std::u16string PackageName;
		FClassRegisterCompiledInInfo Info;
	};

	struct FStructRegistration
	{
		std::u16string PackageName;
		UScriptStruct* (*OuterRegister)() = nullptr;
	};

	struct FRegistry
	{
		std::vector<FObjectItem> Items;
		std::vector<int32> FreeSlots;
		int32 NextSerialNumber = 1;
		std::unordered_map<const void*, FPendingHeader> PendingHeaders;
		std::unordered_set<const UObjectBase*> Live;
		std::unordered_map<const UObjectBase*, FLinkerLoad*> Linkers;
		std::unordered_map<std::u16string, int32> NameCounters;

		std::vector<FPackageRegistration> PendingPackages;
		std::vector<FClassRegistration> PendingClasses;
		std::vector<FStructRegistration> PendingStructs;
		std::vector<FRegistrationCall> Calls;

		std::unordered_map<const UClass*, const UECodeGen_Private::FClassParams*> ClassRecords;
		std::unordered_map<const UPackage*, FPackageRecord> PackageRecords;

		std::vector<UObjectBase*> ClassesAwaitingClass;
		std::vector<UObjectBase*> PackagesAwaitingClass;

		bool bProcessing = false;
		bool bCollecting = false;
		bool bFixingUp = false;
	};

	FRegistry& Registry();

	/** Allocates zeroed object memory and records the header its UObjectBase constructor takes. */
	void* AllocateObjectMemory(int32 Size, int32 Alignment, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags);

	/** The package with that name, made if missing (before the package class may exist). */
	UPackage* FindOrCreatePackage(const TCHAR* PackageName);

	/** Gives the class and package objects made before their classes existed their class. */
	void FixUpIntrinsicClasses();

	/** Destroys the objects now: destruction steps, destructor, memory. Inner objects go first. */
	void DestroyObjects(std::vector<UObjectBase*> Objects);

	FObjectItem* ItemOf(const UObjectBase* Object);

	std::u16string ToLower(const FString& Text);
} // namespace standin::uobject
