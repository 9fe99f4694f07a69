// The construct functions the header tool's generated code calls: packages, classes, their
// functions and script structs built from their records, with their properties and metadata. The engine keeps these in
// UObjectGlobals.cpp; here they have a file of their own beside the creation of objects.

#include "UObject/UObjectGlobals.h"

#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "object_registry.h"
#include "standin/unsupported.h"

#include <type_traits>

using namespace standin::uobject;

namespace
{
	// Builds packages, classes, script structs and functions from constant records. Each construct
	// function fills a pointer owned by its caller, which also lets a later call return early.
	// Records name other types through functions that are called during the build, so building one
	// type can set off others and come back to the first; that is why pointers and flags are set
	// before the properties are made. Properties are read from one flat array of records through a
	// cursor shared by the nested calls.
	FString FromUTF8(const char* Text)
	{
		return Text ? FString((const UTF8CHAR*)Text) : FString();
	}

#if WITH_METADATA
	void AddMetaData(UField* Field, const UECodeGen_Private::FMetaDataPairParam* Pairs, int32 NumPairs)
	{
		for (int32 Index = 0; Index < NumPairs; ++Index)
		{
			// A pair without a value is still stored, with an empty string, so its key can be
			// found.
			Field->SetMetaData(FName((const UTF8CHAR*)Pairs[Index].NameUTF8), *FromUTF8(Pairs[Index].ValueUTF8));
		}
	}

	void AddFieldMetaData(FField* Field, const UECodeGen_Private::FMetaDataPairParam* Pairs, int32 NumPairs)
	{
		for (int32 Index = 0; Index < NumPairs; ++Index)
		{
			Field->SetMetaData(FName((const UTF8CHAR*)Pairs[Index].NameUTF8), FromUTF8(Pairs[Index].ValueUTF8));
		}
	}
#endif

	// Builds the property of record Index and moves Index past it, and past the element records
	// that follow a container's record.
	FProperty* ConstructProperty(UStruct* Owner, const UECodeGen_Private::FPropertyParamsBase* const* PropertyArray, int32 NumProperties, int32& Index)
	{
		using namespace UECodeGen_Private;
		// ConstructProperties checks the bound before each top-level property, so this fails only
		// when a container lacks its element records.
		checkf(Index < NumProperties, TEXT("the property records of %s end inside a container's element records"), *Owner->GetName());
		// The cursor moves before any recursion, so a container's nested call begins at the record
		// after its own. With Array, Int, Float, the outer call takes record 0, the nested one
		// takes 1, and Index is left at 2 for the Float.
		const FPropertyParamsBase* Base = PropertyArray[Index++];
		const FName Name((const UTF8CHAR*)Base->NameUTF8);
		// Leaves the kind alone for the switch; the Bool case goes back to Base->Flags for
		// NativeBool.
		const EPropertyGenFlags Type = Base->Flags & PropertyTypeMask;
		const int32 ArrayDim = Base->ArrayDim;
		FProperty* Property = nullptr;
		// The record types differ, so each case copies out its own pointer and count.
		const FMetaDataPairParam* MetaData = nullptr;
		int32 NumMetaData = 0;

		// Tag is a null pointer whose type alone selects the property class. Captures are by
		// reference, so the call sets Property and the metadata variables of the enclosing
		// function. Use it only for kinds whose record has the FGenericPropertyParams layout.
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
			// The record holds a function, not the struct itself, because the struct may not exist
			// until it is asked for.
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
			// No offset is passed here. A bitfield has no address of its own, so the property gets
			// the size of the outer type and the function that sets the bit.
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
			// The element record follows directly and may itself be a container. Only the array is
			// returned, so the element never reaches AddOwnedProperty.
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
			// The key record comes first, then the value's; separate statements fix that order.
			// With Map, Name, Int, Float, the key takes record 1, the value takes 2, and Index
			// ends at 3.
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

	void ConstructProperties(UStruct* Owner, const UECodeGen_Private::FPropertyParamsBase* const* PropertyArray, int32 NumProperties)
	{
		int32 Index = 0;
		// NumProperties counts records, not properties: Int, Array, Float are three records but
		// give two properties, the Float being the array's element.
		while (Index < NumProperties)
		{
			Owner->AddOwnedProperty(ConstructProperty(Owner, PropertyArray, NumProperties, Index));
		}
	}
} // namespace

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
	// Keyed by address; the UPackage destructor erases the entry, so a later package at the same
	// address does not inherit it.
	Registry().PackageRecords[Package] = Record;
	for (int32 Index = 0; Index < Params.NumSingletons; ++Index)
	{
		Params.SingletonFuncArray[Index]();
	}
	OutPackage = Package;
}

void UECodeGen_Private::ConstructUClass(UClass*& OutClass, const FClassParams& Params)
{
	// A non-null pointer is not enough: the class object can exist before its properties and
	// functions have been built.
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
	// Tested again because a dependency called above may have led back here and finished the
	// class.
	if (Class->ClassFlags & CLASS_Constructed)
	{
		return;
	}
	// Marked before the work is done, so a property or function that asks for this class again
	// gets it back instead of starting a second build. The flag therefore does not prove that the
	// members are complete.
	Class->ClassFlags |= (EClassFlags)(Params.ClassFlags | CLASS_Constructed);
	UClass* Super = Class->GetSuperClass();
	if (Super)
	{
		// Copied once, so the superclass needs its final flags by now. Only the CLASS_Inherit
		// flags come down, but all cast flags do, since a class can be cast to whatever its parent
		// can.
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
		// The creating function may ask for this class as its outer, which works because OutClass
		// and the flag are already set.
		Class->AddFunctionToFunctionMap(Link.CreateFuncPtr(), FName((const UTF8CHAR*)Link.FuncNameUTF8));
	}
#if WITH_METADATA
	AddMetaData(Class, Params.MetaDataArray, Params.NumMetaData);
#endif
	// Keeps the address, not a copy, so the record must live as long as this entry.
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
	// A struct already present under this name is adopted as it stands; nothing from Params is
	// applied to it.
	if (UScriptStruct* Existing = (UScriptStruct*)StaticFindObjectFast(UScriptStruct::StaticClass(), Outer, Name))
	{
		OutStruct = Existing;
		return;
	}
	UScriptStruct* Struct = NewObject<UScriptStruct>(Outer, UScriptStruct::StaticClass(), Name, (EObjectFlags)(Params.ObjectFlags | RF_Public));
	// The collector does not trace OutStruct, so the root flag is what keeps the struct alive.
	Struct->AddToRoot();
	// Set before the properties are built, so a struct holding an array of itself finds this
	// object instead of recursing.
	OutStruct = Struct;
	Struct->SetSuperStruct(Super);
	Struct->SetCppStructOps(Params.StructOpsFunc ? (UScriptStruct::ICppStructOps*)Params.StructOpsFunc() : nullptr);
	Struct->StructFlags = (EStructFlags)Params.StructFlags;
	// Taken from the record rather than summed over the properties, so padding and unreflected
	// members are counted too.
	Struct->PropertiesSize = Params.SizeOf;
	Struct->MinAlignment = Params.AlignOf;
	ConstructProperties(Struct, Params.PropertyArray, Params.NumProperties);
#if WITH_METADATA
	AddMetaData(Struct, Params.MetaDataArray, Params.NumMetaData);
#endif
}

void UECodeGen_Private::ConstructUFunction(UFunction** SingletonPtr, const FFunctionParams& Params)
{
	if (*SingletonPtr)
	{
		return;
	}
	UObject* Outer = Params.OuterFunc ? Params.OuterFunc() : nullptr;
	// Unlike a script struct, a function has no fallback to the transient package.
	checkf(Outer, TEXT("a function record without its class"));
	if (Params.SuperFunc)
	{
		STANDIN_UNSUPPORTED("a function record that overrides a super class's function");
	}
	const FName Name((const UTF8CHAR*)Params.NameUTF8);
	UFunction* Function = NewObject<UFunction>(Outer, UFunction::StaticClass(), Name, (EObjectFlags)(Params.ObjectFlags | RF_Public));
	// Rooted as its class is: nothing else references it.
	Function->AddToRoot();
	*SingletonPtr = Function;
	Function->FunctionFlags = Params.FunctionFlags;
	Function->ParmsSize = Params.StructureSize;
	Function->PropertiesSize = Params.StructureSize;
	ConstructProperties(Function, Params.PropertyArray, Params.NumProperties);
	for (TFieldIterator<FProperty> It(Function, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		// The tests are independent, so a return value that carries CPF_Parm also counts. Two
		// int32 parameters and an int32 result at offsets 0, 4 and 8 give NumParms 3 and
		// ReturnValueOffset 8.
		if (It->HasAnyPropertyFlags(CPF_Parm))
		{
			++Function->NumParms;
		}
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			// ProcessEvent adds this to the parameter block to find where the result goes. It
			// reads 0xFFFF as no return value, so a real offset must stay below that.
			Function->ReturnValueOffset = (uint16)It->GetOffset_ForInternal();
		}
	}
#if WITH_METADATA
	AddMetaData(Function, Params.MetaDataArray, Params.NumMetaData);
#endif
	Function->Bind();
}
