// Global object functions: creating and finding objects, the transient package, garbage
// collection, and the records generated code builds packages, classes and structs from.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/UnrealString.h"
#include "UObject/Script.h"
#include "UObject/NameTypes.h"
#include "UObject/ObjectMacros.h"

class UObject;
class UClass;
class UPackage;
class UScriptStruct;
class UFunction;
class UEnum;
class FProperty;
template <typename T>
class TObjectPtr;
class FObjectInstancingGraph;
struct FCppClassTypeInfoStatic;

/** Argument of the constructors the engine runs for virtual-table lookup (hot reload). */
class FVTableHelper
{
public:
	FVTableHelper() = default;
};

COREUOBJECT_API UPackage* GetTransientPackage();

/** Allocates the memory of a new object of the class and records its header; the class constructor runs afterwards. */
COREUOBJECT_API UObject* StaticAllocateObject(const UClass* Class, UObject* InOuter, FName Name, EObjectFlags SetFlags,
	EInternalObjectFlags InternalSetFlags = EInternalObjectFlags::None, bool bCanReuseSubobjects = false, bool* bOutReusedSubobject = nullptr,
	UPackage* ExternalPackage = nullptr);

/** Handed to every object constructor: which object is being built and of which class. */
class COREUOBJECT_API FObjectInitializer
{
public:
	FObjectInitializer();
	FObjectInitializer(UObject* InObj, UObject* InObjectArchetype = nullptr, bool bInCopyTransientsFromClassDefaults = false, bool bInShouldInitializeProps = true);
	~FObjectInitializer();

	UObject* GetObj() const
	{
		return Obj;
	}
	UClass* GetClass() const;

	/** The initializer of the object under construction on this thread. */
	static FObjectInitializer& Get();

	template <class TReturnType>
	TReturnType* CreateDefaultSubobject(UObject* Outer, FName SubobjectName, bool bTransient = false) const
	{
		return static_cast<TReturnType*>(CreateDefaultSubobject(Outer, SubobjectName, TReturnType::StaticClass(), TReturnType::StaticClass(), true, bTransient));
	}
	UObject* CreateDefaultSubobject(UObject* Outer, FName SubobjectFName, const UClass* ReturnType, const UClass* ClassToCreateByDefault, bool bIsRequired, bool bIsTransient) const;

private:
	UObject* Obj = nullptr;
	FObjectInitializer* Previous = nullptr;
	bool bPushed = false;
};

struct FStaticConstructObjectParameters
{
	const UClass* Class = nullptr;
	UObject* Outer = nullptr;
	FName Name;
	EObjectFlags SetFlags = RF_NoFlags;
	EInternalObjectFlags InternalSetFlags = EInternalObjectFlags::None;
	bool bCopyTransientsFromClassDefaults = false;
	bool bAssumeTemplateIsArchetype = false;
	UObject* Template = nullptr;
	FObjectInstancingGraph* InstanceGraph = nullptr;
	UPackage* ExternalPackage = nullptr;

	explicit FStaticConstructObjectParameters(const UClass* InClass)
		: Class(InClass)
	{
	}
};

COREUOBJECT_API UObject* StaticConstructObject_Internal(const FStaticConstructObjectParameters& Params);

/** A name for a new object of the class that no object in the outer has yet. */
COREUOBJECT_API FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName = NAME_None);

template <class T>
T* NewObject(UObject* Outer, const UClass* Class, FName Name = NAME_None, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr,
	bool bCopyTransientsFromClassDefaults = false, FObjectInstancingGraph* InInstanceGraph = nullptr, UPackage* ExternalPackage = nullptr)
{
	FStaticConstructObjectParameters Params(Class);
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	Params.bCopyTransientsFromClassDefaults = bCopyTransientsFromClassDefaults;
	Params.InstanceGraph = InInstanceGraph;
	Params.ExternalPackage = ExternalPackage;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <class T>
T* NewObject(UObject* Outer = (UObject*)GetTransientPackage())
{
	FStaticConstructObjectParameters Params(T::StaticClass());
	Params.Outer = Outer;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

template <class T>
T* NewObject(UObject* Outer, FName Name, EObjectFlags Flags = RF_NoFlags, UObject* Template = nullptr, bool bCopyTransientsFromClassDefaults = false,
	FObjectInstancingGraph* InInstanceGraph = nullptr)
{
	FStaticConstructObjectParameters Params(T::StaticClass());
	Params.Outer = Outer;
	Params.Name = Name;
	Params.SetFlags = Flags;
	Params.Template = Template;
	Params.bCopyTransientsFromClassDefaults = bCopyTransientsFromClassDefaults;
	Params.InstanceGraph = InInstanceGraph;
	return static_cast<T*>(StaticConstructObject_Internal(Params));
}

/**
 * Finds an object by name. With an outer, Name is the object's name in it; without one, Name is a
 * path ("/Script/Module" for a package, "/Script/Module.Class", "Package.Outer:Object").
 */
COREUOBJECT_API UObject* StaticFindObject(UClass* Class, UObject* InOuter, const TCHAR* Name, bool ExactClass = false);
COREUOBJECT_API UObject* StaticFindObjectFast(UClass* Class, UObject* InOuter, FName InName, bool ExactClass = false,
	EObjectFlags ExclusiveFlags = RF_NoFlags, EInternalObjectFlags ExclusiveInternalFlags = EInternalObjectFlags::None);
COREUOBJECT_API UObject* StaticFindFirstObject(UClass* Class, const TCHAR* Name);
/** Finds an object; there is nothing to load in this host, so a missing object is null. */
COREUOBJECT_API UObject* StaticLoadObject(UClass* Class, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0,
	void* Sandbox = nullptr, bool bAllowObjectReconciliation = true, const void* InstancingContext = nullptr);
COREUOBJECT_API UClass* StaticLoadClass(UClass* BaseClass, UObject* InOuter, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0,
	void* Sandbox = nullptr);

/** The package of that name already in memory, or null; never loads one. */
COREUOBJECT_API UPackage* FindPackage(UObject* InOuter, const TCHAR* PackageName);

template <class T>
inline T* FindObject(UObject* Outer, const TCHAR* Name, bool ExactClass = false)
{
	return (T*)StaticFindObject(T::StaticClass(), Outer, Name, ExactClass);
}

template <class T>
inline T* FindFirstObject(const TCHAR* Name)
{
	return (T*)StaticFindFirstObject(T::StaticClass(), Name);
}

template <class T>
inline UClass* LoadClass(UObject* Outer, const TCHAR* Name, const TCHAR* Filename = nullptr, uint32 LoadFlags = 0, void* Sandbox = nullptr)
{
	return StaticLoadClass(T::StaticClass(), Outer, Name, Filename, LoadFlags, Sandbox);
}

/**
 * Reclaims every object that nothing reachable refers to. Reachable: rooted objects, objects carrying
 * any of KeepFlags, compiled-in types and their default objects, what FGCObjects report, and whatever
 * those reach through their class, their outer, their reflected object properties and their class's
 * AddReferencedObjects. Objects marked as garbage go even if referenced (and their inner objects with
 * them); the references to them that collection traces are cleared. Destruction runs, memory is
 * freed, and weak pointers to them read null afterwards.
 */
COREUOBJECT_API void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge = true);

/**
 * What an object's AddReferencedObjects or an FGCObject reports its references to. A reference the
 * collection finds to a garbage object is set to null through the reference passed.
 */
class COREUOBJECT_API FReferenceCollector
{
public:
	virtual ~FReferenceCollector();

	template <class UObjectType>
	void AddReferencedObject(UObjectType*& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		HandleObjectReference(*(UObject**)&Object, ReferencingObject, ReferencingProperty);
	}
	template <class UObjectType>
	void AddReferencedObject(const UObjectType*& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		HandleObjectReference(*(UObject**)const_cast<UObjectType**>(&Object), ReferencingObject, ReferencingProperty);
	}
	template <class UObjectType>
	void AddReferencedObject(TObjectPtr<UObjectType>& Object, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		UObject* Raw = Object.Get();
		HandleObjectReference(Raw, ReferencingObject, ReferencingProperty);
		if (!Raw)
		{
			Object = nullptr;
		}
	}
	template <class UObjectType>
	void AddReferencedObjects(TArray<UObjectType*>& ObjectArray, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		for (UObjectType*& Object : ObjectArray)
		{
			AddReferencedObject(Object, ReferencingObject, ReferencingProperty);
		}
	}
	template <class UObjectType>
	void AddReferencedObjects(TArray<TObjectPtr<UObjectType>>& ObjectArray, const UObject* ReferencingObject = nullptr, const FProperty* ReferencingProperty = nullptr)
	{
		for (TObjectPtr<UObjectType>& Object : ObjectArray)
		{
			AddReferencedObject(Object, ReferencingObject, ReferencingProperty);
		}
	}

	virtual void HandleObjectReference(UObject*& InObject, const UObject* InReferencingObject, const FProperty* InReferencingProperty) = 0;
};

COREUOBJECT_API UPackage* CreatePackage(const TCHAR* PackageName);

// Records the header tool writes; the engine builds packages, classes and structs from them.
typedef void (*SetterFuncPtr)(void* InContainer, const void* InValue);
typedef void (*GetterFuncPtr)(const void* InContainer, void* OutValue);

namespace UECodeGen_Private
{
	enum class EPropertyGenFlags : uint32
	{
		None = 0x00,
		Byte = 0x00,
		Int8 = 0x01,
		Int16 = 0x02,
		Int = 0x03,
		Int64 = 0x04,
		UInt16 = 0x05,
		UInt32 = 0x06,
		UInt64 = 0x07,
		UnsizedInt = 0x08,
		UnsizedUInt = 0x09,
		Float = 0x0A,
		Double = 0x0B,
		Bool = 0x0C,
		SoftClass = 0x0D,
		WeakObject = 0x0E,
		LazyObject = 0x0F,
		SoftObject = 0x10,
		Class = 0x11,
		Object = 0x12,
		Interface = 0x13,
		Name = 0x14,
		Str = 0x15,
		Array = 0x16,
		Map = 0x17,
		Set = 0x18,
		Struct = 0x19,
		Delegate = 0x1A,
		InlineMulticastDelegate = 0x1B,
		SparseMulticastDelegate = 0x1C,
		Text = 0x1D,
		Enum = 0x1E,
		FieldPath = 0x1F,
		LargeWorldCoordinatesReal = 0x20,

		NativeBool = 0x40,
		ObjectPtr = 0x40,
	};
	ENUM_CLASS_FLAGS(EPropertyGenFlags);

	constexpr EPropertyGenFlags PropertyTypeMask = (EPropertyGenFlags)0x3F;

#if WITH_METADATA
	struct FMetaDataPairParam
	{
		const char* NameUTF8;
		const char* ValueUTF8;
	};
#endif

	// Every property record starts with these fields, in this order.
	struct FPropertyParamsBase
	{
		const char* NameUTF8;
		const char* RepNotifyFuncUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Flags;
		EObjectFlags ObjectFlags;
		SetterFuncPtr SetterFunc;
		GetterFuncPtr GetterFunc;
		uint16 ArrayDim;
	};

	struct FGenericPropertyParams
	{
		const char* NameUTF8;
		const char* RepNotifyFuncUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Flags;
		EObjectFlags ObjectFlags;
		SetterFuncPtr SetterFunc;
		GetterFuncPtr GetterFunc;
		uint16 ArrayDim;
		uint16 Offset;
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	struct FBytePropertyParams
	{
		const char* NameUTF8;
		const char* RepNotifyFuncUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Flags;
		EObjectFlags ObjectFlags;
		SetterFuncPtr SetterFunc;
		GetterFuncPtr GetterFunc;
		uint16 ArrayDim;
		uint16 Offset;
		UEnum* (*EnumFunc)();
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	struct FBoolPropertyParams
	{
		const char* NameUTF8;
		const char* RepNotifyFuncUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Flags;
		EObjectFlags ObjectFlags;
		SetterFuncPtr SetterFunc;
		GetterFuncPtr GetterFunc;
		uint16 ArrayDim;
		uint32 ElementSize;
		SIZE_T SizeOfOuter;
		void (*SetBitFunc)(void* Obj);
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	struct FObjectPropertyParams
	{
		const char* NameUTF8;
		const char* RepNotifyFuncUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Flags;
		EObjectFlags ObjectFlags;
		SetterFuncPtr SetterFunc;
		GetterFuncPtr GetterFunc;
		uint16 ArrayDim;
		uint16 Offset;
		UClass* (*ClassFunc)();
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	struct FClassPropertyParams
	{
		const char* NameUTF8;
		const char* RepNotifyFuncUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Flags;
		EObjectFlags ObjectFlags;
		SetterFuncPtr SetterFunc;
		GetterFuncPtr GetterFunc;
		uint16 ArrayDim;
		uint16 Offset;
		UClass* (*ClassFunc)();
		UClass* (*MetaClassFunc)();
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	struct FStructPropertyParams
	{
		const char* NameUTF8;
		const char* RepNotifyFuncUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Flags;
		EObjectFlags ObjectFlags;
		SetterFuncPtr SetterFunc;
		GetterFuncPtr GetterFunc;
		uint16 ArrayDim;
		uint16 Offset;
		UScriptStruct* (*ScriptStructFunc)();
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	// The element record follows an array record in the property list.
	struct FArrayPropertyParams
	{
		const char* NameUTF8;
		const char* RepNotifyFuncUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Flags;
		EObjectFlags ObjectFlags;
		SetterFuncPtr SetterFunc;
		GetterFuncPtr GetterFunc;
		uint16 ArrayDim;
		uint16 Offset;
		EArrayPropertyFlags ArrayFlags;
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	// The key record, then the value record, follow a map record in the property list.
	struct FMapPropertyParams
	{
		const char* NameUTF8;
		const char* RepNotifyFuncUTF8;
		EPropertyFlags PropertyFlags;
		EPropertyGenFlags Flags;
		EObjectFlags ObjectFlags;
		SetterFuncPtr SetterFunc;
		GetterFuncPtr GetterFunc;
		uint16 ArrayDim;
		uint16 Offset;
		EMapPropertyFlags MapFlags;
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	struct FClassFunctionLinkInfo
	{
		UFunction* (*CreateFuncPtr)();
		const char* FuncNameUTF8;
	};

	struct FImplementedInterfaceParams
	{
		UClass* (*ClassFunc)();
		int32 Offset;
		bool bImplementedByK2;
	};

	struct FClassParams
	{
		UClass* (*ClassNoRegisterFunc)();
		const char* ClassConfigNameUTF8;
		const ::FCppClassTypeInfoStatic* CppClassInfo;
		UObject* (*const* DependencySingletonFuncArray)();
		const FClassFunctionLinkInfo* FunctionLinkArray;
		const FPropertyParamsBase* const* PropertyArray;
		const FImplementedInterfaceParams* ImplementedInterfaceArray;
		uint32 NumDependencySingletons : 4;
		uint32 NumFunctions : 11;
		uint32 NumProperties : 11;
		uint32 NumImplementedInterfaces : 6;
		uint32 ClassFlags;
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	struct FPackageParams
	{
		const char* NameUTF8;
		UObject* (*const* SingletonFuncArray)();
		int32 NumSingletons;
		uint32 PackageFlags;
		uint32 BodyCRC;
		uint32 DeclarationsCRC;
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	struct FStructParams
	{
		UObject* (*OuterFunc)();
		UScriptStruct* (*SuperFunc)();
		void* (*StructOpsFunc)();
		const char* NameUTF8;
		const FPropertyParamsBase* const* PropertyArray;
		uint16 NumProperties;
		int32 SizeOf;
		int32 AlignOf;
		EObjectFlags ObjectFlags;
		uint32 StructFlags;
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	// The order of NumProperties and StructureSize is the one generated code was seen with; both
	// are packed counts in 5.3.
	struct FFunctionParams
	{
		UObject* (*OuterFunc)();
		UFunction* (*SuperFunc)();
		const char* NameUTF8;
		const char* OwningClassName;
		const char* DelegateName;
		const FPropertyParamsBase* const* PropertyArray;
		uint16 NumProperties;
		uint16 StructureSize;
		EObjectFlags ObjectFlags;
		EFunctionFlags FunctionFlags;
		uint16 RPCId;
		uint16 RPCResponseId;
#if WITH_METADATA
		uint16 NumMetaData;
		const FMetaDataPairParam* MetaDataArray;
#endif
	};

	COREUOBJECT_API void ConstructUPackage(UPackage*& OutPackage, const FPackageParams& Params);
	COREUOBJECT_API void ConstructUFunction(UFunction** SingletonPtr, const FFunctionParams& Params);
	COREUOBJECT_API void ConstructUClass(UClass*& OutClass, const FClassParams& Params);
	COREUOBJECT_API void ConstructUScriptStruct(UScriptStruct*& OutStruct, const FStructParams& Params);
} // namespace UECodeGen_Private
