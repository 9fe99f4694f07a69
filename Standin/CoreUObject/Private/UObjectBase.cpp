// The object array, object allocation and construction, names and paths, weak references
// and the processing of compiled-in registrations.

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
	FRegistry& Registry()
	{
		// Never destroyed: objects of unloaded libraries may still be torn down at exit.
		static FRegistry* Instance = new FRegistry();
		return *Instance;
	}

	FObjectItem* ItemOf(const UObjectBase* Object)
	{
		FRegistry& R = Registry();
		if (!Object || !R.Live.count(Object))
		{
			return nullptr;
		}
		// An object still being constructed has its index only in its pending header.
		auto Pending = R.PendingHeaders.find(Object);
		const int32 Index = Pending != R.PendingHeaders.end() ? Pending->second.Index : FObjectRegistryAccess::Index(const_cast<UObjectBase*>(Object));
		if (Index < 0 || Index >= (int32)R.Items.size() || R.Items[Index].Object != Object)
		{
			return nullptr;
		}
		return &R.Items[Index];
	}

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

	void* AllocateObjectMemory(int32 Size, int32 Alignment, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
	{
		FRegistry& R = Registry();
		void* Memory = FMemory::Malloc((SIZE_T)std::max(Size, 1), (uint32)std::max(Alignment, 1));
		FMemory::Memzero(Memory, (SIZE_T)std::max(Size, 1));

		int32 Index;
		if (!R.FreeSlots.empty())
		{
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

	UPackage* FindOrCreatePackage(const TCHAR* PackageName)
	{
		const FName Name(PackageName);
		FRegistry& R = Registry();
		for (const FObjectItem& Item : R.Items)
		{
			UObjectBase* Object = Item.Object;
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
		UPackage* Package = new ((EInternal*)Memory) UPackage(Initializer);
		ItemOf(Package)->Flags |= EInternalObjectFlags::RootSet;
		if (!PackageClass)
		{
			R.PackagesAwaitingClass.push_back(Package);
		}
		return Package;
	}

	void FixUpIntrinsicClasses()
	{
		FRegistry& R = Registry();
		if (R.bFixingUp || (R.ClassesAwaitingClass.empty() && R.PackagesAwaitingClass.empty()))
		{
			return;
		}
		R.bFixingUp = true;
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

	void DestroyObjects(std::vector<UObjectBase*> Objects)
	{
		// Inner objects first, so that no object outlives its outer.
		std::stable_sort(Objects.begin(), Objects.end(), [](const UObjectBase* A, const UObjectBase* B) { return OuterDepth(A) > OuterDepth(B); });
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
			Object->~UObjectBase();
			FMemory::Free(Object);
		}
	}
} // namespace standin::uobject

// UObjectBase -----------------------------------------------------------------------------------

UObjectBase::UObjectBase()
{
	FRegistry& R = Registry();
	auto Found = R.PendingHeaders.find(this);
	if (Found == R.PendingHeaders.end())
	{
		STANDIN_UNSUPPORTED("constructing a UObject outside NewObject/StaticAllocateObject");
	}
	const FPendingHeader Header = Found->second;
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
	if (R.Live.erase(this))
	{
		if (InternalIndex >= 0 && InternalIndex < (int32)R.Items.size() && R.Items[InternalIndex].Object == this)
		{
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
	return Item && ClassPrivate != nullptr;
}

bool UObjectBase::IsValidLowLevelFast(bool bRecursive) const
{
	(void)bRecursive;
	return IsValidLowLevel();
}

// UObjectBaseUtility ----------------------------------------------------------------------------

void UObjectBaseUtility::MarkAsGarbage()
{
	if (FObjectItem* Item = ItemOf(this))
	{
		Item->Flags |= EInternalObjectFlags::Garbage;
		AtomicallySetFlags(RF_MirroredGarbage);
	}
}

void UObjectBaseUtility::ClearGarbage()
{
	if (FObjectItem* Item = ItemOf(this))
	{
		Item->Flags &= ~EInternalObjectFlags::Garbage;
		AtomicallyClearFlags(RF_MirroredGarbage);
	}
}

bool UObjectBaseUtility::IsGarbage() const
{
	FObjectItem* Item = ItemOf(this);
	return Item && EnumHasAnyFlags(Item->Flags, EInternalObjectFlags::Garbage);
}

bool UObjectBaseUtility::IsUnreachable() const
{
	FObjectItem* Item = ItemOf(this);
	return Item && EnumHasAnyFlags(Item->Flags, EInternalObjectFlags::Unreachable);
}

bool UObjectBaseUtility::HasAnyInternalFlags(EInternalObjectFlags FlagsToCheck) const
{
	FObjectItem* Item = ItemOf(this);
	return Item && EnumHasAnyFlags(Item->Flags, FlagsToCheck);
}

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
		const bool bOuterOuterIsPackage = Outer->GetOuter() && !Outer->GetOuter()->GetOuter();
		Result.Append((!bOuterIsPackage && bOuterOuterIsPackage) ? TEXT(":") : TEXT("."));
	}
	Result.Append(GetName());
	return Result;
}

FString UObjectBaseUtility::GetFullName(const UObject* StopOuter) const
{
	FString Result = GetClass() ? GetClass()->GetName() : FString(TEXT("None"));
	Result.Append(TEXT(" "));
	Result.Append(GetPathName(StopOuter));
	return Result;
}

UPackage* UObjectBaseUtility::GetOutermost() const
{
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
	return SomeOuter == nullptr;
}

FLinkerLoad* UObjectBaseUtility::GetLinker() const
{
	auto Found = Registry().Linkers.find(this);
	return Found == Registry().Linkers.end() ? nullptr : Found->second;
}

int32 UObjectBaseUtility::GetLinkerIndex() const
{
	return GetLinker() ? 0 : INDEX_NONE;
}

bool UObjectBaseUtility::IsA(const UClass* SomeBase) const
{
	const UClass* Class = GetClass();
	return SomeBase && Class && Class->IsChildOf(SomeBase);
}

// UObject ---------------------------------------------------------------------------------------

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
	SetFlags(RF_FinishDestroyed);
	FinishDestroy();
	return true;
}

void UObject::ConditionalPostLoad()
{
	if (HasAnyFlags(RF_NeedPostLoad))
	{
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

UObject* UObject::GetDefaultObject_Internal() const
{
	return GetClass() ? GetClass()->GetDefaultObject() : nullptr;
}

bool IsValid(const UObject* Test)
{
	return Test && !Test->IsGarbage();
}

bool IsValidChecked(const UObject* Test)
{
	return !Test->IsGarbage();
}

// Creation --------------------------------------------------------------------------------------

namespace
{
	thread_local FObjectInitializer* GCurrentInitializer = nullptr;

	UPackage* GTransientPackage = nullptr;
} // namespace

FObjectInitializer::FObjectInitializer() = default;

FObjectInitializer::FObjectInitializer(UObject* InObj, UObject* InObjectArchetype, bool bInCopyTransientsFromClassDefaults, bool bInShouldInitializeProps)
	: Obj(InObj)
	, ObjectArchetype(InObjectArchetype)
	, Previous(GCurrentInitializer)
	, bPushed(true)
{
	(void)bInCopyTransientsFromClassDefaults;
	(void)bInShouldInitializeProps;
	GCurrentInitializer = this;
}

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
	FStaticConstructObjectParameters Params(ClassToCreateByDefault);
	Params.Outer = Outer;
	Params.Name = SubobjectFName;
	Params.SetFlags = (EObjectFlags)(RF_DefaultSubObject | (bIsTransient ? RF_Transient : RF_NoFlags) | (Outer->GetFlags() & RF_PropagateToSubObjects));
	return StaticConstructObject_Internal(Params);
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
	const FString Base = BaseName.IsNone() ? (Class ? Class->GetName() : FString(TEXT("Object"))) : BaseName.GetPlainNameString();
	int32& Counter = Registry().NameCounters[ToLower(Base)];
	for (;;)
	{
		std::u16string Text(*Base);
		Text += u"_";
		const std::string Number = std::to_string(Counter++);
		Text.append(Number.begin(), Number.end());
		const FName Candidate(Text.c_str());
		if (!StaticFindObjectFast(nullptr, Outer, Candidate))
		{
			return Candidate;
		}
	}
}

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
	void* Memory = AllocateObjectMemory(Class->GetPropertiesSize(), Class->GetMinAlignment(), const_cast<UClass*>(Class), InOuter, Name, SetFlags | RF_NeedInitialization);
	ItemOf((UObjectBase*)Memory)->Flags |= InternalSetFlags;
	return (UObject*)Memory;
}

UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params)
{
	const UClass* Class = Params.Class;
	checkf(Class != nullptr, TEXT("NewObject with no class"));
	ProcessNewlyLoadedUObjects();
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
		GTransientPackage->AddToRoot();
	}
	return GTransientPackage;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
	return FindOrCreatePackage(PackageName);
}

// Finding ---------------------------------------------------------------------------------------

UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass, EObjectFlags ExclusiveFlags,
	EInternalObjectFlags ExclusiveInternalFlags)
{
	FRegistry& R = Registry();
	for (const FObjectItem& Item : R.Items)
	{
		UObjectBase* Object = Item.Object;
		if (!Object || R.PendingHeaders.count(Object) || Object->GetOuter() != InOuter || !(Object->GetFName() == InName))
		{
			continue;
		}
		if ((Object->GetFlags() & ExclusiveFlags) || EnumHasAnyFlags(Item.Flags, ExclusiveInternalFlags))
		{
			continue;
		}
		UObject* Found = (UObject*)Object;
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
		Path = Path.substr(Space + 1);
	}
	// Quoted class references: Class'/Path.Object'.
	const size_t Quote = Path.find(u'\'');
	if (Quote != std::u16string::npos && Path.back() == u'\'')
	{
		Path = Path.substr(Quote + 1, Path.size() - Quote - 2);
	}
	UObject* Outer = InOuter;
	size_t Start = 0;
	for (;;)
	{
		const size_t Separator = Path.find_first_of(u".:", Start);
		const std::u16string Part = Path.substr(Start, Separator == std::u16string::npos ? std::u16string::npos : Separator - Start);
		const FName PartName(Part.c_str());
		if (Separator == std::u16string::npos)
		{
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
	if (std::u16string(Name).find_first_of(u"./:") != std::u16string::npos)
	{
		return StaticFindObject(Class, nullptr, Name);
	}
	const FName ObjectName(Name);
	FRegistry& R = Registry();
	for (const FObjectItem& Item : R.Items)
	{
		UObjectBase* Object = Item.Object;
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
	return StaticFindObject(Class, InOuter, Name);
}

UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename, uint32 LoadFlags, void* Sandbox)
{
	UClass* Class = (UClass*)StaticLoadObject(UClass::StaticClass(), InOuter, Name, Filename, LoadFlags, Sandbox);
	return Class && (!BaseClass || Class->IsChildOf(BaseClass)) ? Class : nullptr;
}

// Class and object lookups ----------------------------------------------------------------------

void GetObjectsOfClass(const UClass* ClassToLookFor, TArray<UObject*>& Results, bool bIncludeDerivedClasses, EObjectFlags ExcludeFlags,
	EInternalObjectFlags ExclusionInternalFlags)
{
	ForEachObjectOfClass(ClassToLookFor, [&Results](UObject* Object) { Results.Add(Object); }, bIncludeDerivedClasses, ExcludeFlags, ExclusionInternalFlags);
}

void ForEachObjectOfClass(const UClass* ClassToLookFor, const std::function<void(UObject*)>& Operation, bool bIncludeDerivedClasses,
	EObjectFlags ExcludeFlags, EInternalObjectFlags ExclusionInternalFlags)
{
	ProcessNewlyLoadedUObjects();
	FRegistry& R = Registry();
	std::vector<UObject*> Found;
	for (const FObjectItem& Item : R.Items)
	{
		UObjectBase* Object = Item.Object;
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
	GetObjectsOfClass(UClass::StaticClass(), Classes, true, RF_NoFlags);
	for (UObject* Object : Classes)
	{
		UClass* Class = (UClass*)Object;
		if (Class == ClassToLookFor)
		{
			continue;
		}
		if (bRecursive ? Class->IsChildOf(ClassToLookFor) : Class->GetSuperClass() == ClassToLookFor)
		{
			Results.Add(Class);
		}
	}
}

void GetObjectsWithOuter(const UObject* Outer, TArray<UObject*>& Results, bool bIncludeNestedObjects, EObjectFlags ExclusionFlags,
	EInternalObjectFlags ExclusionInternalFlags)
{
	FRegistry& R = Registry();
	for (const FObjectItem& Item : R.Items)
	{
		UObjectBase* Object = Item.Object;
		if (!Object || R.PendingHeaders.count(Object) || (Object->GetFlags() & ExclusionFlags) || EnumHasAnyFlags(Item.Flags, ExclusionInternalFlags))
		{
			continue;
		}
		const UObject* Candidate = (UObject*)Object;
		if (bIncludeNestedObjects ? (Candidate != Outer && Candidate->IsIn(Outer)) : Candidate->GetOuter() == Outer)
		{
			Results.Add((UObject*)Object);
		}
	}
}

// Weak references -------------------------------------------------------------------------------

void FWeakObjectPtr::operator=(const UObject* Object)
{
	FObjectItem* Item = ItemOf(Object);
	if (!Item)
	{
		Reset();
		return;
	}
	ObjectIndex = FObjectRegistryAccess::Index(const_cast<UObject*>(Object));
	ObjectSerialNumber = Item->SerialNumber;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	FRegistry& R = Registry();
	if (ObjectIndex < 0 || ObjectIndex >= (int32)R.Items.size())
	{
		return nullptr;
	}
	const FObjectItem& Item = R.Items[ObjectIndex];
	if (!Item.Object || Item.SerialNumber != ObjectSerialNumber || R.PendingHeaders.count(Item.Object))
	{
		return nullptr;
	}
	// An object a collection found unreachable is gone even to a caller that accepts garbage.
	const EInternalObjectFlags Gone = bEvenIfPendingKill ? EInternalObjectFlags::Unreachable : EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable;
	if (EnumHasAnyFlags(Item.Flags, Gone))
	{
		return nullptr;
	}
	return (UObject*)Item.Object;
}

bool FWeakObjectPtr::IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest) const
{
	(void)bThreadsafeTest;
	return Get(bEvenIfPendingKill) != nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill, bool bThreadsafeTest) const
{
	(void)bThreadsafeTest;
	if (ObjectIndex < 0)
	{
		return false;
	}
	return Get(!bIncludingIfPendingKill) == nullptr;
}

// Unresolved object references ------------------------------------------------------------------

FObjectPtr FObjectPtr::MakeUnresolved(const TCHAR* ObjectPath)
{
	// Interned so that the handle stays two plain pointers.
	static std::unordered_set<std::u16string>* Paths = new std::unordered_set<std::u16string>();
	FObjectPtr Result;
	if (ObjectPath && *ObjectPath)
	{
		Result.UnresolvedPath = Paths->insert(std::u16string(ObjectPath)).first->c_str();
	}
	return Result;
}

void FObjectPtr::Resolve() const
{
	const TCHAR* Path = UnresolvedPath;
	UnresolvedPath = nullptr;
	Object = StaticLoadObject(nullptr, nullptr, Path);
}

// Linkers ---------------------------------------------------------------------------------------

FLinkerLoad::~FLinkerLoad()
{
	FRegistry& R = Registry();
	for (auto It = R.Linkers.begin(); It != R.Linkers.end();)
	{
		It = It->second == this ? R.Linkers.erase(It) : std::next(It);
	}
}

void FLinkerLoad::Preload(UObject* Object)
{
	if (!Object || !Object->HasAnyFlags(RF_NeedLoad))
	{
		return;
	}
	LoadObjectData(Object);
	Object->ClearFlags(RF_NeedLoad);
	Object->SetFlags(RF_NeedPostLoad | RF_WasLoaded | RF_LoadCompleted);
	if (Object->IsA(UClass::StaticClass()))
	{
		UClass* Class = (UClass*)Object;
		if (Class->ClassDefaultObject)
		{
			Preload(Class->ClassDefaultObject);
		}
	}
}

void FLinkerLoad::LoadObjectData(UObject* Object)
{
	(void)Object;
}

void CastLogError(const TCHAR* FromType, const TCHAR* ToType)
{
	LowLevelFatalError(TEXT("Cast of %s to %s failed"), FromType, ToType);
}

void CastCheckedFailed(const UObject* Src, UClass* Target)
{
	CastLogError(Src ? *Src->GetClass()->GetName() : TEXT("nullptr"), *Target->GetName());
}
