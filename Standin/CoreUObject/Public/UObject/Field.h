// FField and FFieldClass: the non-object fields (properties) of reflected structs and classes.

#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Templates/Tuple.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

// Provides a small type system for fields, separate from that of objects. Each field type has one
// FFieldClass linked to its parent's, and a field reports its own through the virtual GetClass.
// IsA and the CastField helpers build on that, so casts need no RTTI. Fields also carry a name,
// flags and metadata, and link to one another through Next.
class UStruct;
class UObject;

/** The type of a field: its name and its parent type. */
class COREUOBJECT_API FFieldClass
{
public:
	FFieldClass(const TCHAR* InCPPName, FFieldClass* InSuperClass);

	FName GetFName() const
	{
		return Name;
	}
	FString GetName() const
	{
		return Name.ToString();
	}
	FFieldClass* GetSuperClass() const
	{
		return SuperClass;
	}
	bool IsChildOf(const FFieldClass* InClass) const;

private:
	FName Name;
	FFieldClass* SuperClass;
};

// Every field type needs this in its class body and IMPLEMENT_FIELD in one source file, which
// defines the StaticClass declared here. Members written after the macro are public unless another
// access label follows.
#define DECLARE_FIELD(TClass, TSuperClass)         \
public:                                            \
	typedef TSuperClass Super;                     \
	typedef TClass ThisClass;                      \
	static FFieldClass* StaticClass();             \
	virtual FFieldClass* GetClass() const override \
	{                                              \
		return StaticClass();                      \
	}

// Indexing at 1 drops the first letter of the type name, so FIntProperty registers as IntProperty.
// The static local gives each type a single class object, built on first use, and its initializer
// asks for the parent's class first.
#define IMPLEMENT_FIELD(TClass)                                                    \
	FFieldClass* TClass::StaticClass()                                             \
	{                                                                              \
		static FFieldClass Class(&TEXT(#TClass)[1], TClass::Super::StaticClass()); \
		return &Class;                                                             \
	}

class COREUOBJECT_API FField
{
public:
	typedef FField Super;
	typedef FField ThisClass;

	FField(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags);
	virtual ~FField();
	// Copying is barred: a copy would carry the same Next and so share the rest of the original's
	// chain.
	FField(const FField&) = delete;
	FField& operator=(const FField&) = delete;

	static FFieldClass* StaticClass();
	virtual FFieldClass* GetClass() const
	{
		return StaticClass();
	}
	bool IsA(const FFieldClass* FieldType) const
	{
		// GetClass is virtual, so the test uses the field's real type even through an FField
		// pointer.
		return GetClass()->IsChildOf(FieldType);
	}
	template <typename T>
	bool IsA() const
	{
		return IsA(T::StaticClass());
	}

	FName GetFName() const
	{
		return NamePrivate;
	}
	FString GetName() const
	{
		return NamePrivate.ToString();
	}
	EObjectFlags GetFlags() const
	{
		return FlagsPrivate;
	}
	bool HasAnyFlags(EObjectFlags FlagsToCheck) const
	{
		// One shared bit is enough: flags 6 tested against 3 share bit 2, so the result is true.
		return (FlagsPrivate & FlagsToCheck) != 0;
	}

#if WITH_METADATA
	const FString& GetMetaData(const TCHAR* Key) const;
	const FString& GetMetaData(const FName& Key) const;
	const FString* FindMetaData(const TCHAR* Key) const;
	const FString* FindMetaData(const FName& Key) const;
	bool HasMetaData(const TCHAR* Key) const;
	bool HasMetaData(const FName& Key) const;
	// The value is taken as an rvalue, so a caller with a named string must move it or pass a
	// copy.
	void SetMetaData(const TCHAR* Key, FString&& InValue);
	void SetMetaData(const FName& Key, FString&& InValue);
	/** Every metadata key and value of the field, or null when it has none. */
	const TMap<FName, FString>* GetMetaDataMap() const;
#endif

	// Links the fields of one owner into a list that starts at UStruct::ChildProperties; null ends
	// it.
	FField* Next = nullptr;

private:
	friend struct FObjectRegistryAccess;

	FName NamePrivate;
	EObjectFlags FlagsPrivate;
	TArray<TPair<FName, FString>> MetaDataPairs;
	TMap<FName, FString> MetaDataMap;
};

COREUOBJECT_API void StandinCastFieldFailed(const FField* Src, const FFieldClass* Target);

template <typename FieldType>
FieldType* CastField(FField* Src)
{
	// Null is tested before IsA, which makes a virtual call on the field. The static_cast relies
	// on IsA having confirmed the type.
	return Src && Src->IsA(FieldType::StaticClass()) ? static_cast<FieldType*>(Src) : nullptr;
}

template <typename FieldType>
const FieldType* CastField(const FField* Src)
{
	return Src && Src->IsA(FieldType::StaticClass()) ? static_cast<const FieldType*>(Src) : nullptr;
}

template <typename FieldType>
FieldType* CastFieldChecked(FField* Src)
{
	FieldType* Result = CastField<FieldType>(Src);
	// A null Src lands here too, unlike in CastField where it is an ordinary result, so the
	// failure handler can receive null.
	if (!Result)
	{
		StandinCastFieldFailed(Src, FieldType::StaticClass());
	}
	return Result;
}
