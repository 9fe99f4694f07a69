// Finding objects by name and path, and listing them by class and outer.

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

// Finds objects by scanning the registry's slots in order, passing over free slots and objects
// still under construction. StaticFindObject splits a path into parts and resolves each with
// StaticFindObjectFast, using one result as the outer of the next. The load functions end in the
// same lookup. ForEachObjectOfClass does the listing, and GetObjectsOfClass and GetDerivedClasses
// are built on it.
UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass, EObjectFlags ExclusiveFlags,
	EInternalObjectFlags ExclusiveInternalFlags)
{
	FRegistry& R = Registry();
	for (const FObjectItem& Item : R.Items)
	{
		UObjectBase* Object = Item.Object;
		// A null InOuter is not a wildcard: it matches just objects that have no outer. The
		// pending test stands before the getters because those read members the constructor has
		// yet to set.
		if (!Object || R.PendingHeaders.count(Object) || Object->GetOuter() != InOuter || !(Object->GetFName() == InName))
		{
			continue;
		}
		if ((Object->GetFlags() & ExclusiveFlags) || EnumHasAnyFlags(Item.Flags, ExclusiveInternalFlags))
		{
			continue;
		}
		UObject* Found = (UObject*)Object;
		// A null class accepts any type. Otherwise ExactClass decides whether derived classes
		// match too.
		if (Class && !(ExactClass ? Found->GetClass() == Class : Found->IsA(Class)))
		{
			continue;
		}
		return Found;
	}
	return nullptr;
}

UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName)
{
	return PackageName != nullptr ? static_cast<UPackage*>(StaticFindObject(UPackage::StaticClass(), InOuter, PackageName, true)) : nullptr;
}

UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass)
{
	// Drains waiting registrations first, so that types registered but not yet created can be
	// found.
	ProcessNewlyLoadedUObjects();
	if (!Name || !*Name)
	{
		return nullptr;
	}
	std::u16string Path(Name);
	// A full name ("Class /Path.Object") carries its class first; only the path matters here.
	const size_t Space = Path.find(u' ');
	if (Space != std::u16string::npos)
	{
		// "Class /Script/Game.Hero" becomes "/Script/Game.Hero".
		Path = Path.substr(Space + 1);
	}
	// Quoted class references: Class'/Path.Object'.
	const size_t Quote = Path.find(u'\'');
	if (Quote != std::u16string::npos && Path.back() == u'\'')
	{
		// In Class'/Script/Game.Hero' the quote is at 5 and the length is 24, so 17 characters are
		// taken from position 6, which is the path without either quote.
		Path = Path.substr(Quote + 1, Path.size() - Quote - 2);
	}
	UObject* Outer = InOuter;
	size_t Start = 0;
	for (;;)
	{
		// '.' and ':' separate alike, while '/' stays inside a part. "/Script/Game.Hero:Mesh"
		// gives "/Script/Game", "Hero" and "Mesh".
		const size_t Separator = Path.find_first_of(u".:", Start);
		const std::u16string Part = Path.substr(Start, Separator == std::u16string::npos ? std::u16string::npos : Separator - Start);
		const FName PartName(Part.c_str());
		if (Separator == std::u16string::npos)
		{
			// The class filter applies to the last part alone; the outers on the way may be of any
			// type.
			return StaticFindObjectFast(Class, Outer, PartName, ExactClass);
		}
		Outer = StaticFindObjectFast(nullptr, Outer, PartName);
		if (!Outer)
		{
			return nullptr;
		}
		Start = Separator + 1;
	}
}

UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name)
{
	ProcessNewlyLoadedUObjects();
	if (!Name)
	{
		return nullptr;
	}
	// A name with path characters is resolved from the top level instead of being compared with
	// bare object names.
	if (std::u16string(Name).find_first_of(u"./:") != std::u16string::npos)
	{
		return StaticFindObject(Class, nullptr, Name);
	}
	const FName ObjectName(Name);
	FRegistry& R = Registry();
	for (const FObjectItem& Item : R.Items)
	{
		UObjectBase* Object = Item.Object;
		// The outer is not compared, so with several objects of this name the one in the lowest
		// slot wins, which need not be the oldest.
		if (Object && !R.PendingHeaders.count(Object) && Object->GetFName() == ObjectName && (!Class || ((UObject*)Object)->IsA(Class)))
		{
			return (UObject*)Object;
		}
	}
	return nullptr;
}

UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags, void* Sandbox,
	bool bAllowObjectReconciliation, const void* InstancingContext)
{
	(void)Filename;
	(void)LoadFlags;
	(void)Sandbox;
	(void)bAllowObjectReconciliation;
	(void)InstancingContext;
	// Nothing is read from disk: an object that is not already registered gives null, whatever the
	// file name and load flags say.
	return StaticFindObject(Class, InOuter, Name);
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags, void* Sandbox)
{
	UClass* Class = (UClass*)StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags, Sandbox);
	// A class that exists but does not derive from BaseClass is reported as null, just like a
	// missing one. A null BaseClass accepts any class.
	return Class && (!BaseClass || Class->IsChildOf(BaseClass)) ? Class : nullptr;
}

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags,
	EInternalObjectFlags ExclusionInternalFlags)
{
	ForEachObjectOfClass(
		ClassToLookFor, [&Results](UObject* Object) {
			// Matches are appended; what Results already held is kept.
			Results.Add(Object);
		},
		bIncludeDerivedClasses, ExcludeFlags, ExclusionInternalFlags);
}

void ForEachObjectOfClass(const UClass* ClassToLookFor, const std::function<void(UObject*)>& Operation, bool bIncludeDerivedClasses,
	EObjectFlags ExcludeFlags, EInternalObjectFlags ExclusionInternalFlags)
{
	ProcessNewlyLoadedUObjects();
	FRegistry& R = Registry();
	// Matches are gathered before the first callback, so an Operation that creates objects cannot
	// disturb the scan. Objects it creates are not visited.
	std::vector<UObject*> Found;
	for (const FObjectItem& Item : R.Items)
	{
		UObjectBase* Object = Item.Object;
		// Objects still waiting for their class are skipped, because the test below calls a method
		// on it.
		if (!Object || R.PendingHeaders.count(Object) || !Object->GetClass())
		{
			continue;
		}
		if ((Object->GetFlags() & ExcludeFlags) || EnumHasAnyFlags(Item.Flags, ExclusionInternalFlags))
		{
			continue;
		}
		const UClass* Class = Object->GetClass();
		if (bIncludeDerivedClasses ? Class->IsChildOf(ClassToLookFor) : Class == ClassToLookFor)
		{
			Found.push_back((UObject*)Object);
		}
	}
	for (UObject* Object : Found)
	{
		Operation(Object);
	}
}

void GetDerivedClasses(const UClass* ClassToLookFor, TArray<UClass*>& Results, bool bRecursive)
{
	TArray<UObject*> Classes;
	// RF_NoFlags means that no class is left out because of its object flags.
	GetObjectsOfClass(UClass::StaticClass(), Classes, true, RF_NoFlags);
	for (UObject* Object : Classes)
	{
		UClass* Class = (UClass*)Object;
		// Skipped because a class counts as a child of itself.
		if (Class == ClassToLookFor)
		{
			continue;
		}
		// With Leaf deriving from Mid and Mid from Base, asking for Base gives Mid and Leaf when
		// recursive, and Mid alone otherwise.
		if (bRecursive ? Class->IsChildOf(ClassToLookFor) : Class->GetSuperClass() == ClassToLookFor)
		{
			Results.Add(Class);
		}
	}
}
