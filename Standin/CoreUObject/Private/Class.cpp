// The reflection classes, the construction of packages, classes and structs from their generated
// records, the compiled-in registrations and the dropping of an unloaded module's package.

#include "UObject/Class.h"

#include "UObject/MetaData.h"

#include "Misc/AssertionMacros.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "object_registry.h"
#include "standin/module_events.h"
#include "standin/object_testing.h"
#include "standin/unsupported.h"

#include <algorithm>

using namespace standin::uobject;

// The object system's own classes ---------------------------------------------------------------

IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UObject);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UField);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UStruct);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UScriptStruct);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UClass);
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UPackage);

namespace
{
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
UStruct::~UStruct()
{
	FField* Field = ChildProperties;
	while (Field)
	{
		FField* Next = Field->Next;
		delete Field;
		Field = Next;
	}
	ChildProperties = nullptr;
}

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
void UScriptStruct::SetCppStructOps(ICppStructOps* InOps)
{
	if (CppStructOps != InOps)
	{
		delete CppStructOps;
		CppStructOps = InOps;
	}
}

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
void UScriptStruct::CopyScriptStruct(void* Dest, void const* Src, int32 ArrayDim) const
{
	checkf(CppStructOps != nullptr, TEXT("CopyScriptStruct: struct %s has no native operations"), *GetName());
	// The engine would copy property by property here; nothing in the stand-in needs that path.
	const bool bCopied = CppStructOps->HasCopy() && CppStructOps->Copy(Dest, Src, ArrayDim);
	checkf(bCopied, TEXT("CopyScriptStruct: struct %s cannot be copied natively"), *GetName());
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
	Registry().ClassRecords.erase(this);
}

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

UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
	if (!ClassDefaultObject && bCreateIfNeeded)
	{
		UClass* MutableThis = const_cast<UClass*>(this);
		if (UClass* Super = GetSuperClass())
		{
			Super->GetDefaultObject();
		}
		std::u16string Name(u"Default__");
		Name += *GetName();
		const EObjectFlags Flags = (EObjectFlags)(RF_Public | RF_ClassDefaultObject | RF_ArchetypeObject);
		UObject* Object = StaticAllocateObject(this, GetOuter(), FName(Name.c_str()), Flags);
		MutableThis->ClassDefaultObject = Object;
		{
			FObjectInitializer Initializer(Object);
			(*ClassConstructor)(Initializer);
		}
		Object->ClearFlags(RF_NeedInitialization);
		Object->PostInitProperties();
	}
	return ClassDefaultObject;
}

UPackage::UPackage(const FObjectInitializer& ObjectInitializer)
	: UObject(ObjectInitializer)
{
}
UPackage::UPackage(FVTableHelper& Helper)
	: UObject(Helper)
{
}
UPackage::~UPackage()
{
	Registry().PackageRecords.erase(this);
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
	ReturnClass = Class;
	if (!ClassClass)
	{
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
		RegisterNativeFunc();
	}
	UClass* Super = InSuperClassFn ? InSuperClassFn() : nullptr;
	if (Super && Super != Class)
	{
		Class->SetSuperStruct(Super);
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

UScriptStruct* GetStaticStruct(UScriptStruct* (*RegisterFn)(), UObject* StructOuter, const TCHAR* StructName)
{
	(void)StructOuter;
	(void)StructName;
	return RegisterFn();
}

namespace standin::uobject
{
	namespace
	{
		FString FromUTF8(const char* Text)
		{
			return Text ? FString((const UTF8CHAR*)Text) : FString();
		}
	} // namespace

#if WITH_METADATA
	void AddMetaData(UField* Field, const UECodeGen_Private::FMetaDataPairParam* Pairs, int32 NumPairs)
	{
		for (int32 Index = 0; Index < NumPairs; ++Index)
		{
			Field->SetMetaData(FName((const UTF8CHAR*)Pairs[Index].NameUTF8), *FromUTF8(Pairs[Index].ValueUTF8));
		}
	}

	namespace
	{
		void AddFieldMetaData(FField* Field, const UECodeGen_Private::FMetaDataPairParam* Pairs, int32 NumPairs)
		{
			for (int32 Index = 0; Index < NumPairs; ++Index)
			{
				Field->SetMetaData(FName((const UTF8CHAR*)Pairs[Index].NameUTF8), FromUTF8(Pairs[Index].ValueUTF8));
			}
		}
	} // namespace
#endif

	namespace
	{
		// Builds the property of record Index and moves Index past it, and past the element records
		// that follow a container's record.
		FProperty* ConstructProperty(UStruct* Owner, const UECodeGen_Private::FPropertyParamsBase* const* PropertyArray, int32 NumProperties, int32& Index)
		{
			using namespace UECodeGen_Private;
			checkf(Index < NumProperties, TEXT("the property records of %s end inside a container's element records"), *Owner->GetName());
			const FPropertyParamsBase* Base = PropertyArray[Index++];
			const FName Name((const UTF8CHAR*)Base->NameUTF8);
			const EPropertyGenFlags Type = Base->Flags & PropertyTypeMask;
			const int32 ArrayDim = Base->ArrayDim;
			FProperty* Property = nullptr;
			const FMetaDataPairParam* MetaData = nullptr;
			int32 NumMetaData = 0;

			auto Generic = [&](auto* Tag, int32 ElementSize) {
				using PropertyType = std::remove_pointer_t<decltype(Tag)>;
				const FGenericPropertyParams* Params = (const FGenericPropertyParams*)Base;
				Property = new PropertyType(Owner, Name, Params->ObjectFlags, Params->Offset, Params->PropertyFlags, ArrayDim, ElementSize);
#if WITH_METADATA
				MetaData = Params->MetaDataArray;
				NumMetaData = Params->NumMetaData;
#endif
			};

			switch (Type)
			{
			case EPropertyGenFlags::Struct:
			{
				const FStructPropertyParams* Params = (const FStructPropertyParams*)Base;
				Property = new FStructProperty(Owner, Name, Params->ObjectFlags, Params->Offset, Params->PropertyFlags, ArrayDim,
					Params->ScriptStructFunc ? Params->ScriptStructFunc() : nullptr);
#if WITH_METADATA
				MetaData = Params->MetaDataArray;
				NumMetaData = Params->NumMetaData;
#endif
				break;
			}
			case EPropertyGenFlags::Object:
			{
				const FObjectPropertyParams* Params = (const FObjectPropertyParams*)Base;
				Property = new FObjectProperty(Owner, Name, Params->ObjectFlags, Params->Offset, Params->PropertyFlags, ArrayDim,
					Params->ClassFunc ? Params->ClassFunc() : nullptr);
#if WITH_METADATA
				MetaData = Params->MetaDataArray;
				NumMetaData = Params->NumMetaData;
#endif
				break;
			}
			case EPropertyGenFlags::Class:
			{
				const FClassPropertyParams* Params = (const FClassPropertyParams*)Base;
				Property = new FClassProperty(Owner, Name, Params->ObjectFlags, Params->Offset, Params->PropertyFlags, ArrayDim,
					Params->MetaClassFunc ? Params->MetaClassFunc() : nullptr);
#if WITH_METADATA
				MetaData = Params->MetaDataArray;
				NumMetaData = Params->NumMetaData;
#endif
				break;
			}
			case EPropertyGenFlags::Bool:
			{
				const FBoolPropertyParams* Params = (const FBoolPropertyParams*)Base;
				Property = new FBoolProperty(Owner, Name, Params->ObjectFlags, Params->PropertyFlags, ArrayDim, Params->ElementSize,
					Params->SizeOfOuter, Params->SetBitFunc, EnumHasAnyFlags(Base->Flags, EPropertyGenFlags::NativeBool));
#if WITH_METADATA
				MetaData = Params->MetaDataArray;
				NumMetaData = Params->NumMetaData;
#endif
				break;
			}
			case EPropertyGenFlags::Byte:
			{
				const FBytePropertyParams* Params = (const FBytePropertyParams*)Base;
				Property = new FByteProperty(Owner, Name, Params->ObjectFlags, Params->Offset, Params->PropertyFlags, ArrayDim, 1);
#if WITH_METADATA
				MetaData = Params->MetaDataArray;
				NumMetaData = Params->NumMetaData;
#endif
				break;
			}
			case EPropertyGenFlags::Int8:
				Generic((FInt8Property*)nullptr, 1);
				break;
			case EPropertyGenFlags::Int16:
				Generic((FInt16Property*)nullptr, 2);
				break;
			case EPropertyGenFlags::Int:
				Generic((FIntProperty*)nullptr, 4);
				break;
			case EPropertyGenFlags::Int64:
				Generic((FInt64Property*)nullptr, 8);
				break;
			case EPropertyGenFlags::UInt16:
				Generic((FUInt16Property*)nullptr, 2);
				break;
			case EPropertyGenFlags::UInt32:
				Generic((FUInt32Property*)nullptr, 4);
				break;
			case EPropertyGenFlags::UInt64:
				Generic((FUInt64Property*)nullptr, 8);
				break;
			case EPropertyGenFlags::Float:
				Generic((FFloatProperty*)nullptr, 4);
				break;
			case EPropertyGenFlags::Double:
				Generic((FDoubleProperty*)nullptr, 8);
				break;
			case EPropertyGenFlags::Name:
				Generic((FNameProperty*)nullptr, (int32)sizeof(FName));
				break;
			case EPropertyGenFlags::Str:
				Generic((FStrProperty*)nullptr, (int32)sizeof(FString));
				break;
			case EPropertyGenFlags::Text:
				Generic((FTextProperty*)nullptr, 0);
				break;
			case EPropertyGenFlags::Array:
			{
				const FArrayPropertyParams* Params = (const FArrayPropertyParams*)Base;
				FArrayProperty* Array = new FArrayProperty(Owner, Name, Params->ObjectFlags, Params->Offset, Params->PropertyFlags, Params->ArrayFlags);
				Array->AddCppProperty(ConstructProperty(Owner, PropertyArray, NumProperties, Index));
				Property = Array;
#if WITH_METADATA
				MetaData = Params->MetaDataArray;
				NumMetaData = Params->NumMetaData;
#endif
				break;
			}
			case EPropertyGenFlags::Map:
			{
				const FMapPropertyParams* Params = (const FMapPropertyParams*)Base;
				FMapProperty* Map = new FMapProperty(Owner, Name, Params->ObjectFlags, Params->Offset, Params->PropertyFlags, Params->MapFlags);
				Map->AddCppProperty(ConstructProperty(Owner, PropertyArray, NumProperties, Index));
				Map->AddCppProperty(ConstructProperty(Owner, PropertyArray, NumProperties, Index));
				Property = Map;
#if WITH_METADATA
				MetaData = Params->MetaDataArray;
				NumMetaData = Params->NumMetaData;
#endif
				break;
			}
			default:
				STANDIN_UNSUPPORTED("a property record of a kind the object system does not build");
			}
#if WITH_METADATA
			AddFieldMetaData(Property, MetaData, NumMetaData);
#else
			(void)MetaData;
			(void)NumMetaData;
#endif
			return Property;
		}
	} // namespace

	void ConstructProperties(UStruct* Owner, const UECodeGen_Private::FPropertyParamsBase* const* PropertyArray, int32 NumProperties)
	{
		int32 Index = 0;
		while (Index < NumProperties)
		{
			Owner->AddOwnedProperty(ConstructProperty(Owner, PropertyArray, NumProperties, Index));
		}
	}
} // namespace standin::uobject

void UECodeGen_Private::ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params)
{
	if (OutPackage)
	{
		return;
	}
	const FString Name((const UTF8CHAR*)Params.NameUTF8);
	UPackage* Package = FindOrCreatePackage(*Name);
	Package->SetPackageFlags(Params.PackageFlags);
	standin::FPackageRecord Record;
	Record.PackageFlags = Params.PackageFlags;
	Record.BodyCRC = Params.BodyCRC;
	Record.DeclarationsCRC = Params.DeclarationsCRC;
#if WITH_METADATA
	Record.NumMetaData = Params.NumMetaData;
#endif
	Registry().PackageRecords[Package] = Record;
	for (int32 Index = 0; Index < Params.NumSingletons; ++Index)
	{
		Params.SingletonFuncArray[Index]();
	}
	OutPackage = Package;
}

void UECodeGen_Private::ConstructUClass(UClass*& OutClass, const FClassParams& Params)
{
	if (OutClass && (OutClass->ClassFlags & CLASS_Constructed))
	{
		return;
	}
	for (uint32 Index = 0; Index < Params.NumDependencySingletons; ++Index)
	{
		Params.DependencySingletonFuncArray[Index]();
	}
	UClass* Class = Params.ClassNoRegisterFunc();
	OutClass = Class;
	if (Class->ClassFlags & CLASS_Constructed)
	{
		return;
	}
	Class->ClassFlags |= (EClassFlags)(Params.ClassFlags | CLASS_Constructed);
	UClass* Super = Class->GetSuperClass();
	if (Super)
	{
		Class->ClassFlags |= (Super->ClassFlags & CLASS_Inherit);
		Class->ClassCastFlags |= Super->ClassCastFlags;
	}
	if (Params.ClassConfigNameUTF8)
	{
		Class->ClassConfigName = FName((const UTF8CHAR*)Params.ClassConfigNameUTF8);
	}
	else if (Super)
	{
		Class->ClassConfigName = Super->ClassConfigName;
	}
	Class->CppClassInfo = Params.CppClassInfo;
	ConstructProperties(Class, Params.PropertyArray, (int32)Params.NumProperties);
	for (uint32 Index = 0; Index < Params.NumFunctions; ++Index)
	{
		const FClassFunctionLinkInfo& Link = Params.FunctionLinkArray[Index];
		Class->AddFunctionToFunctionMap(Link.CreateFuncPtr(), FName((const UTF8CHAR*)Link.FuncNameUTF8));
	}
#if WITH_METADATA
	AddMetaData(Class, Params.MetaDataArray, Params.NumMetaData);
#endif
	Registry().ClassRecords[Class] = &Params;
}

void UECodeGen_Private::ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params)
{
	if (OutStruct)
	{
		return;
	}
	UObject* Outer = Params.OuterFunc ? Params.OuterFunc() : (UObject*)GetTransientPackage();
	UScriptStruct* Super = Params.SuperFunc ? Params.SuperFunc() : nullptr;
	const FName Name((const UTF8CHAR*)Params.NameUTF8);
	if (UScriptStruct* Existing = (UScriptStruct*)StaticFindObjectFast(UScriptStruct::StaticClass(), Outer, Name))
	{
		OutStruct = Existing;
		return;
	}
	UScriptStruct* Struct = NewObject<UScriptStruct>(Outer, UScriptStruct::StaticClass(), Name, (EObjectFlags)(Params.ObjectFlags | RF_Public));
	Struct->AddToRoot();
	OutStruct = Struct;
	Struct->SetSuperStruct(Super);
	Struct->SetCppStructOps(Params.StructOpsFunc ? (UScriptStruct::ICppStructOps*)Params.StructOpsFunc() : nullptr);
	Struct->StructFlags = (EStructFlags)Params.StructFlags;
	Struct->PropertiesSize = Params.SizeOf;
	Struct->MinAlignment = Params.AlignOf;
	ConstructProperties(Struct, Params.PropertyArray, Params.NumProperties);
#if WITH_METADATA
	AddMetaData(Struct, Params.MetaDataArray, Params.NumMetaData);
#endif
}

// Compiled-in registrations ---------------------------------------------------------------------

void RegisterCompiledInInfo(UPackage* (*InOuterRegister)(), const TCHAR* InPackageName, FPackageRegistrationInfo& InInfo,
	const FPackageReloadVersionInfo& InVersionInfo)
{
	FRegistry& R = Registry();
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
	if (NumEnumInfo)
	{
		STANDIN_UNSUPPORTED("reflected enums");
	}
	FRegistry& R = Registry();
	standin::FRegistrationCall Call;
	Call.Kind = standin::ERegistrationKind::Types;
	Call.PackageName = PackageName;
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
	if (R.bProcessing || !bCanProcessNewlyLoadedObjects)
	{
		return;
	}
	R.bProcessing = true;
	// As the engine does after a module loads: packages, then the class objects, then their
	// records, then the structs.
	while (!R.PendingPackages.empty() || !R.PendingClasses.empty() || !R.PendingStructs.empty())
	{
		std::vector<FPackageRegistration> Packages;
		Packages.swap(R.PendingPackages);
		for (const FPackageRegistration& Registration : Packages)
		{
			Registration.OuterRegister();
		}
		std::vector<FClassRegistration> Classes;
		Classes.swap(R.PendingClasses);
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

// Module unloading ------------------------------------------------------------------------------

namespace
{
	void DropPackage(const std::u16string& PackageName)
	{
		FRegistry& R = Registry();
		auto SamePackage = [&PackageName](const std::u16string& Other) {
			return ToLower(FString(Other.c_str())) == ToLower(FString(PackageName.c_str()));
		};
		R.PendingPackages.erase(std::remove_if(R.PendingPackages.begin(), R.PendingPackages.end(),
									[&](const FPackageRegistration& Item) {
			return SamePackage(Item.PackageName);
		}),
			R.PendingPackages.end());
		R.PendingClasses.erase(std::remove_if(R.PendingClasses.begin(), R.PendingClasses.end(),
								   [&](const FClassRegistration& Item) {
			return SamePackage(Item.PackageName);
		}),
			R.PendingClasses.end());
		R.PendingStructs.erase(std::remove_if(R.PendingStructs.begin(), R.PendingStructs.end(),
								   [&](const FStructRegistration& Item) {
			return SamePackage(Item.PackageName);
		}),
			R.PendingStructs.end());

		const FName Name(PackageName.c_str());
		UPackage* Package = nullptr;
		for (const FObjectItem& Item : R.Items)
		{
			if (Item.Object && !R.PendingHeaders.count(Item.Object) && !Item.Object->GetOuter() && Item.Object->GetFName() == Name)
			{
				Package = (UPackage*)Item.Object;
			}
		}
		if (!Package)
		{
			return;
		}
		// Everything whose code lives in the library: the package's classes and structs, the
		// objects of those classes wherever they are, and whatever sits inside the package.
		std::vector<const UStruct*> Types;
		for (const FObjectItem& Item : R.Items)
		{
			if (Item.Object && !R.PendingHeaders.count(Item.Object) && Item.Object->GetOuter() == Package && Item.Object->GetClass() &&
				((UObject*)Item.Object)->IsA(UStruct::StaticClass()))
			{
				Types.push_back((const UStruct*)Item.Object);
			}
		}
		std::vector<UObjectBase*> Doomed;
		for (const FObjectItem& Item : R.Items)
		{
			UObjectBase* Object = Item.Object;
			if (!Object || R.PendingHeaders.count(Object))
			{
				continue;
			}
			bool bGoes = Object == Package || ((UObject*)Object)->IsIn(Package);
			for (const UStruct* Type : Types)
			{
				bGoes = bGoes || (Object->GetClass() && Object->GetClass()->IsChildOf(Type));
			}
			if (bGoes)
			{
				Doomed.push_back(Object);
			}
		}
		for (UObjectBase* Object : Doomed)
		{
			ItemOf(Object)->Flags |= EInternalObjectFlags::Unreachable;
		}
		// Instances go before the types they need.
		std::vector<UObjectBase*> Instances;
		std::vector<UObjectBase*> TypeObjects;
		for (UObjectBase* Object : Doomed)
		{
			(((UObject*)Object)->IsA(UStruct::StaticClass()) || Object == Package ? TypeObjects : Instances).push_back(Object);
		}
		DestroyObjects(Instances);
		DestroyObjects(TypeObjects);
	}

	struct FModuleUnloadSubscription
	{
		FModuleUnloadSubscription()
		{
			standin::on_module_unloading([](const TCHAR* ModuleName) {
				standin::drop_module_package(ModuleName);
			});
		}
	} GModuleUnloadSubscription;
} // namespace

// Test support ----------------------------------------------------------------------------------

namespace standin
{
	TArray<FRegistrationCall> registration_calls()
	{
		TArray<FRegistrationCall> Result;
		for (const FRegistrationCall& Call : Registry().Calls)
		{
			Result.Add(Call);
		}
		return Result;
	}

	TArray<FRegistrationCall> registration_calls(const TCHAR* PackageName)
	{
		TArray<FRegistrationCall> Result;
		for (const FRegistrationCall& Call : Registry().Calls)
		{
			if (Call.PackageName == FString(PackageName))
			{
				Result.Add(Call);
			}
		}
		return Result;
	}

	bool package_record(const UPackage* Package, FPackageRecord& OutRecord)
	{
		auto Found = Registry().PackageRecords.find(Package);
		if (Found == Registry().PackageRecords.end())
		{
			return false;
		}
		OutRecord = Found->second;
		return true;
	}

	const UECodeGen_Private::FClassParams* class_record(const UClass* Class)
	{
		auto Found = Registry().ClassRecords.find(Class);
		return Found == Registry().ClassRecords.end() ? nullptr : Found->second;
	}

	TArray<TPair<FString, FString>> metadata_pairs(const UField* Field)
	{
		TArray<TPair<FString, FString>> Result;
		for (const TPair<FName, FString>& Pair : Field->GetMetaDataPairs())
		{
			Result.Add(TPair<FString, FString>(Pair.Key.ToString(), FString(Pair.Value)));
		}
		return Result;
	}

	TArray<TPair<FString, FString>> metadata_pairs(const FField* Field)
	{
		TArray<TPair<FString, FString>> Result;
		for (const TPair<FName, FString>& Pair : Field->GetMetaDataPairs())
		{
			Result.Add(TPair<FString, FString>(Pair.Key.ToString(), FString(Pair.Value)));
		}
		return Result;
	}

	void FRecordingLinker::Preload(UObject* Object)
	{
		Calls.Add(Object);
		FLinkerLoad::Preload(Object);
	}

	int32 FRecordingLinker::preload_count(const UObject* Object) const
	{
		int32 Count = 0;
		for (const UObject* Called : Calls)
		{
			Count += Called == Object ? 1 : 0;
		}
		return Count;
	}

	void mark_needs_load(UObject* Object, FLinkerLoad* Linker)
	{
		check(Object != nullptr);
		Object->SetFlags(RF_NeedLoad);
		Registry().Linkers[Object] = Linker;
	}

	void clear_linker(UObject* Object)
	{
		Registry().Linkers.erase(Object);
	}

	void collect_all_garbage()
	{
		CollectGarbage(RF_NoFlags, true);
	}

	bool is_live_object(const void* Pointer)
	{
		return Pointer && Registry().Live.count((const UObjectBase*)Pointer) && !Registry().PendingHeaders.count(Pointer);
	}

	void drop_module_package(const TCHAR* ModuleName)
	{
		std::u16string PackageName(u"/Script/");
		PackageName += ModuleName;
		DropPackage(PackageName);
	}
} // namespace standin
