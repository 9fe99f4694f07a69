// Calling reflected functions as the script virtual machine does: native thunks registered by
// name, bound to the function objects, and run through ProcessEvent with a frame over the caller's
// parameters.

#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/Object.h"
#include "UObject/Script.h"
#include "UObject/Stack.h"
#include "standin/unsupported.h"

void UFunction::Invoke(UObject* Obj, FFrame& Stack, RESULT_DECL)
{
	checkf(Func, TEXT("the function %s is not bound to native code"), *GetName());
	Func(Obj, Stack, RESULT_PARAM);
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

void UObject::ProcessEvent(UFunction* Function, void* Parms)
{
	checkf(Function, TEXT("ProcessEvent with no function"));
	if (!Function->HasAnyFunctionFlags(FUNC_Native))
	{
		STANDIN_UNSUPPORTED("ProcessEvent of a function that is not native (a blueprint's script)");
	}
	uint8* ReturnValueAddress = Function->ReturnValueOffset != 0xFFFF ? (uint8*)Parms + Function->ReturnValueOffset : nullptr;
	FFrame NewStack(this, Function, Parms, nullptr, Function->ChildProperties);
	Function->Invoke(this, NewStack, ReturnValueAddress);
}
