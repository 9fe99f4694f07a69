// The reflection classes: UField, UStruct, UScriptStruct and UClass.

#pragma once

#include "Containers/Array.h"
#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "Templates/Tuple.h"
#include "UObject/Object.h"
#include "UObject/Script.h"

#include <type_traits>

class FProperty;
class FField;
class UFunction;
struct FFrame;

/** Whether the native class is abstract; the class record carries it. */
struct FCppClassTypeInfoStatic
{
	bool bIsAbstract;
};

template <typename T>
struct TCppClassTypeTraits
{
	enum
	{
		IsAbstract = std::is_abstract_v<T>
	};
};

class COREUOBJECT_API UField : public UObject
{
	DECLARE_CLASS(UField, UObject, CLASS_Abstract | CLASS_Intrinsic, CASTCLASS_UField, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	static void StaticRegisterNativesUField()
	{
	}
	DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(UField)
	static UObject* __VTableCtorCaller(FVTableHelper&)
	{
		return nullptr;
	}

	UField(const FObjectInitializer& ObjectInitializer);
	UField(FVTableHelper& Helper);
	virtual ~UField();

	UField* Next = nullptr;

#if WITH_METADATA
	/** The value of a metadata key, or an empty string. */
	const FString& GetMetaData(const TCHAR* Key) const;
	const FString& GetMetaData(const FName& Key) const;
	const FString* FindMetaData(const TCHAR* Key) const;
	const FString* FindMetaData(const FName& Key) const;
	bool HasMetaData(const TCHAR* Key) const;
	bool HasMetaData(const FName& Key) const;
	void SetMetaData(const TCHAR* Key, const TCHAR* InValue);
	void SetMetaData(const FName& Key, const TCHAR* InValue);
#endif

private:
	friend class UMetaData;
	friend struct FObjectRegistryAccess;

	// The pairs keep the record's order for tests; the map is what lookups and UMetaData read.
	TArray<TPair<FName, FString>> MetaDataPairs;
	TMap<FName, FString> MetaDataMap;
};

class COREUOBJECT_API UStruct : public UField
{
	DECLARE_CLASS(UStruct, UField, CLASS_Intrinsic, CASTCLASS_UField | CASTCLASS_UStruct, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	static void StaticRegisterNativesUStruct()
	{
	}
	DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(UStruct)
	static UObject* __VTableCtorCaller(FVTableHelper&)
	{
		return nullptr;
	}

	UStruct(const FObjectInitializer& ObjectInitializer);
	UStruct(FVTableHelper& Helper);
	virtual ~UStruct();

	/** True when this struct is SomeBase or derives from it; false for null. */
	bool IsChildOf(const UStruct* SomeBase) const;
	template <class T>
	bool IsChildOf() const
	{
		return IsChildOf(T::StaticClass());
	}

	UStruct* GetSuperStruct() const
	{
		return SuperStruct;
	}
	void SetSuperStruct(UStruct* NewSuperStruct)
	{
		SuperStruct = NewSuperStruct;
	}
	int32 GetPropertiesSize() const
	{
		return PropertiesSize;
	}
	int32 GetStructureSize() const
	{
		return PropertiesSize;
	}
	int32 GetMinAlignment() const
	{
		return MinAlignment;
	}

	/** The property of this struct or a super struct with that name, or null. */
	FProperty* FindPropertyByName(FName InName) const;

	/** The struct's own properties, in declaration order. */
	FField* ChildProperties = nullptr;
	UStruct* SuperStruct = nullptr;
	int32 PropertiesSize = 0;
	int32 MinAlignment = 1;

	/** Appends a property at the end of the own properties; the struct owns it. */
	void AddOwnedProperty(FProperty* Property);
};

class COREUOBJECT_API UScriptStruct : public UStruct
{
	DECLARE_CLASS(UScriptStruct, UStruct, CLASS_Intrinsic, CASTCLASS_UField | CASTCLASS_UStruct | CASTCLASS_UScriptStruct, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	static void StaticRegisterNativesUScriptStruct()
	{
	}
	DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(UScriptStruct)
	static UObject* __VTableCtorCaller(FVTableHelper&)
	{
		return nullptr;
	}

	/** Construction and destruction of the native struct. */
	struct ICppStructOps
	{
		ICppStructOps(int32 InSize, int32)
			: Size(InSize)
		{
		}
		virtual ~ICppStructOps() = default;
		virtual void Construct(void* Dest) = 0;
		virtual void Destruct(void* Dest) = 0;
		/** Whether the native type can be copied with its assignment operator. */
		virtual bool HasCopy() = 0;
		/** Assigns ArrayDim elements of Src to Dest; false when the type has no copy. */
		virtual bool Copy(void* Dest, void const* Src, int32 ArrayDim) = 0;
		int32 GetSize() const
		{
			return Size;
		}

	private:
		int32 Size;
	};

	template <class CPPSTRUCT>
	struct TCppStructOps : public ICppStructOps
	{
		TCppStructOps()
			: ICppStructOps(sizeof(CPPSTRUCT), alignof(CPPSTRUCT))
		{
		}
		virtual void Construct(void* Dest) override
		{
			new (Dest) CPPSTRUCT();
		}
		virtual void Destruct(void* Dest) override
		{
			((CPPSTRUCT*)Dest)->~CPPSTRUCT();
		}
		virtual bool HasCopy() override
		{
			return std::is_copy_assignable_v<CPPSTRUCT>;
		}
		virtual bool Copy(void* Dest, void const* Src, int32 ArrayDim) override
		{
			if constexpr (std::is_copy_assignable_v<CPPSTRUCT>)
			{
				for (int32 Index = 0; Index < ArrayDim; ++Index)
				{
					((CPPSTRUCT*)Dest)[Index] = ((const CPPSTRUCT*)Src)[Index];
				}
				return true;
			}
			else
			{
				return false;
			}
		}
	};

	UScriptStruct(const FObjectInitializer& ObjectInitializer);
	UScriptStruct(FVTableHelper& Helper);
	virtual ~UScriptStruct();

	void SetCppStructOps(ICppStructOps* InOps);

	/** Constructs ArrayDim native instances at Dest (memory of GetStructureSize() each, suitably aligned). */
	void InitializeStruct(void* Dest, int32 ArrayDim = 1) const;
	/** Destroys ArrayDim instances at Dest; the memory stays. */
	void DestroyStruct(void* Dest, int32 ArrayDim = 1) const;
	/** Copies ArrayDim instances from Src to Dest with the native type's assignment. */
	void CopyScriptStruct(void* Dest, void const* Src, int32 ArrayDim = 1) const;

	EStructFlags StructFlags = STRUCT_NoFlags;

private:
	ICppStructOps* CppStructOps = nullptr;
};

namespace EIncludeSuperFlag
{
	enum Type
	{
		ExcludeSuper,
		IncludeSuper
	};
}

class COREUOBJECT_API UClass : public UStruct
{
	DECLARE_CLASS(UClass, UStruct, CLASS_Intrinsic, CASTCLASS_UField | CASTCLASS_UStruct | CASTCLASS_UClass, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	static void StaticRegisterNativesUClass()
	{
	}
	DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(UClass)
	static UObject* __VTableCtorCaller(FVTableHelper&)
	{
		return nullptr;
	}

	typedef void (*ClassConstructorType)(const FObjectInitializer&);
	typedef UObject* (*ClassVTableHelperCtorCallerType)(FVTableHelper& Helper);
	typedef UClass* (*StaticClassFunctionType)();

	UClass(const FObjectInitializer& ObjectInitializer);
	UClass(FVTableHelper& Helper);
	virtual ~UClass();

	ClassConstructorType ClassConstructor = nullptr;
	ClassVTableHelperCtorCallerType ClassVTableHelperCtorCaller = nullptr;
	FUObjectCppClassStaticFunctions CppClassStaticFunctions;
	EClassFlags ClassFlags = CLASS_None;
	EClassCastFlags ClassCastFlags = CASTCLASS_None;
	UClass* ClassWithin = nullptr;
	FName ClassConfigName;
	UObject* ClassDefaultObject = nullptr;
	const FCppClassTypeInfoStatic* CppClassInfo = nullptr;

	UClass* GetSuperClass() const
	{
		return (UClass*)GetSuperStruct();
	}
	bool HasAnyClassFlags(EClassFlags FlagsToCheck) const
	{
		return EnumHasAnyFlags(ClassFlags, FlagsToCheck);
	}
	bool HasAllClassFlags(EClassFlags FlagsToCheck) const
	{
		return EnumHasAllFlags(ClassFlags, FlagsToCheck);
	}
	const TCHAR* GetPrefixCPP() const;
	FString GetConfigName() const
	{
		return ClassConfigName.ToString();
	}

	/** The function of this class (or, by default, a super class) with that name, or null. */
	UFunction* FindFunctionByName(FName InName, EIncludeSuperFlag::Type IncludeSuper = EIncludeSuperFlag::IncludeSuper) const;
	void AddFunctionToFunctionMap(UFunction* Function, FName FuncName);
	/** The thunk a native function of this class binds to when its function object is made. */
	void AddNativeFunction(const ANSICHAR* InName, FNativeFuncPtr InPointer);
	FNativeFuncPtr FindNativeFunction(FName InName) const;

	/** The class default object, made on the first request. */
	UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
	template <class T>
	T* GetDefaultObject() const
	{
		return (T*)GetDefaultObject();
	}

private:
	// Classes are tested with IsChildOf; IsA on a class asks about the class object itself.
	using UObjectBaseUtility::IsA;

	TMap<FName, UFunction*> FuncMap;
	TMap<FName, FNativeFuncPtr> NativeFunctionLookup;
};

/** A reflected function: its parameters are its properties, in order, the return value last. */
class COREUOBJECT_API UFunction : public UStruct
{
	DECLARE_CLASS(UFunction, UStruct, CLASS_Intrinsic, CASTCLASS_UField | CASTCLASS_UStruct | CASTCLASS_UFunction, TEXT("/Script/CoreUObject"), COREUOBJECT_API)
	static void StaticRegisterNativesUFunction()
	{
	}
	DEFINE_DEFAULT_OBJECT_INITIALIZER_CONSTRUCTOR_CALL(UFunction)
	static UObject* __VTableCtorCaller(FVTableHelper&)
	{
		return nullptr;
	}

	UFunction(const FObjectInitializer& ObjectInitializer);
	UFunction(FVTableHelper& Helper);
	virtual ~UFunction();

	EFunctionFlags FunctionFlags = FUNC_None;
	uint8 NumParms = 0;
	uint16 ParmsSize = 0;
	/** Where the return value sits in the parameters' memory; 0xFFFF when there is none. */
	uint16 ReturnValueOffset = 0xFFFF;

	bool HasAnyFunctionFlags(EFunctionFlags FlagsToCheck) const
	{
		return (FunctionFlags & FlagsToCheck) != 0;
	}
	bool HasAllFunctionFlags(EFunctionFlags FlagsToCheck) const
	{
		return (FunctionFlags & FlagsToCheck) == FlagsToCheck;
	}
	UClass* GetOwnerClass() const;
	FProperty* GetReturnProperty() const;
	FNativeFuncPtr GetNativeFunc() const
	{
		return Func;
	}
	void SetNativeFunc(FNativeFuncPtr InFunc)
	{
		Func = InFunc;
	}
	/** Binds a native function to the thunk its class registered under its name. */
	void Bind();
	void Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL);

private:
	FNativeFuncPtr Func = nullptr;
};

struct FNameNativePtrPair
{
	const char* NameUTF8;
	FNativeFuncPtr Pointer;
};

/** What a class's StaticRegisterNatives calls to register its thunks. */
struct COREUOBJECT_API FNativeFunctionRegistrar
{
	static void RegisterFunction(UClass* Class, const ANSICHAR* InName, FNativeFuncPtr InPointer);
	static void RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions);
};

/** Builds a native class object into ReturnClass; called once by each class's GetPrivateStaticClass. */
COREUOBJECT_API void GetPrivateStaticClassBody(const TCHAR* PackageName, const TCHAR* Name, UClass*& ReturnClass, void (*RegisterNativeFunc)(),
	uint32 InSize, uint32 InAlignment, EClassFlags InClassFlags, EClassCastFlags InClassCastFlags, const TCHAR* InConfigName,
	UClass::ClassConstructorType InClassConstructor, UClass::ClassVTableHelperCtorCallerType InClassVTableHelperCtorCaller,
	FUObjectCppClassStaticFunctions&& InCppClassStaticFunctions, UClass::StaticClassFunctionType InSuperClassFn,
	UClass::StaticClassFunctionType InWithinClassFn);

COREUOBJECT_API UScriptStruct* GetStaticStruct(UScriptStruct* (*RegisterFn)(), UObject* StructOuter, const TCHAR* StructName);

template <class T>
void InternalConstructor(const FObjectInitializer& X)
{
	T::__DefaultConstructor(X);
}

template <class T>
UObject* InternalVTableHelperCtorCaller(FVTableHelper& Helper)
{
	return T::__VTableCtorCaller(Helper);
}

/** The struct object of a native struct; generated headers declare the specialisations. */
template <class T>
UScriptStruct* StaticStruct()
{
	return T::StaticStruct();
}

template <class T>
const T* GetDefault()
{
	return (const T*)T::StaticClass()->GetDefaultObject();
}

template <class T>
const T* GetDefault(UClass* Class)
{
	return (const T*)Class->GetDefaultObject();
}

COREUOBJECT_API UClass* Z_Construct_UClass_UField();
COREUOBJECT_API UClass* Z_Construct_UClass_UStruct();
COREUOBJECT_API UClass* Z_Construct_UClass_UScriptStruct();
COREUOBJECT_API UClass* Z_Construct_UClass_UClass();
COREUOBJECT_API UClass* Z_Construct_UClass_UClass_NoRegister();
COREUOBJECT_API UClass* Z_Construct_UClass_UPackage();
COREUOBJECT_API UClass* Z_Construct_UClass_UFunction();
