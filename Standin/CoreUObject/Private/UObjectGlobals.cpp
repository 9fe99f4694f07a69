// Making objects: allocation, construction through FObjectInitializer, the transient package.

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

namespace
{
	// Creates named objects and tracks which one is under construction.
	// StaticConstructObject_Internal drains waiting registrations, checks the class and outer,
	// takes memory from StaticAllocateObject, runs the class constructor and then calls
	// PostInitProperties. Each FObjectInitializer made for an object links to the one before it,
	// forming a stack per thread whose top is this pointer; nested creation of subobjects pushes
	// and pops in step. Packages bypass that route and come from FindOrCreatePackage.
	thread_local FObjectInitializer* GCurrentInitializer = nullptr;

	// A cache that GetTransientPackage checks against the live set before using it.
	UPackage* GTransientPackage = nullptr;
} // namespace

FObjectInitializer::FObjectInitializer() = default;

FObjectInitializer::FObjectInitializer(UObject* InObj, UObject* InObjectArchetype, bool bInCopyTransientsFromClassDefaults, bool bInShouldInitializeProps)
	: Obj(InObj)
	, Previous(GCurrentInitializer)
	, bPushed(true)
{
	(void)InObjectArchetype;
	(void)bInCopyTransientsFromClassDefaults;
	(void)bInShouldInitializeProps;
	// The previous top was saved in the initializer list, before this overwrites it. The template
	// and the two copy options are ignored, so an object starts from zeroed memory and its
	// constructor's own settings.
	GCurrentInitializer = this;
}

// Initializers must end in the reverse order of their creation. If Hero's constructor creates
// Mesh, the top goes Hero, Mesh, then back to Hero.
FObjectInitializer::~FObjectInitializer()
{
	if (bPushed)
	{
		GCurrentInitializer = Previous;
	}
}

UClass* FObjectInitializer::GetClass() const
{
	return Obj ? Obj->GetClass() : nullptr;
}

FObjectInitializer& FObjectInitializer::Get()
{
	if (!GCurrentInitializer)
	{
		STANDIN_UNSUPPORTED("FObjectInitializer::Get outside an object's construction");
	}
	return *GCurrentInitializer;
}

UObject* FObjectInitializer::CreateDefaultSubobject(UObject* Outer, FName SubobjectFName, const UClass* ReturnType, const UClass* ClassToCreateByDefault,
	bool bIsRequired, bool bIsTransient) const
{
	(void)ReturnType;
	(void)bIsRequired;
	// The return type and the required mark are not consulted; a null class fails the check in
	// StaticConstructObject_Internal.
	FStaticConstructObjectParameters Params(ClassToCreateByDefault);
	Params.Outer = Outer;
	Params.Name = SubobjectFName;
	// From the outer, just the flags within RF_PropagateToSubObjects are inherited; its other
	// flags stay behind.
	Params.SetFlags = (EObjectFlags)(RF_DefaultSubObject | (bIsTransient ? RF_Transient : RF_NoFlags) | (Outer->GetFlags() & RF_PropagateToSubObjects));
	return StaticConstructObject_Internal(Params);
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	const FString Base = BaseName.IsNone() ? (Class ? Class->GetName() : FString(TEXT("Object"))) : BaseName.GetPlainNameString();
	// The counter belongs to the base name, not to the outer. After "Hero_0" is made in one outer,
	// the next request in another gives "Hero_1", even though "Hero_0" is free there.
	int32& Counter = Registry().NameCounters[ToLower(Base)];
	for (;;)
	{
		std::u16string Text(*Base);
		Text += u"_";
		const std::string Number = std::to_string(Counter++);
		Text.append(Number.begin(), Number.end());
		const FName Candidate(Text.c_str());
		// The null class means that an object of any type blocks the name within this outer.
		if (!StaticFindObjectFast(nullptr, Outer, Candidate))
		{
			return Candidate;
		}
	}
}

// The result is memory with a registry entry, not yet a usable object: the caller must run the
// class constructor on it.
UObject* StaticAllocateObject(const UClass* Class, UObject* InOuter, FName Name, EObjectFlags SetFlags, EInternalObjectFlags InternalSetFlags,
	bool bCanReuseSubobjects, bool* bOutReusedSubobject, UPackage* ExternalPackage)
{
	(void)bCanReuseSubobjects;
	(void)ExternalPackage;
	if (bOutReusedSubobject)
	{
		*bOutReusedSubobject = false;
	}
	check(Class != nullptr);
	if (Name.IsNone())
	{
		Name = MakeUniqueObjectName(InOuter, Class);
	}
	else if (StaticFindObjectFast(nullptr, InOuter, Name))
	{
		LowLevelFatalError(TEXT("An object named %s already exists in that outer; the stand-in does not replace objects"), *Name.ToString());
	}
	// The size comes from the class, so it must already have its final size. RF_NeedInitialization
	// stays set until the constructor has returned.
	void* Memory = AllocateObjectMemory(Class->GetPropertiesSize(), Class->GetMinAlignment(), const_cast<UClass*>(Class), InOuter, Name, SetFlags | RF_NeedInitialization);
	ItemOf((UObjectBase*)Memory)->Flags |= InternalSetFlags;
	return (UObject*)Memory;
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	const UClass* Class = Params.Class;
	checkf(Class != nullptr, TEXT("NewObject with no class"));
	// Comes before the checks because a waiting registration may still have to complete the class
	// they read.
	ProcessNewlyLoadedUObjects();
	// An abstract class may still have its default object, hence the exception.
	if (Class->HasAnyClassFlags(CLASS_Abstract) && !(Params.SetFlags & RF_ClassDefaultObject))
	{
		LowLevelFatalError(TEXT("Cannot create an object of the abstract class %s"), *Class->GetName());
	}
	if (!Params.Outer && !Class->IsChildOf(UPackage::StaticClass()))
	{
		LowLevelFatalError(TEXT("Cannot create an object of class %s without an outer"), *Class->GetName());
	}
	checkf(Class->ClassConstructor != nullptr, TEXT("Class %s has no constructor"), *Class->GetName());
	UObject* Object = StaticAllocateObject(Class, Params.Outer, Params.Name, Params.SetFlags, Params.InternalSetFlags);
	{
		// The block ends the initializer before PostInitProperties runs, so
		// FObjectInitializer::Get no longer returns it there.
		FObjectInitializer Initializer(Object, Params.Template, Params.bCopyTransientsFromClassDefaults);
		(*Class->ClassConstructor)(Initializer);
	}
	Object->ClearFlags(RF_NeedInitialization);
	Object->PostInitProperties();
	return Object;
}

UPackage* GetTransientPackage()
{
	if (!GTransientPackage || !Registry().Live.count(GTransientPackage))
	{
		GTransientPackage = CreatePackage(TEXT("/Engine/Transient"));
		GTransientPackage->SetFlags(RF_Transient);
		// A package made by FindOrCreatePackage is already rooted; this also covers one that
		// existed before.
		GTransientPackage->AddToRoot();
	}
	return GTransientPackage;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	return FindOrCreatePackage(PackageName);
}
