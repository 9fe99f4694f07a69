// The macros a generated thunk reads its parameters with.

#pragma once

#include "UObject/Stack.h"

// Declares one local per parameter and fills it from the FFrame named Stack; each step advances
// the frame's property chain, so the macros must follow the function's parameter order.
#define P_GET_PROPERTY(PropertyType, ParamName)                                 \
	PropertyType::TCppType ParamName = PropertyType::GetDefaultPropertyValue(); \
	Stack.StepCompiledIn<PropertyType>(&ParamName);

// The local is a uint32, not a bool, because the step writes four bytes.
#define P_GET_UBOOL(ParamName) \
	uint32 ParamName = 0;      \
	Stack.StepCompiledIn<FBoolProperty>(&ParamName);

// Adds 1 when there is bytecode and 0 when Code is null, so a null pointer stays null.
#define P_FINISH Stack.Code += !!Stack.Code;

#define P_NATIVE_BEGIN {
#define P_NATIVE_END }
