// UObject's own members: construction, the default virtuals, its name and path.

#include "UObject/Object.h"

#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/LinkerLoad.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"
#include "object_registry.h"
#include "standin/module_events.h"
#include "standin/unsupported.h"

#include <algorithm>
#include <cstring>

using namespace standin::uobject;

// Gives UObject its default behaviour: the lifecycle hooks are empty, and the Conditional
// functions guard BeginDestroy, FinishDestroy and PostLoad with flags kept on the object. The two
// destroy stages have separate flags and do not check each other.
UObject::UObject() = default;

UObject::UObject(const FObjectInitializer& ObjectInitializer)
{
	(void)ObjectInitializer;
}

UObject::UObject(FVTableHelper& Helper)
{
	(void)Helper;
}

UObject::~UObject() = default;

UObject* UObject::__VTableCtorCaller(FVTableHelper& Helper)
{
	UObject* Memory = StaticAllocateObject(StaticClass(), (UObject*)GetTransientPackage(), NAME_None, RF_NeedLoad | RF_ClassDefaultObject | RF_TagGarbageTemp);
	return Memory ? new ((EInternal*)Memory) UObject(Helper) : nullptr;
}

void UObject::PostInitProperties()
{
}

void UObject::PostLoad()
{
}

void UObject::BeginDestroy()
{
}

bool UObject::IsReadyForFinishDestroy()
{
	return true;
}

void UObject::FinishDestroy()
{
}

bool UObject::IsAsset() const
{
	// The outer must itself have no outer. With object A in package P, A passes; a subobject of A
	// fails because A has an outer, and P fails because it has none.
	return !HasAnyFlags(RF_Transient | RF_ClassDefaultObject) && GetOuter() && !GetOuter()->GetOuter();
}

bool UObject::Modify(bool bAlwaysMarkDirty)
{
	(void)bAlwaysMarkDirty;
	return false;
}

bool UObject::ConditionalBeginDestroy()
{
	if (HasAnyFlags(RF_BeginDestroyed))
	{
		return false;
	}
	// Set before the hook, so a nested call from an override returns false.
	SetFlags(RF_BeginDestroyed);
	BeginDestroy();
	return true;
}

bool UObject::ConditionalFinishDestroy()
{
	if (HasAnyFlags(RF_FinishDestroyed))
	{
		return false;
	}
	// Neither RF_BeginDestroyed nor IsReadyForFinishDestroy is consulted; the order is up to the
	// caller.
	SetFlags(RF_FinishDestroyed);
	FinishDestroy();
	return true;
}

void UObject::ConditionalPostLoad()
{
	if (HasAnyFlags(RF_NeedPostLoad))
	{
		// Cleared first, so an override that calls back here does not run PostLoad twice.
		ClearFlags(RF_NeedPostLoad);
		PostLoad();
	}
}

void UObject::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	(void)InThis;
	(void)Collector;
}

void UObject::DeclareCustomVersions(FArchive& Ar, const UClass* SpecificSubclass)
{
	(void)Ar;
	(void)SpecificSubclass;
}

void UObject::AppendToClassSchema(FAppendToClassSchemaContext& Context)
{
	(void)Context;
}

void UObject::DeclareConstructClasses(TArray<FTopLevelAssetPath>& OutConstructClasses, const UClass* SpecificSubclass)
{
	(void)OutConstructClasses;
	(void)SpecificSubclass;
}

bool IsValid(const UObject* Test)
{
	// Null is handled, but any other pointer must still refer to an existing object, since its
	// flags are read.
	return Test && !Test->IsGarbage();
}
