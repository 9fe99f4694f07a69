// The object array, UObjectBase and UObjectBaseUtility (flags, names, outers, the root set), and the
// processing of compiled-in registrations.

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

namespace standin::uobject
{
	// Keeps the one shared table of objects and gives each object its identity.
	// AllocateObjectMemory reserves a slot and parks the class, outer, name and flags in a pending
	// header keyed by address; the UObjectBase constructor later takes that header, and the
	// destructor gives the slot back. Garbage and root marks live in the slot rather than in the
	// object, and are reached through ItemOf. RegisterCompiledInInfo queues callbacks, which
	// ProcessNewlyLoadedUObjects runs later in a fixed order.
	FRegistry& Registry()
	{
		// Never destroyed: objects of unloaded libraries may still be torn down at exit.
		static FRegistry* Instance = new FRegistry();
		return *Instance;
	}

	// Yields null for a null pointer, an address that is not live, or a slot that belongs to
	// something else. Callers use that null as their validity test.
	FObjectItem* ItemOf(const UObjectBase* Object)
	{
		FRegistry& R = Registry();
		if (!Object || !R.Live.count(Object))
		{
			return nullptr;
		}
		// An object still being constructed has its index only in its pending header.
		auto Pending = R.PendingHeaders.find(Object);
		// Until the UObjectBase constructor has run, InternalIndex is not set.
		// StaticAllocateObject relies on the header route to set internal flags on memory that
		// holds no object yet.
		const int32 Index = Pending != R.PendingHeaders.end() ? Pending->second.Index : FObjectRegistryAccess::Index(const_cast<UObjectBase*>(Object));
		if (Index < 0 || Index >= (int32)R.Items.size() || R.Items[Index].Object != Object)
		{
			return nullptr;
		}
		return &R.Items[Index];
	}

	// Folds A to Z only and leaves other characters as they are. MakeUniqueObjectName uses the
	// result as a counter key, so "Hero" and "HERO" share one counter.
	std::u16string ToLower(const FString& Text)
	{
		std::u16string Result(*Text);
		for (char16_t& Char : Result)
		{
			if (Char >= u'A' && Char <= u'Z')
			{
				Char = Char - u'A' + u'a';
			}
		}
		return Result;
	}

	// Reserves zeroed memory and a slot but constructs nothing. The caller must run a constructor
	// at the returned address; until then the pending header makes searches skip the entry.
	void* AllocateObjectMemory(int32 Size, int32 Alignment, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
	{
		FRegistry& R = Registry();
		// A size or alignment of zero is raised to 1, so the request is not empty.
		void* Memory = FMemory::Malloc((SIZE_T)std::max(Size, 1), (uint32)std::max(Alignment, 1));
		FMemory::Memzero(Memory, (SIZE_T)std::max(Size, 1));

		int32 Index;
		if (!R.FreeSlots.empty())
		{
			// The slot freed last is reused first: after slots 3 and 7 are freed in that order,
			// the next object gets 7 and the one after it 3. Slot order is therefore not creation
			// order.
			Index = R.FreeSlots.back();
			R.FreeSlots.pop_back();
		}
		else
		{
			Index = (int32)R.Items.size();
			R.Items.emplace_back();
		}
		FObjectItem& Item = R.Items[Index];
		Item.Object = (UObjectBase*)Memory;
		// A reused slot gets a new serial number, which tells its new occupant from the previous
		// one.
		Item.SerialNumber = R.NextSerialNumber++;
		Item.Flags = EInternalObjectFlags::None;

		FPendingHeader Header;
		Header.Class = Class;
		Header.Outer = Outer;
		Header.Name = Name;
		Header.Flags = Flags;
		Header.Index = Index;
		R.PendingHeaders[Memory] = Header;
		R.Live.insert((UObjectBase*)Memory);
		return Memory;
	}

	// Builds a missing package by hand instead of through StaticConstructObject_Internal, because
	// that needs a class and the first packages are made before one exists.
	UPackage* FindOrCreatePackage(const TCHAR* PackageName)
	{
		const FName Name(PackageName);
		FRegistry& R = Registry();
		for (const FObjectItem& Item : R.Items)
		{
			UObjectBase* Object = Item.Object;
			// The pending test must come before the getters, since an object that is not yet
			// constructed has no outer or name to read.
			if (Object && !R.PendingHeaders.count(Object) && !Object->GetOuter() && Object->GetFName() == Name)
			{
				UClass* Class = Object->GetClass();
				// Packages made before the package class existed have no class yet.
				if (!Class || Class->GetFName() == FName(TEXT("Package")))
				{
					return (UPackage*)Object;
				}
			}
		}
		UClass* PackageClass = nullptr;
		// The class is looked up by name among existing objects, not through
		// UPackage::StaticClass(), so that it may be absent and stay null here.
		for (const FObjectItem& Item : R.Items)
		{
			if (Item.Object && !R.PendingHeaders.count(Item.Object) && Item.Object->GetFName() == FName(TEXT("Package")) &&
				Item.Object->GetOuter() && Item.Object->GetOuter()->GetFName() == FName(TEXT("/Script/CoreUObject")))
			{
				PackageClass = (UClass*)Item.Object;
			}
		}
		void* Memory = AllocateObjectMemory(sizeof(UPackage), alignof(UPackage), PackageClass, nullptr, Name, RF_Public | RF_Standalone | RF_MarkAsNative);
		FObjectInitializer Initializer;
		// The package's name and flags are not passed here: the UObjectBase constructor finds them
		// in the pending header for this address.
		UPackage* Package = new ((EInternal*)Memory) UPackage(Initializer);
		ItemOf(Package)->Flags |= EInternalObjectFlags::RootSet;
		if (!PackageClass)
		{
			// FixUpIntrinsicClasses fills in the class later. Until then IsValidLowLevel is false
			// for this package.
			R.PackagesAwaitingClass.push_back(Package);
		}
		return Package;
	}

	// Gives a class to the classes and packages that were created with a null one.
	void FixUpIntrinsicClasses()
	{
		FRegistry& R = Registry();
		// The flag stops a nested call from working on the same lists while the outer call is
		// still busy with them.
		if (R.bFixingUp || (R.ClassesAwaitingClass.empty() && R.PackagesAwaitingClass.empty()))
		{
			return;
		}
		R.bFixingUp = true;
		// Both classes are fetched before the loops start, so anything their creation adds to the
		// waiting lists is patched in this same pass.
		UClass* ClassClass = UClass::StaticClass();
		UClass* PackageClass = UPackage::StaticClass();
		for (UObjectBase* Object : R.ClassesAwaitingClass)
		{
			FObjectRegistryAccess::Class(Object) = ClassClass;
		}
		for (UObjectBase* Object : R.PackagesAwaitingClass)
		{
			FObjectRegistryAccess::Class(Object) = PackageClass;
		}
		R.ClassesAwaitingClass.clear();
		R.PackagesAwaitingClass.clear();
		R.bFixingUp = false;
	}

	namespace
	{
		// Counts the steps to the top: a package gives 0, an object in it 1, and a subobject of
		// that object 2.
		int32 OuterDepth(const UObjectBase* Object)
		{
			int32 Depth = 0;
			for (const UObject* Outer = Object->GetOuter(); Outer; Outer = Outer->GetOuter())
			{
				++Depth;
			}
			return Depth;
		}
	} // namespace

	// Runs three full passes: all objects begin destruction before one finishes, and all finish
	// before memory is released. An object's hooks can therefore still reach the others in the
	// set.
	void DestroyObjects(std::vector<UObjectBase*> Objects)
	{
		// Inner objects first, so that no object outlives its outer.
		std::stable_sort(Objects.begin(), Objects.end(), [](const UObjectBase* A, const UObjectBase* B) {
			// The comparison walks outer chains, so the outers must still exist while sorting.
			// Objects of equal depth keep the order they were given in.
			return OuterDepth(A) > OuterDepth(B);
		});
		for (UObjectBase* Object : Objects)
		{
			((UObject*)Object)->ConditionalBeginDestroy();
		}
		for (UObjectBase* Object : Objects)
		{
			((UObject*)Object)->ConditionalFinishDestroy();
		}
		for (UObjectBase* Object : Objects)
		{
			Registry().Linkers.erase(Object);
			// The memory came from FMemory::Malloc and was constructed in place, so destruction
			// and release are separate steps. The destructor must go first because it reads the
			// object's index to free its slot.
			Object->~UObjectBase();
			FMemory::Free(Object);
		}
	}
} // namespace standin::uobject

// UObjectBase -----------------------------------------------------------------------------------

UObjectBase::UObjectBase()
{
	FRegistry& R = Registry();
	// The object's own address is the key, which ties this constructor to the AllocateObjectMemory
	// call that reserved the memory.
	auto Found = R.PendingHeaders.find(this);
	if (Found == R.PendingHeaders.end())
	{
		STANDIN_UNSUPPORTED("constructing a UObject outside NewObject/StaticAllocateObject");
	}
	// Copied before the erase, which invalidates the iterator.
	const FPendingHeader Header = Found->second;
	// From here on searches no longer skip the object, and ItemOf uses its own index.
	R.PendingHeaders.erase(Found);
	ObjectFlags = Header.Flags;
	InternalIndex = Header.Index;
	ClassPrivate = Header.Class;
	NamePrivate = Header.Name;
	OuterPrivate = Header.Outer;
}

UObjectBase::~UObjectBase()
{
	FRegistry& R = Registry();
	// The erase reports whether the address was still live, so a slot cannot be put on the free
	// list twice for one object.
	if (R.Live.erase(this))
	{
		if (InternalIndex >= 0 && InternalIndex < (int32)R.Items.size() && R.Items[InternalIndex].Object == this)
		{
			// An empty item has a null object, which is what the scans test to pass over free
			// slots.
			R.Items[InternalIndex] = FObjectItem();
			R.FreeSlots.push_back(InternalIndex);
		}
		R.Linkers.erase(this);
	}
}

bool UObjectBase::IsValidLowLevel() const
{
	// Looked up by address first: a pointer to a destroyed object is never dereferenced.
	FObjectItem* Item = ItemOf(this);
	// A registered object still counts as invalid while its class is null.
	return Item && ClassPrivate != nullptr;
}

// UObjectBaseUtility ----------------------------------------------------------------------------

void UObjectBaseUtility::MarkAsGarbage()
{
	if (FObjectItem* Item = ItemOf(this))
	{
		// The mark is kept twice: IsGarbage reads the slot, while RF_MirroredGarbage shows the
		// same state in the object's own flags. Change both together.
		Item->Flags |= EInternalObjectFlags::Garbage;
		AtomicallySetFlags(RF_MirroredGarbage);
	}
}

bool UObjectBaseUtility::IsGarbage() const
{
	FObjectItem* Item = ItemOf(this);
	return Item && EnumHasAnyFlags(Item->Flags, EInternalObjectFlags::Garbage);
}

// The root mark is one flag and not a count: two calls are undone by a single RemoveFromRoot. For
// an unregistered object this does nothing.
void UObjectBaseUtility::AddToRoot()
{
	if (FObjectItem* Item = ItemOf(this))
	{
		Item->Flags |= EInternalObjectFlags::RootSet;
	}
}

void UObjectBaseUtility::RemoveFromRoot()
{
	if (FObjectItem* Item = ItemOf(this))
	{
		Item->Flags &= ~EInternalObjectFlags::RootSet;
	}
}

bool UObjectBaseUtility::IsRooted() const
{
	FObjectItem* Item = ItemOf(this);
	return Item && EnumHasAnyFlags(Item->Flags, EInternalObjectFlags::RootSet);
}

// The outers count too, so a subobject inside a template is reported as a template even if it
// lacks the flags itself.
bool UObjectBaseUtility::IsTemplate(EObjectFlags TemplateTypes) const
{
	for (const UObjectBaseUtility* Object = this; Object; Object = Object->GetOuter())
	{
		if (Object->HasAnyFlags(TemplateTypes))
		{
			return true;
		}
	}
	return false;
}

// Builds the path from the outermost object inwards by recursion. Leaf in Mesh in Hero in package
// /Script/Game gives "/Script/Game.Hero:Mesh.Leaf"; with Hero as StopOuter it gives "Mesh.Leaf".
// Asking for an object's path relative to itself gives "None".
FString UObjectBaseUtility::GetPathName(const UObject* StopOuter) const
{
	if (this == StopOuter)
	{
		return FString(TEXT("None"));
	}
	FString Result;
	UObject* Outer = GetOuter();
	if (Outer && Outer != StopOuter)
	{
		Result = Outer->GetPathName(StopOuter);
		// A subobject of an object that sits directly in a package is written with ':'.
		const bool bOuterIsPackage = Outer->GetClass() && Outer->GetClass()->GetFName() == FName(TEXT("Package")) && !Outer->GetOuter();
		// True when the outer sits directly below a top-level object. For Mesh the outer is Hero,
		// whose outer is the package, so ':' is used; for Leaf the outer is Mesh, two levels down,
		// so '.' is used.
		const bool bOuterOuterIsPackage = Outer->GetOuter() && !Outer->GetOuter()->GetOuter();
		Result.Append((!bOuterIsPackage && bOuterOuterIsPackage) ? TEXT(":") : TEXT("."));
	}
	Result.Append(GetName());
	return Result;
}

UPackage* UObjectBaseUtility::GetOutermost() const
{
	// The cast is unchecked: whatever object ends the outer chain is returned as a package,
	// including this object if it has no outer.
	return (UPackage*)GetOutermostObject();
}

UPackage* UObjectBaseUtility::GetPackage() const
{
	return GetOutermost();
}

UObject* UObjectBaseUtility::GetOutermostObject() const
{
	const UObjectBaseUtility* Top = this;
	while (Top->GetOuter())
	{
		Top = Top->GetOuter();
	}
	return (UObject*)Top;
}

// The search starts at the outer, so the object itself is not returned even when it has the wanted
// type.
UObject* UObjectBaseUtility::GetTypedOuter(UClass* Target) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(Target))
		{
			return Outer;
		}
	}
	return nullptr;
}

bool UObjectBaseUtility::IsIn(const UObject* SomeOuter) const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer == SomeOuter)
		{
			return true;
		}
	}
	// The loop cannot match null, so a null SomeOuter is answered here: every object counts as
	// being in it. An object is not in itself.
	return SomeOuter == nullptr;
}

FLinkerLoad* UObjectBaseUtility::GetLinker() const
{
	auto Found = Registry().Linkers.find(this);
	return Found == Registry().Linkers.end() ? nullptr : Found->second;
}

bool UObjectBaseUtility::IsA(const UClass* SomeBase) const
{
	const UClass* Class = GetClass();
	return SomeBase && Class && Class->IsChildOf(SomeBase);
}

// Compiled-in registrations ---------------------------------------------------------------------

void RegisterCompiledInInfo(UPackage* (*InOuterRegister)(), const TCHAR* InPackageName, FPackageRegistrationInfo& InInfo,
	const FPackageReloadVersionInfo& InVersionInfo)
{
	FRegistry& R = Registry();
	// The version is stored at once, although the package callback runs later.
	InInfo.ReloadVersionInfo = InVersionInfo;
	R.PendingPackages.push_back(FPackageRegistration{InOuterRegister, std::u16string(InPackageName)});
	standin::FRegistrationCall Call;
	Call.Kind = standin::ERegistrationKind::Package;
	Call.PackageName = InPackageName;
	Call.BodyHash = InVersionInfo.BodyHash;
	Call.DeclarationsHash = InVersionInfo.DeclarationsHash;
	R.Calls.push_back(Call);
}

void RegisterCompiledInInfo(UClass* (*InOuterRegister)(), UClass* (*InInnerRegister)(), const TCHAR* InPackageName, const TCHAR* InName,
	FClassRegistrationInfo& InInfo, const FClassReloadVersionInfo& InVersionInfo)
{
	// Wraps the single class as a batch of one, so queueing and call recording exist in one place.
	const FClassRegisterCompiledInInfo Info{InOuterRegister, InInnerRegister, InName, &InInfo, InVersionInfo};
	RegisterCompiledInInfo(InPackageName, &Info, 1, nullptr, 0, nullptr, 0);
}

void RegisterCompiledInInfo(UScriptStruct* (*InOuterRegister)(), const TCHAR* InPackageName, const TCHAR* InName, FStructRegistrationInfo& InInfo,
	const FStructReloadVersionInfo& InVersionInfo)
{
	const FStructRegisterCompiledInInfo Info{InOuterRegister, nullptr, InName, &InInfo, InVersionInfo};
	RegisterCompiledInInfo(InPackageName, nullptr, 0, &Info, 1, nullptr, 0);
}

void RegisterCompiledInInfo(UEnum* (*InOuterRegister)(), const TCHAR* InPackageName, const TCHAR* InName, FEnumRegistrationInfo& InInfo,
	const FEnumReloadVersionInfo& InVersionInfo)
{
	(void)InOuterRegister;
	(void)InPackageName;
	(void)InName;
	(void)InInfo;
	(void)InVersionInfo;
	STANDIN_UNSUPPORTED("reflected enums");
}

void RegisterCompiledInInfo(const TCHAR* PackageName, const FClassRegisterCompiledInInfo* ClassInfo, size_t NumClassInfo,
	const FStructRegisterCompiledInInfo* StructInfo, size_t NumStructInfo, const FEnumRegisterCompiledInInfo* EnumInfo, size_t NumEnumInfo)
{
	(void)EnumInfo;
	// Tested before the queues are touched, so a batch with enums adds nothing first.
	if (NumEnumInfo)
	{
		STANDIN_UNSUPPORTED("reflected enums");
	}
	FRegistry& R = Registry();
	standin::FRegistrationCall Call;
	Call.Kind = standin::ERegistrationKind::Types;
	Call.PackageName = PackageName;
	// ClassNames, ClassSizes and ClassHashes are parallel lists: one entry of each is added per
	// class, so the same index describes the same class.
	for (size_t Index = 0; Index < NumClassInfo; ++Index)
	{
		ClassInfo[Index].Info->ReloadVersionInfo = ClassInfo[Index].VersionInfo;
		R.PendingClasses.push_back(FClassRegistration{std::u16string(PackageName), ClassInfo[Index]});
		Call.ClassNames.Add(ClassInfo[Index].Name);
		Call.ClassSizes.Add(ClassInfo[Index].VersionInfo.Size);
		Call.ClassHashes.Add(ClassInfo[Index].VersionInfo.Hash);
	}
	for (size_t Index = 0; Index < NumStructInfo; ++Index)
	{
		StructInfo[Index].Info->ReloadVersionInfo = StructInfo[Index].VersionInfo;
		R.PendingStructs.push_back(FStructRegistration{std::u16string(PackageName), StructInfo[Index].OuterRegister});
		Call.StructNames.Add(StructInfo[Index].Name);
	}
	R.Calls.push_back(Call);
}

void ProcessNewlyLoadedUObjects(FName Package, bool bCanProcessNewlyLoadedObjects)
{
	(void)Package;
	FRegistry& R = Registry();
	// Lookups and object creation call this function too, so a registration callback can re-enter
	// it. The nested call returns at once and leaves the work to the outer loop.
	if (R.bProcessing || !bCanProcessNewlyLoadedObjects)
	{
		return;
	}
	R.bProcessing = true;
	// As the engine does after a module loads: packages, then the class objects, then their
	// records, then the structs.
	while (!R.PendingPackages.empty() || !R.PendingClasses.empty() || !R.PendingStructs.empty())
	{
		// The queue is swapped into a local before iterating, because a callback may register more
		// and change the queue. The outer loop picks up such additions.
		std::vector<FPackageRegistration> Packages;
		Packages.swap(R.PendingPackages);
		for (const FPackageRegistration& Registration : Packages)
		{
			Registration.OuterRegister();
		}
		std::vector<FClassRegistration> Classes;
		Classes.swap(R.PendingClasses);
		// The inner callback runs for the whole batch before the first outer one, so an outer
		// callback can refer to classes that come later in the batch.
		for (const FClassRegistration& Registration : Classes)
		{
			Registration.Info.InnerRegister();
		}
		for (const FClassRegistration& Registration : Classes)
		{
			Registration.Info.OuterRegister();
		}
		std::vector<FStructRegistration> Structs;
		Structs.swap(R.PendingStructs);
		for (const FStructRegistration& Registration : Structs)
		{
			Registration.OuterRegister();
		}
	}
	R.bProcessing = false;
}
