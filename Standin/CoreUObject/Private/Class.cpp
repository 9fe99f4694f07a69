// The reflection classes (UField and its metadata, UStruct, UScriptStruct, UFunction, UClass and
// its functions), the object system's own intrinsic classes, and the class objects a StaticClass call builds.

#include "UObject/Class.h"

#include "UObject/MetaData.h"

#include "Misc/AssertionMacros.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "object_registry.h"

using namespace standin::uobject;

// The object system's own classes ---------------------------------------------------------------

IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UObject);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UField);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UStruct);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UScriptStruct);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UFunction);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UClass);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UPackage);

namespace
{
	// ORs the flags in, so repeated calls change nothing more. The NoRegister variants below
	// return the class without this marking.
	UClass* MarkConstructed(UClass* Class)
	{
		Class->ClassFlags |= CLASS_Constructed | CLASS_Native;
		return Class;
	}
} // namespace

UClass* Z_Construct_UClass_UObject()
{
	return MarkConstructed(UObject::StaticClass());
}
UClass* Z_Construct_UClass_UObject_NoRegister()
{
	return UObject::StaticClass();
}
UClass* Z_Construct_UClass_UField()
{
	return MarkConstructed(UField::StaticClass());
}
UClass* Z_Construct_UClass_UStruct()
{
	return MarkConstructed(UStruct::StaticClass());
}
UClass* Z_Construct_UClass_UScriptStruct()
{
	return MarkConstructed(UScriptStruct::StaticClass());
}
UClass* Z_Construct_UClass_UFunction()
{
	return MarkConstructed(UFunction::StaticClass());
}
UClass* Z_Construct_UClass_UClass()
{
	return MarkConstructed(UClass::StaticClass());
}
UClass* Z_Construct_UClass_UClass_NoRegister()
{
	return UClass::StaticClass();
}
UClass* Z_Construct_UClass_UPackage()
{
	return MarkConstructed(UPackage::StaticClass());
}

UField::UField(const FObjectInitializer& ObjectInitializer)
	: UObject(ObjectInitializer)
{
}
UField::UField(FVTableHelper& Helper)
	: UObject(Helper)
{
}
UField::~UField() = default;

#if WITH_METADATA
namespace
{
	// Allocated once and never deleted, so the reference GetMetaData returns for a missing key
	// stays valid even during static destruction.
	const FString& EmptyString()
	{
		static const FString* Empty = new FString();
		return *Empty;
	}
} // namespace

const FString* UField::FindMetaData(const FName& Key) const
{
	return MetaDataMap.Find(Key);
}
const FString* UField::FindMetaData(const TCHAR* Key) const
{
	// FNAME_Find keeps a mere lookup from adding the key to the global name table.
	return FindMetaData(FName(Key, FNAME_Find));
}
const FString& UField::GetMetaData(const FName& Key) const
{
	const FString* Found = FindMetaData(Key);
	return Found ? *Found : EmptyString();
}
const FString& UField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key, FNAME_Find));
}
bool UField::HasMetaData(const FName& Key) const
{
	return FindMetaData(Key) != nullptr;
}
bool UField::HasMetaData(const TCHAR* Key) const
{
	return HasMetaData(FName(Key, FNAME_Find));
}
// Writes to two stores: the map that lookups read, and the list of pairs. A key already in the
// list has its value replaced in place, so it keeps its position and gets no second entry. Keys
// compare as FNames, so ToolTip and tooltip are one key.
void UField::SetMetaData(const FName& Key, const TCHAR* InValue)
{
	MetaDataMap.Add(Key, FString(InValue));
	for (TPair<FName, FString>& Pair : MetaDataPairs)
	{
		if (Pair.Key == Key)
		{
			Pair.Value = InValue;
			return;
		}
	}
	MetaDataPairs.Add(TPair<FName, FString>(FName(Key), FString(InValue)));
}
// Returns the field's live map, not a copy, so edits through the pointer reach FindMetaData but
// bypass MetaDataPairs. Null means that the object is no UField or has an empty map.
TMap<FName, FString>* UMetaData::GetMapForObject(const UObject* Object)
{
	UField* Field = Cast<UField>(const_cast<UObject*>(Object));
	return Field != nullptr && Field->MetaDataMap.Num() > 0 ? &Field->MetaDataMap : nullptr;
}
void UField::SetMetaData(const TCHAR* Key, const TCHAR* InValue)
{
	SetMetaData(FName(Key), InValue);
}
#endif

UStruct::UStruct(const FObjectInitializer& ObjectInitializer)
	: UField(ObjectInitializer)
{
}
UStruct::UStruct(FVTableHelper& Helper)
	: UField(Helper)
{
}
// The struct owns the properties in its list, so nothing else may delete them.
UStruct::~UStruct()
{
	FField* Field = ChildProperties;
	while (Field)
	{
		// Read before the delete, because Next lives inside the object being destroyed.
		FField* Next = Field->Next;
		delete Field;
		Field = Next;
	}
	ChildProperties = nullptr;
}

// A struct counts as a child of itself, as the walk starts at this. A null base gives false.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
	if (!SomeBase)
	{
		return false;
	}
	for (const UStruct* Struct = this; Struct; Struct = Struct->GetSuperStruct())
	{
		if (Struct == SomeBase)
		{
			return true;
		}
	}
	return false;
}

FProperty* UStruct::FindPropertyByName(FName InName) const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->GetFName() == InName)
		{
			return *It;
		}
	}
	return nullptr;
}

// Takes ownership and appends, so properties keep the order in which they were added. Tail points
// at the link to fill, first ChildProperties and then each Next, so an empty list needs no special
// case.
void UStruct::AddOwnedProperty(FProperty* Property)
{
	FField** Tail = &ChildProperties;
	while (*Tail)
	{
		Tail = &(*Tail)->Next;
	}
	*Tail = Property;
}

UScriptStruct::UScriptStruct(const FObjectInitializer& ObjectInitializer)
	: UStruct(ObjectInitializer)
{
}
UScriptStruct::UScriptStruct(FVTableHelper& Helper)
	: UStruct(Helper)
{
}
UScriptStruct::~UScriptStruct()
{
	delete CppStructOps;
}
// Takes ownership of InOps. Without the comparison, setting the ops already held would delete them
// and keep a dangling pointer.
void UScriptStruct::SetCppStructOps(ICppStructOps* InOps)
{
	if (CppStructOps != InOps)
	{
		delete CppStructOps;
		CppStructOps = InOps;
	}
}

// Dest must be raw memory for ArrayDim elements, since constructors run over it without destroying
// anything first. With a structure size of 24, element 2 is built at byte 48.
void UScriptStruct::InitializeStruct(void* Dest, int32 ArrayDim) const
{
	// Every struct the stand-in reflects is native; one without ops has no way to be built.
	checkf(CppStructOps != nullptr, TEXT("InitializeStruct: struct %s has no native operations"), *GetName());
	const int32 Stride = GetStructureSize();
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Construct((uint8*)Dest + Index * Stride);
	}
}
void UScriptStruct::DestroyStruct(void* Dest, int32 ArrayDim) const
{
	checkf(CppStructOps != nullptr, TEXT("DestroyStruct: struct %s has no native operations"), *GetName());
	const int32 Stride = GetStructureSize();
	for (int32 Index = 0; Index < ArrayDim; ++Index)
	{
		CppStructOps->Destruct((uint8*)Dest + Index * Stride);
	}
}
// The ops copy the whole array in one call. A missing copy operation and a Copy that returns false
// both trip the check at the end.
void UScriptStruct::CopyScriptStruct(void* Dest, void const* Src, int32 ArrayDim) const
{
	checkf(CppStructOps != nullptr, TEXT("CopyScriptStruct: struct %s has no native operations"), *GetName());
	// The engine would copy property by property here; nothing in the stand-in needs that path.
	const bool bCopied = CppStructOps->HasCopy() && CppStructOps->Copy(Dest, Src, ArrayDim);
	checkf(bCopied, TEXT("CopyScriptStruct: struct %s cannot be copied natively"), *GetName());
}

UFunction::UFunction(const FObjectInitializer& ObjectInitializer)
	: UStruct(ObjectInitializer)
{
}

UFunction::UFunction(FVTableHelper& Helper)
	: UStruct(Helper)
{
}

UFunction::~UFunction() = default;

// Climbs the outer chain to the nearest class; null when no outer is a class.
UClass* UFunction::GetOwnerClass() const
{
	for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
	{
		if (Outer->IsA(UClass::StaticClass()))
		{
			return (UClass*)Outer;
		}
	}
	return nullptr;
}

FProperty* UFunction::GetReturnProperty() const
{
	for (TFieldIterator<FProperty> It(this); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			return *It;
		}
	}
	return nullptr;
}

// Looks for the thunk under the function's own name in the owner class alone, not in its super
// classes. A native function without a thunk trips the check, while one that is not native may end
// with a null Func.
void UFunction::Bind()
{
	UClass* Owner = GetOwnerClass();
	Func = Owner ? Owner->FindNativeFunction(GetFName()) : nullptr;
	checkf(Func || !HasAnyFunctionFlags(FUNC_Native), TEXT("the native function %s::%s has no thunk registered"), Owner ? *Owner->GetName() : TEXT("?"),
		*GetName());
}

UClass::UClass(const FObjectInitializer& ObjectInitializer)
	: UStruct(ObjectInitializer)
{
}
UClass::UClass(FVTableHelper& Helper)
	: UStruct(Helper)
{
}
UClass::~UClass()
{
	// Records are keyed by the class's address, so one left behind would refer to a destroyed
	// class.
	Registry().ClassRecords.erase(this);
}

// Gives A for a class named Actor and its descendants, and U for the others.
const TCHAR* UClass::GetPrefixCPP() const
{
	for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
	{
		if (Class->GetFName() == FName(TEXT("Actor")))
		{
			return TEXT("A");
		}
	}
	return TEXT("U");
}

// Builds the default object on first request and returns the stored one afterwards. With
// bCreateIfNeeded false, the result is null if none exists yet.
UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		UClass* MutableThis = const_cast<UClass*>(this);
		if (UClass* Super = GetSuperClass())
		{
			// This call recurses up the chain, so the super classes' default objects are requested
			// before this one is allocated.
			Super->GetDefaultObject();
		}
		// A class named Foo gets a default object named Default__Foo, in the same outer as the
		// class.
		std::u16string Name(u"Default__");
		Name += *GetName();
		const EObjectFlags Flags = (EObjectFlags)(RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
		UObject* Object = StaticAllocateObject(this, GetOuter(), FName(Name.c_str()), Flags);
		// Stored before the constructor runs, so a nested request made during construction returns
		// this object instead of starting a second one.
		MutableThis->ClassDefaultObject = Object;
		{
			// The inner scope ends the initializer's life before the flag is cleared and
			// PostInitProperties runs.
			FObjectInitializer Initializer(Object);
			(*ClassConstructor)(Initializer);
		}
		Object->ClearFlags(RF_NeedInitialization);
		Object->PostInitProperties();
	}
	return ClassDefaultObject;
}

// Searches from this class upwards, so a subclass's entry hides one of the same name in a super
// class. Without IncludeSuper the loop stops after this class.
UFunction* UClass::FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper) const
{
	for (const UClass* Class = this; Class; Class = IncludeSuper == EIncludeSuperFlag::IncludeSuper ? Class->GetSuperClass() : nullptr)
	{
		if (UFunction* const* Found = Class->FuncMap.Find(InName))
		{
			return *Found;
		}
	}
	return nullptr;
}

void UClass::AddFunctionToFunctionMap(UFunction* Function, FName FuncName)
{
	FuncMap.Add(FuncName, Function);
}

void UClass::AddNativeFunction(const ANSICHAR* InName, FNativeFuncPtr InPointer)
{
	NativeFunctionLookup.Add(FName(InName), InPointer);
}

FNativeFuncPtr UClass::FindNativeFunction(FName InName) const
{
	const FNativeFuncPtr* Found = NativeFunctionLookup.Find(InName);
	return Found ? *Found : nullptr;
}

// Building classes ------------------------------------------------------------------------------

void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass, void (*RegisterNativeFunc)(), uint32 InSize,
	uint32 InAlignment, EClassFlags InClassFlags, EClassCastFlags InClassCastFlags, const TCHAR* InConfigName,
	UClass::ClassConstructorType InClassConstructor, UClass::ClassVTableHelperCtorCallerType InClassVTableHelperCtorCaller,
	FUObjectCppClassStaticFunctions&& InCppClassStaticFunctions, UClass::StaticClassFunctionType InSuperClassFn,
	UClass::StaticClassFunctionType InWithinClassFn)
{
	FRegistry& R = Registry();
	// Registrations are processed once the outermost class request is complete, never while a
	// super class chain is half built.
	static int32 Depth = 0;
	++Depth;
	UPackage* Package = FindOrCreatePackage(PackageName);
	// The class object's own class is UClass, which may not exist yet while UClass itself is built.
	UClass* ClassClass = nullptr;
	// Finds UClass's own class object by name and package. Items in PendingHeaders are skipped
	// before their names or outers are read. The class pointer of the match may be null, when it
	// is not filled in yet, or point to the object itself.
	for (const FObjectItem& Item : R.Items)
	{
		if (Item.Object && !R.PendingHeaders.count(Item.Object) && Item.Object->GetFName() == FName(TEXT("Class")) &&
			Item.Object->GetOuter() && Item.Object->GetOuter()->GetFName() == FName(TEXT("/Script/CoreUObject")) &&
			(!Item.Object->GetClass() || Item.Object->GetClass() == Item.Object))
		{
			ClassClass = (UClass*)Item.Object;
		}
	}
	void* Memory = AllocateObjectMemory(sizeof(UClass), alignof(UClass), ClassClass, Package, FName(Name),
		(EObjectFlags)(RF_Public | RF_Standalone | RF_Transient | RF_MarkAsNative | RF_MarkAsRootSet));
	FObjectInitializer Initializer;
	UClass* Class = new ((EInternal*)Memory) UClass(Initializer);
	ItemOf(Class)->Flags |= EInternalObjectFlags::RootSet | EInternalObjectFlags::Native;
	// Set before the callbacks below run, so one that comes back to the same variable finds the
	// class instead of null.
	ReturnClass = Class;
	if (!ClassClass)
	{
		// No UClass object was found, so this class was allocated with a null class pointer and is
		// noted here as waiting for one.
		R.ClassesAwaitingClass.push_back(Class);
	}

	Class->ClassFlags = InClassFlags;
	Class->ClassCastFlags = InClassCastFlags;
	Class->ClassConfigName = FName(InConfigName);
	Class->ClassConstructor = InClassConstructor;
	Class->ClassVTableHelperCtorCaller = InClassVTableHelperCtorCaller;
	Class->CppClassStaticFunctions = InCppClassStaticFunctions;
	Class->PropertiesSize = (int32)InSize;
	Class->MinAlignment = (int32)InAlignment;

	if (RegisterNativeFunc)
	{
		// Thunks have to be on the class before its function objects are bound, as Bind looks them
		// up here.
		RegisterNativeFunc();
	}
	// May re-enter this function to build the super class, taking Depth from 1 to 2 and back, so
	// registrations still wait for the outermost call.
	UClass* Super = InSuperClassFn ? InSuperClassFn() : nullptr;
	// A super function may return the class itself; linking that would make walks such as
	// IsChildOf loop forever.
	if (Super && Super != Class)
	{
		Class->SetSuperStruct(Super);
		// The super class has already merged its own ancestors' flags, so one OR collects the
		// chain: 0x4 here and 0x1 above give 0x5.
		Class->ClassCastFlags |= Super->ClassCastFlags;
	}
	UClass* Within = InWithinClassFn ? InWithinClassFn() : nullptr;
	Class->ClassWithin = Within ? Within : Class;
	FixUpIntrinsicClasses();
	if (--Depth == 0)
	{
		ProcessNewlyLoadedUObjects();
	}
}

// Nothing is cached here: each call goes to RegisterFn, and the outer and name are ignored.
UScriptStruct* GetStaticStruct(UScriptStruct* (*RegisterFn)(), UObject* StructOuter, const TCHAR* StructName)
{
	(void)StructOuter;
	(void)StructName;
	return RegisterFn();
}
