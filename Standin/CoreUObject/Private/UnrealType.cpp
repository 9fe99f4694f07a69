// Fields and properties.

#include "UObject/UnrealType.h"

#include <cstring>

#include "Misc/AssertionMacros.h"

#include <vector>

// Describes the members of reflected types: where a value lies in its container, how large it is
// and how its type is written in C++. FFieldClass objects form a chain of super classes that
// stands in for run-time type information, and FField adds a name, flags and metadata. FProperty
// adds offset and size, which its subclasses set in their constructors. Array and map properties
// own the properties of their elements and build their type text by asking them for theirs.
FFieldClass::FFieldClass(const TCHAR* InCPPName, FFieldClass* InSuperClass)
	: Name(InCPPName)
	, SuperClass(InSuperClass)
{
}

bool FFieldClass::IsChildOf(const FFieldClass* InClass) const
{
	// Starts at this class, so a class is a child of itself. Comparison is by address, which needs
	// exactly one FFieldClass object per field type; a null InClass gives false.
	for (const FFieldClass* Class = this; Class; Class = Class->SuperClass)
	{
		if (Class == InClass)
		{
			return true;
		}
	}
	return false;
}

FFieldClass* FField::StaticClass()
{
	// The static local is that single object, created on first use.
	static FFieldClass Class(TEXT("Field"), nullptr);
	return &Class;
}

FField::FField(UStruct*, FName InName, EObjectFlags InObjectFlags)
	: NamePrivate(InName)
	, FlagsPrivate(InObjectFlags)
{
}

FField::~FField() = default;

#if WITH_METADATA
namespace
{
	// GetMetaData returns references, so a missing key needs a string that outlives the call. This
	// one is not destroyed, which keeps the reference good even during exit.
	const FString& EmptyFieldString()
	{
		static const FString* Empty = new FString();
		return *Empty;
	}
} // namespace

const FString* FField::FindMetaData(const FName& Key) const
{
	return MetaDataMap.Find(Key);
}
const TMap<FName, FString>* FField::GetMetaDataMap() const
{
	// An empty map is reported as null, so callers must test the pointer before iterating.
	return MetaDataMap.Num() > 0 ? &MetaDataMap : nullptr;
}
const FString* FField::FindMetaData(const TCHAR* Key) const
{
	// FNAME_Find looks the text up without adding it to the name table, so asking for unknown keys
	// does not grow it.
	return FindMetaData(FName(Key, FNAME_Find));
}
const FString& FField::GetMetaData(const FName& Key) const
{
	const FString* Found = FindMetaData(Key);
	return Found ? *Found : EmptyFieldString();
}
const FString& FField::GetMetaData(const TCHAR* Key) const
{
	return GetMetaData(FName(Key, FNAME_Find));
}
bool FField::HasMetaData(const FName& Key) const
{
	return FindMetaData(Key) != nullptr;
}
bool FField::HasMetaData(const TCHAR* Key) const
{
	return HasMetaData(FName(Key, FNAME_Find));
}
void FField::SetMetaData(const FName& Key, FString&& InValue)
{
	// Values are kept in both MetaDataMap and MetaDataPairs, and both must be updated together.
	// InValue is a named parameter and so is copied here, not moved, which leaves it intact for
	// the second store.
	MetaDataMap.Add(Key, InValue);
	for (TPair<FName, FString>& Pair : MetaDataPairs)
	{
		if (Pair.Key == Key)
		{
			Pair.Value = InValue;
			return;
		}
	}
	// Reached just for a key that is not in the list yet, so a key occurs there once.
	MetaDataPairs.Add(TPair<FName, FString>(FName(Key), FString(InValue)));
}
void FField::SetMetaData(const TCHAR* Key, FString&& InValue)
{
	// Unlike the lookups, this adds the key to the name table if needed. The cast is required
	// because a named rvalue reference would not bind to the FString&& parameter.
	SetMetaData(FName(Key), static_cast<FString&&>(InValue));
}
#endif

void StandinCastFieldFailed(const FField* Src, const FFieldClass* Target)
{
	LowLevelFatalError(TEXT("CastFieldChecked of %s to %s failed"), Src ? *Src->GetName() : TEXT("nullptr"), *Target->GetName());
}

IMPLEMENT_FIELD(FProperty)
IMPLEMENT_FIELD(FNumericProperty)
IMPLEMENT_FIELD(FByteProperty)
IMPLEMENT_FIELD(FInt8Property)
IMPLEMENT_FIELD(FInt16Property)
IMPLEMENT_FIELD(FIntProperty)
IMPLEMENT_FIELD(FInt64Property)
IMPLEMENT_FIELD(FUInt16Property)
IMPLEMENT_FIELD(FUInt32Property)
IMPLEMENT_FIELD(FUInt64Property)
IMPLEMENT_FIELD(FFloatProperty)
IMPLEMENT_FIELD(FDoubleProperty)
IMPLEMENT_FIELD(FNameProperty)
IMPLEMENT_FIELD(FStrProperty)
IMPLEMENT_FIELD(FTextProperty)
IMPLEMENT_FIELD(FBoolProperty)
IMPLEMENT_FIELD(FObjectPropertyBase)
IMPLEMENT_FIELD(FObjectProperty)
IMPLEMENT_FIELD(FClassProperty)
IMPLEMENT_FIELD(FStructProperty)
IMPLEMENT_FIELD(FArrayProperty)
IMPLEMENT_FIELD(FMapProperty)

FProperty::FProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InArrayDim, int32 InElementSize)
	: FField(InOwner, InName, InObjectFlags)
	, ArrayDim(InArrayDim)
	, ElementSize(InElementSize)
	, PropertyFlags(InFlags)
	, Offset_Internal(InOffset)
{
}

// The fallback for property types that supply no text of their own.
FString FProperty::GetCPPType() const
{
	return FString();
}

void FProperty::CopyCompleteValueToScriptVM(void* Dest, const void* Src) const
{
	// A plain byte copy that runs no copy constructor: if the value holds a pointer, Dest ends up
	// with the same pointer.
	std::memcpy(Dest, Src, (std::size_t)GetSize());
}

FString FByteProperty::GetCPPType() const
{
	return FString(TEXT("uint8"));
}
FString FInt8Property::GetCPPType() const
{
	return FString(TEXT("int8"));
}
FString FInt16Property::GetCPPType() const
{
	return FString(TEXT("int16"));
}
FString FIntProperty::GetCPPType() const
{
	return FString(TEXT("int32"));
}
FString FInt64Property::GetCPPType() const
{
	return FString(TEXT("int64"));
}
FString FUInt16Property::GetCPPType() const
{
	return FString(TEXT("uint16"));
}
FString FUInt32Property::GetCPPType() const
{
	return FString(TEXT("uint32"));
}
FString FUInt64Property::GetCPPType() const
{
	return FString(TEXT("uint64"));
}
FString FFloatProperty::GetCPPType() const
{
	return FString(TEXT("float"));
}
FString FDoubleProperty::GetCPPType() const
{
	return FString(TEXT("double"));
}
FString FNameProperty::GetCPPType() const
{
	return FString(TEXT("FName"));
}
FString FStrProperty::GetCPPType() const
{
	return FString(TEXT("FString"));
}
FString FTextProperty::GetCPPType() const
{
	return FString(TEXT("FText"));
}

FBoolProperty::FBoolProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, EPropertyFlags InFlags, int32 InArrayDim, uint32 InElementSize,
	SIZE_T SizeOfOuter, void (*SetBit)(void* Obj), bool bInNative)
	: FProperty(InOwner, InName, InObjectFlags, 0, InFlags, InArrayDim, (int32)InElementSize)
	, bNative(bInNative)
{
	// Where the flag lives is found by setting it in a blank outer and looking for the bit.
	if (SetBit && SizeOfOuter > 0)
	{
		// The buffer must be all zero so that the byte SetBit changes stands out, and as large as
		// the outer because SetBit writes at the flag's real place. If it turns byte 9 into 4, the
		// offset becomes 9 and the mask 4.
		std::vector<uint8> Buffer(SizeOfOuter, 0);
		SetBit(Buffer.data());
		for (SIZE_T Index = 0; Index < SizeOfOuter; ++Index)
		{
			if (Buffer[Index])
			{
				Offset_Internal = (int32)Index;
				FieldMask = Buffer[Index];
				break;
			}
		}
	}
}

void FBoolProperty::SetPropertyValue_InContainer(void* Container, bool Value, int32 ArrayIndex) const
{
	// Array elements are ElementSize bytes apart and share one mask. With offset 9, size 1 and
	// index 2 this is byte 11. The write below changes the masked bits alone, so neighbouring
	// flags in the same byte survive.
	uint8* Byte = (uint8*)Container + Offset_Internal + ElementSize * ArrayIndex;
	*Byte = Value ? (uint8)(*Byte | FieldMask) : (uint8)(*Byte & ~FieldMask);
}

bool FBoolProperty::GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex) const
{
	const uint8* Byte = (const uint8*)Container + Offset_Internal + ElementSize * ArrayIndex;
	// Compared with zero because the masked result may be 4 or 128 rather than 1.
	return (*Byte & FieldMask) != 0;
}

// Replaces the byte copy of FProperty, which would carry over neighbouring flags. It writes a full
// uint32 of 0 or 1, so Dest needs room for four bytes even if the flag is one bit.
void FBoolProperty::CopyCompleteValueToScriptVM(void* Dest, const void* Src) const
{
	// Src is the value's own address: the container is Offset_Internal before it.
	*(uint32*)Dest = GetPropertyValue_InContainer((const uint8*)Src - Offset_Internal) ? 1u : 0u;
}

FString FBoolProperty::GetCPPType() const
{
	// A flag that is not a native bool is reported by the type of the byte that holds it.
	return FString(bNative ? TEXT("bool") : TEXT("uint8"));
}

FObjectPropertyBase::FObjectPropertyBase(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	int32 InArrayDim, UClass* InClass)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InArrayDim, (int32)sizeof(UObject*))
	, PropertyClass(InClass)
{
	if (InFlags & CPF_UObjectWrapper)
	{
		// The base was given the size of a raw pointer; a wrapped member occupies a TObjectPtr, so
		// the size must follow that type.
		ElementSize = (int32)sizeof(TObjectPtr<UObject>);
	}
}

FString FObjectPropertyBase::GetCPPType() const
{
	// The prefix comes from the class: name "Actor" with prefix "A" gives "AActor*". Without a
	// class the text is "UObject*".
	FString Result(PropertyClass ? PropertyClass->GetPrefixCPP() : TEXT("U"));
	Result.Append(PropertyClass ? PropertyClass->GetName() : FString(TEXT("Object")));
	Result.Append(TEXT("*"));
	return Result;
}

// The stored value is itself a class object, so UClass is passed on as the property class.
// InMetaClass is kept separately and says which base the value is declared with.
FClassProperty::FClassProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InArrayDim,
	UClass* InMetaClass)
	: FObjectProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InArrayDim, UClass::StaticClass())
	, MetaClass(InMetaClass)
{
}

FString FClassProperty::GetCPPType() const
{
	// A wrapped class reference with meta class Actor reads "TSubclassOf<AActor>". The unwrapped
	// form does not mention the meta class.
	if (PropertyFlags & CPF_UObjectWrapper)
	{
		FString Result(TEXT("TSubclassOf<"));
		Result.Append(MetaClass ? MetaClass->GetPrefixCPP() : TEXT("U"));
		Result.Append(MetaClass ? MetaClass->GetName() : FString(TEXT("Object")));
		Result.Append(TEXT(">"));
		return Result;
	}
	return FString(TEXT("UClass*"));
}

// The size is read from the struct once, here, so the struct must have its final size before the
// property is made. A null struct gives size 0.
FStructProperty::FStructProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InArrayDim,
	UScriptStruct* InStruct)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, InArrayDim, InStruct ? InStruct->GetPropertiesSize() : 0)
	, Struct(InStruct)
{
}

FString FStructProperty::GetCPPType() const
{
	FString Result(TEXT("F"));
	Result.Append(Struct ? Struct->GetName() : FString());
	return Result;
}

// The size is that of the array object in its container, not of its elements, which is why
// TArray<uint8> can serve for any element type.
FArrayProperty::FArrayProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags,
	EArrayPropertyFlags InArrayPropertyFlags)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, 1, (int32)sizeof(TArray<uint8>))
	, ArrayFlags(InArrayPropertyFlags)
{
}

FArrayProperty::~FArrayProperty()
{
	// The array property owns its element property; deleting null is harmless if none was added.
	delete Inner;
}

// Takes ownership of Property. It may be called once per array, as a second call would lose the
// first element property.
void FArrayProperty::AddCppProperty(FProperty* Property)
{
	checkf(Inner == nullptr, TEXT("FArrayProperty %s already has an inner property"), *GetName());
	Inner = Property;
}

FString FArrayProperty::GetCPPType() const
{
	FString Result(TEXT("TArray<"));
	// Asks the element property for its own text, so an int32 element gives "TArray<int32>". A
	// missing element property leaves the brackets empty.
	Result.Append(Inner ? Inner->GetCPPType() : FString());
	Result.Append(TEXT(">"));
	return Result;
}

FMapProperty::FMapProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, EMapPropertyFlags InMapFlags)
	: FProperty(InOwner, InName, InObjectFlags, InOffset, InFlags, 1, 0)
	, MapFlags(InMapFlags)
{
}

FMapProperty::~FMapProperty()
{
	// The map owns both properties, and either may still be null.
	delete KeyProp;
	delete ValueProp;
}

// The order of calls decides the roles: the first property becomes the key, the second the value,
// and a third fails the check.
void FMapProperty::AddCppProperty(FProperty* Property)
{
	if (KeyProp == nullptr)
	{
		KeyProp = Property;
		return;
	}
	checkf(ValueProp == nullptr, TEXT("FMapProperty %s already has its key and value properties"), *GetName());
	ValueProp = Property;
}

// An FName key with an int32 value gives "TMap<FName, int32>". A part not yet added contributes
// empty text.
FString FMapProperty::GetCPPType() const
{
	FString Result(TEXT("TMap<"));
	Result.Append(KeyProp ? KeyProp->GetCPPType() : FString());
	Result.Append(TEXT(", "));
	Result.Append(ValueProp ? ValueProp->GetCPPType() : FString());
	Result.Append(TEXT(">"));
	return Result;
}
