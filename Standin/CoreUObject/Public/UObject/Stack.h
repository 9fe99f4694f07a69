// FFrame: one call's frame of the script virtual machine. Native thunks called through ProcessEvent
// read their parameters from it, one property of the function after another.

#pragma once

#include "CoreTypes.h"
#include "UObject/Script.h"
#include "UObject/UnrealType.h"
#include "standin/unsupported.h"

class UFunction;
class UObject;

struct FFrame
{
	UFunction* Node;
	UObject* Object;
	/** Bytecode; none for a native call made through ProcessEvent. */
	uint8* Code;
	/** The parameters' memory, laid out as the function's properties say. */
	uint8* Locals;
	/** The next parameter a native thunk reads. */
	FField* PropertyChainForCompiledIn;

	FFrame(UObject* InObject, UFunction* InNode, void* InLocals, FFrame* InPreviousFrame = nullptr, FField* InPropertyChainForCompiledIn = nullptr)
		: Node(InNode)
		, Object(InObject)
		, Code(nullptr)
		, Locals((uint8*)InLocals)
		, PropertyChainForCompiledIn(InPropertyChainForCompiledIn)
	{
		(void)InPreviousFrame;
	}

	/** Reads the next parameter into Result (a bool as a uint32, as the virtual machine keeps it). */
	template <class TProperty>
	void StepCompiledIn(void* const Result)
	{
		if (Code)
		{
			STANDIN_UNSUPPORTED("FFrame::StepCompiledIn with script bytecode");
		}
		FProperty* Property = (FProperty*)PropertyChainForCompiledIn;
		checkf(Property, TEXT("a native function read more parameters than its function has"));
		PropertyChainForCompiledIn = Property->Next;
		Property->CopyCompleteValueToScriptVM(Result, Property->ContainerPtrToValuePtr<uint8>(Locals));
	}
};
