// FProperty and its kinds: the reflected members of classes and structs.

#pragma once

#include "Misc/EnumClassFlags.h"
#include "UObject/Class.h"
#include "UObject/Field.h"

#include <type_traits>

// Describes reflected members by offset, element size and flags, so that code holding only an
// untyped container pointer can reach a value. The subclasses add what their kind needs, such as
// an object's class, a struct's type or the properties of a container's elements.
// FFrame::StepCompiledIn uses this to find each parameter in the call's memory and copy it out
// through the virtual CopyCompleteValueToScriptVM. TFieldIterator walks a struct's linked fields
// and then its super structs', and FindFProperty returns the first one there whose name matches.
class COREUOBJECT_API FProperty : public FField
{
	DECLARE_FIELD(FProperty, FField)

public:
	FProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InArrayDim, int32 InElementSize);

	int32 ArrayDim;
	// Bytes of a single element; GetSize gives the whole member.
	int32 ElementSize;
	EPropertyFlags PropertyFlags;
	FName RepNotifyFunc;

	int32 GetOffset_ForInternal() const
	{
		return Offset_Internal;
	}
	int32 GetSize() const
	{
		// A member declared as int32 Values[3] has ArrayDim 3 and ElementSize 4, so 12 bytes.
		return ArrayDim * ElementSize;
	}
	bool HasAnyPropertyFlags(uint64 FlagsToCheck) const
	{
		// Passing 0 gives false here, while HasAllPropertyFlags gives true for 0.
		return (PropertyFlags & FlagsToCheck) != 0;
	}
	bool HasAllPropertyFlags(uint64 FlagsToCheck) const
	{
		return (PropertyFlags & FlagsToCheck) == FlagsToCheck;
	}

	template <typename ValueType>
	ValueType* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
	{
		// With offset 16 and element size 4, index 2 lies at Container + 16 + 8 = Container + 24.
		// The caller must pass the start of the container, keep ArrayIndex within 0 to ArrayDim -
		// 1 and name the right ValueType, as the cast checks nothing.
		return (ValueType*)((uint8*)Container + Offset_Internal + ElementSize * ArrayIndex);
	}
	template <typename ValueType>
	const ValueType* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
	{
		return (const ValueType*)((const uint8*)Container + Offset_Internal + ElementSize * ArrayIndex);
	}

	/** The C++ type as written in a declaration, e.g. "int32", "FName", "UObject*". */
	virtual FString GetCPPType() const;

	/** Copies the value at Src (all ArrayDim elements) to Dest as the script virtual machine keeps it. */
	virtual void CopyCompleteValueToScriptVM(void* Dest, const void* Src) const;

	// A separate link from Next, which is the one TFieldIterator and FFrame::StepCompiledIn
	// follow.
	FProperty* PropertyLinkNext = nullptr;

protected:
	// Bytes from the start of the container to element 0.
	int32 Offset_Internal;
};

// Declares a kind that needs no data beyond its base: it inherits the constructors and overrides
// only GetCPPType, which needs a definition for each class declared this way.
#define STANDIN_DECLARE_SIMPLE_PROPERTY(TClass, TSuperClass) \
	class COREUOBJECT_API TClass : public TSuperClass        \
	{                                                        \
		DECLARE_FIELD(TClass, TSuperClass)                   \
	public:                                                  \
		using TSuperClass::TSuperClass;                      \
		virtual FString GetCPPType() const override;         \
	};

class COREUOBJECT_API FNumericProperty : public FProperty
{
	DECLARE_FIELD(FNumericProperty, FProperty)

public:
	using FProperty::FProperty;
};

STANDIN_DECLARE_SIMPLE_PROPERTY(FByteProperty, FNumericProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FInt8Property, FNumericProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FInt16Property, FNumericProperty)
class COREUOBJECT_API FIntProperty : public FNumericProperty
{
	DECLARE_FIELD(FIntProperty, FNumericProperty)

public:
	using FNumericProperty::FNumericProperty;
	// P_GET_PROPERTY needs this typedef and GetDefaultPropertyValue, which is why this kind is
	// written out instead of using the macro.
	typedef int32 TCppType;
	static int32 GetDefaultPropertyValue()
	{
		// The value a thunk's local starts with before StepCompiledIn overwrites it.
		return 0;
	}
	virtual FString GetCPPType() const override;
};
STANDIN_DECLARE_SIMPLE_PROPERTY(FInt64Property, FNumericProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FUInt16Property, FNumericProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FUInt32Property, FNumericProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FUInt64Property, FNumericProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FFloatProperty, FNumericProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FDoubleProperty, FNumericProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FNameProperty, FProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FStrProperty, FProperty)
STANDIN_DECLARE_SIMPLE_PROPERTY(FTextProperty, FProperty)

class COREUOBJECT_API FBoolProperty : public FProperty
{
	DECLARE_FIELD(FBoolProperty, FProperty)

public:
	// Takes SizeOfOuter and a SetBit callback where other kinds take an offset: a bool may be a
	// bitfield, and C++ gives no address or offset for one.
	FBoolProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, EPropertyFlags InFlags, int32 InArrayDim, uint32 InElementSize,
		SIZE_T SizeOfOuter, void (*SetBit)(void* Obj), bool bInNative);

	void SetPropertyValue_InContainer(void* Container, bool Value, int32 ArrayIndex = 0) const;
	bool GetPropertyValue_InContainer(const void* Container, int32 ArrayIndex = 0) const;
	virtual FString GetCPPType() const override;
	/** The virtual machine keeps a bool as a uint32 of 0 or 1. */
	virtual void CopyCompleteValueToScriptVM(void* Dest, const void* Src) const override;

private:
	uint8 FieldMask = 1;
	bool bNative = true;
};

class COREUOBJECT_API FObjectPropertyBase : public FProperty
{
	DECLARE_FIELD(FObjectPropertyBase, FProperty)

public:
	FObjectPropertyBase(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InArrayDim, UClass* InClass);

	UClass* PropertyClass;

	// Writes a raw UObject pointer into the element's slot. Value is not compared with
	// PropertyClass, so the caller must pass an object that fits.
	void SetObjectPropertyValue_InContainer(void* Container, UObject* Value, int32 ArrayIndex = 0) const
	{
		*ContainerPtrToValuePtr<UObject*>(Container, ArrayIndex) = Value;
	}
	virtual FString GetCPPType() const override;
};

// Adds no data to its base, but has a field class of its own, so type checks can tell it apart.
class COREUOBJECT_API FObjectProperty : public FObjectPropertyBase
{
	DECLARE_FIELD(FObjectProperty, FObjectPropertyBase)

public:
	using FObjectPropertyBase::FObjectPropertyBase;
};

class COREUOBJECT_API FClassProperty : public FObjectProperty
{
	DECLARE_FIELD(FClassProperty, FObjectProperty)

public:
	// Takes the meta class only; the inherited PropertyClass is not among the parameters.
	FClassProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InArrayDim, UClass* InMetaClass);

	UClass* MetaClass;

	virtual FString GetCPPType() const override;
};

class COREUOBJECT_API FStructProperty : public FProperty
{
	DECLARE_FIELD(FStructProperty, FProperty)

public:
	FStructProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, int32 InArrayDim, UScriptStruct* InStruct);

	UScriptStruct* Struct;

	virtual FString GetCPPType() const override;
};

/** A TArray member; Inner describes one element and is owned by this property. */
class COREUOBJECT_API FArrayProperty : public FProperty
{
	DECLARE_FIELD(FArrayProperty, FProperty)

public:
	FArrayProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, EArrayPropertyFlags InArrayPropertyFlags);
	virtual ~FArrayProperty();

	// Null after construction, since the constructor takes no element property; AddCppProperty
	// supplies it, so add it before using the array's element type.
	FProperty* Inner = nullptr;
	EArrayPropertyFlags ArrayFlags;

	void AddCppProperty(FProperty* Property);
	virtual FString GetCPPType() const override;
};

/** A TMap member; KeyProp and ValueProp describe a pair and are owned by this property. */
class COREUOBJECT_API FMapProperty : public FProperty
{
	DECLARE_FIELD(FMapProperty, FProperty)

public:
	FMapProperty(UStruct* InOwner, FName InName, EObjectFlags InObjectFlags, int32 InOffset, EPropertyFlags InFlags, EMapPropertyFlags InMapFlags);
	virtual ~FMapProperty();

	// Both start null and are supplied by two AddCppProperty calls, so swapping those calls would
	// swap key and value.
	FProperty* KeyProp = nullptr;
	FProperty* ValueProp = nullptr;
	EMapPropertyFlags MapFlags;

	/** The key first, then the value. */
	void AddCppProperty(FProperty* Property);
	virtual FString GetCPPType() const override;
};

namespace EFieldIteratorFlags
{
	// Each choice is an enum type of its own, so passing the iterator's arguments in the wrong
	// order does not compile.
	enum SuperClassFlags
	{
		ExcludeSuper = 0,
		IncludeSuper
	};
	enum DeprecatedPropertyFlags
	{
		ExcludeDeprecated = 0,
		IncludeDeprecated
	};
	enum InterfaceClassFlags
	{
		ExcludeInterfaces = 0,
		IncludeInterfaces
	};
} // namespace EFieldIteratorFlags

/** Walks the fields of a struct of the given type: its own in declaration order, then its super struct's. */
template <class T>
class TFieldIterator
{
public:
	explicit TFieldIterator(const UStruct* InStruct, EFieldIteratorFlags::SuperClassFlags InSuperClassFlags = EFieldIteratorFlags::IncludeSuper,
		EFieldIteratorFlags::DeprecatedPropertyFlags InDeprecatedFieldFlags = EFieldIteratorFlags::IncludeDeprecated,
		EFieldIteratorFlags::InterfaceClassFlags InInterfaceFieldFlags = EFieldIteratorFlags::ExcludeInterfaces)
		: Struct(InStruct)
		, Field(InStruct ? InStruct->ChildProperties : nullptr)
		, bIncludeSuper(InSuperClassFlags == EFieldIteratorFlags::IncludeSuper)
		, bIncludeDeprecated(InDeprecatedFieldFlags == EFieldIteratorFlags::IncludeDeprecated)
	{
		(void)InInterfaceFieldFlags;
		// The first child may be of another type or deprecated, so move to the first match before
		// anyone tests or dereferences the iterator. A null struct leaves Field null, which is the
		// end state.
		Settle();
	}

	explicit operator bool() const
	{
		return Field != nullptr;
	}
	bool operator!() const
	{
		return Field == nullptr;
	}
	TFieldIterator& operator++()
	{
		// Step off the current match first, or Settle would stop at it again. The iterator must
		// not be at its end, as Field is dereferenced.
		Field = Field->Next;
		Settle();
		return *this;
	}
	T* operator*() const
	{
		// The cast holds because Settle stops only at a field that is a T, or at null when the
		// walk is over.
		return (T*)Field;
	}
	T* operator->() const
	{
		return (T*)Field;
	}
	const UStruct* GetStruct() const
	{
		// The struct whose list is being walked, so for an inherited field this is the super
		// struct and not the one passed to the constructor.
		return Struct;
	}
	bool operator==(const TFieldIterator& Other) const
	{
		// Only the field is compared, so any two finished iterators are equal, even over different
		// structs.
		return Field == Other.Field;
	}
	bool operator!=(const TFieldIterator& Other) const
	{
		return Field != Other.Field;
	}

private:
	// Leaves Field where it is if it matches, otherwise moves it to the next match or to null. For
	// example, with T = FIntProperty, a struct holding only a name property and a super struct
	// holding one int, it skips the name, switches to the super struct and stops at the int.
	void Settle()
	{
		for (;;)
		{
			while (Field)
			{
				if (Field->IsA(T::StaticClass()) && (bIncludeDeprecated || !IsDeprecated(Field)))
				{
					return;
				}
				Field = Field->Next;
			}
			// Nothing is left to walk: Field is null here, which reads as the end. Struct is
			// tested before its super struct because it is null when the iterator was built from
			// null.
			if (!bIncludeSuper || !Struct || !Struct->GetSuperStruct())
			{
				return;
			}
			Struct = Struct->GetSuperStruct();
			// This list may be empty or hold no match, so the outer loop scans it and, if needed,
			// climbs again.
			Field = Struct->ChildProperties;
		}
	}
	static bool IsDeprecated(const FField* InField)
	{
		// The cast yields null for a field that is not a property; such a field has no property
		// flags and never counts as deprecated.
		const FProperty* Property = CastField<FProperty>(InField);
		return Property && Property->HasAnyPropertyFlags(CPF_Deprecated);
	}

	const UStruct* Struct;
	FField* Field;
	bool bIncludeSuper;
	bool bIncludeDeprecated;
};

/** Which fields a search walks besides the struct's own. */
enum class EFieldIterationFlags : uint8
{
	None = 0,
	// Each option has its own bit so they can be combined: Default is 1 | 2 = 3 and IncludeAll is
	// 1 | 2 | 4 = 7.
	IncludeSuper = 1 << 0,
	IncludeDeprecated = 1 << 1,
	IncludeInterfaces = 1 << 2,

	IncludeAll = IncludeSuper | IncludeDeprecated | IncludeInterfaces,
	Default = IncludeSuper | IncludeDeprecated,
};
ENUM_CLASS_FLAGS(EFieldIterationFlags)

/** The first property of type T named FieldName in Owner (and, by default, its super structs); null for NAME_None. */
template <typename T>
T* FindFProperty(const UStruct* Owner, FName FieldName, EFieldIterationFlags IterationFlags = EFieldIterationFlags::Default)
{
	static_assert(std::is_base_of_v<FField, T>, "FindFProperty finds FField-derived types");
	if (FieldName.IsNone())
	{
		return nullptr;
	}
	// The search options are bits, while the iterator takes a separate two-valued enum for each
	// choice, so they are translated one by one.
	const EFieldIteratorFlags::SuperClassFlags Super =
		EnumHasAnyFlags(IterationFlags, EFieldIterationFlags::IncludeSuper) ? EFieldIteratorFlags::IncludeSuper : EFieldIteratorFlags::ExcludeSuper;
	const EFieldIteratorFlags::DeprecatedPropertyFlags Deprecated = EnumHasAnyFlags(IterationFlags, EFieldIterationFlags::IncludeDeprecated)
		? EFieldIteratorFlags::IncludeDeprecated
		: EFieldIteratorFlags::ExcludeDeprecated;
	for (TFieldIterator<T> It(Owner, Super, Deprecated); It; ++It)
	{
		// The struct's own fields come before inherited ones, so its property wins over one of the
		// same name in a super struct. A field of that name but another type is never seen here,
		// because the iterator skips it.
		if (It->GetFName() == FieldName)
		{
			return *It;
		}
	}
	return nullptr;
}
