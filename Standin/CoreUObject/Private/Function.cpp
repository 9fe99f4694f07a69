// Reflected functions: the function objects the header tool's records make, the native thunks they
// bind to, and calling them through ProcessEvent as the script virtual machine does.

#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Stack.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UnrealType.h"
#include "object_registry.h"
#include "standin/unsupported.h"

// Builds reflected functions and runs them. Thunks are first stored on a class by name, through
// FNativeFunctionRegistrar or AddNativeFunction. ConstructUFunction then makes the function object
// from its record, adds its properties and calls Bind, which fetches the matching thunk into Func.
// ProcessEvent wraps the parameter block in a stack frame and calls Func through Invoke. The order
// matters: a native function bound before its thunk is registered fails Bind's check.
IMPLEMENT_CLASS_NO_AUTO_REGISTRATION(UFunction);

UClass* Z_Construct_UClass_UFunction()
{
	UClass* Class = UFunction::StaticClass();
	Class->ClassFlags |= CLASS_Constructed | CLASS_Native;
	return Class;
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

void UFunction::Bind()
{
	UClass* Owner = GetOwnerClass();
	Func = Owner ? Owner->FindNativeFunction(GetFName()) : nullptr;
	checkf(Func || !HasAnyFunctionFlags(FUNC_Native), TEXT("the native function %s::%s has no thunk registered"), Owner ? *Owner->GetName() : TEXT("?"),
		*GetName());
}

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	checkf(Func, TEXT("the function %s is not bound to native code"), *GetName());
	Func(Obj, Stack, RESULT_PARAM);
}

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

// FuncMap holds function objects for FindFunctionByName; the raw thunks that Bind needs are kept
// apart in NativeFunctionLookup.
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

void FNativeFunctionRegistrar::RegisterFunction(UClass* Class, const ANSICHAR* InName, FNativeFuncPtr InPointer)
{
	Class->AddNativeFunction(InName, InPointer);
}

void FNativeFunctionRegistrar::RegisterFunctions(UClass* Class, const FNameNativePtrPair* InArray, int32 NumFunctions)
{
	for (int32 Index = 0; Index < NumFunctions; ++Index)
	{
		Class->AddNativeFunction(InArray[Index].NameUTF8, InArray[Index].Pointer);
	}
}

// Parms must point to a block laid out as the function's properties describe, with room for the
// return value if there is one.
void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	checkf(Function, TEXT("ProcessEvent with no function"));
	if (!Function->HasAnyFunctionFlags(FUNC_Native))
	{
		STANDIN_UNSUPPORTED("ProcessEvent of a function that is not native (a blueprint's script)");
	}
	// 0xFFFF marks a function without a return value. An offset of 8 gives Parms + 8, so the
	// caller finds the result inside its own parameter block.
	uint8* ReturnValueAddress = Function->ReturnValueOffset != 0xFFFF ? (uint8*)Parms + Function->ReturnValueOffset : nullptr;
	FFrame NewStack(this, Function, Parms, nullptr, Function->ChildProperties);
	Function->Invoke(this, NewStack, ReturnValueAddress);
}

void UECodeGen_Private::ConstructUFunction(UFunction** SingletonPtr, const FFunctionParams& Params)
{
	// A filled singleton means the function was built earlier, so repeated requests make no second
	// object.
	if (*SingletonPtr)
	{
		return;
	}
	UObject* Outer = Params.OuterFunc ? Params.OuterFunc() : nullptr;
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
	// The flags must be set before Bind runs below, because its check reads FUNC_Native.
	Function->FunctionFlags = Params.FunctionFlags;
	Function->ParmsSize = Params.StructureSize;
	Function->PropertiesSize = Params.StructureSize;
	standin::uobject::ConstructProperties(Function, Params.PropertyArray, Params.NumProperties);
	// A return value that also carries CPF_Parm is counted as a parameter: two inputs and such a
	// return add 3 to NumParms. The offset stored here is the one ProcessEvent adds to Parms.
	for (TFieldIterator<FProperty> It(Function, EFieldIteratorFlags::ExcludeSuper); It; ++It)
	{
		if (It->HasAnyPropertyFlags(CPF_Parm))
		{
			++Function->NumParms;
		}
		if (It->HasAnyPropertyFlags(CPF_ReturnParm))
		{
			Function->ReturnValueOffset = (uint16)It->GetOffset_ForInternal();
		}
	}
#if WITH_METADATA
	standin::uobject::AddMetaData(Function, Params.MetaDataArray, Params.NumMetaData);
#endif
	Function->Bind();
}
