// Small shared definitions: INDEX_NONE, force-init tags and the pure-virtual helper.

#pragma once

#include "HAL/Platform.h"

enum
{
	INDEX_NONE = -1
};
enum
{
	UNICODE_BOM = 0xfeff
};

enum EForceInit
{
	ForceInit,
	ForceInitToZero
};
enum EInPlace
{
	InPlace
};

enum class EAllowShrinking : uint8
{
	No,
	Yes
};

namespace UE::Core::Private
{
	[[noreturn]] DLLEXPORT void PureVirtualCalled(const char* FunctionName);
}

// Engine classes that must stay instantiable (for reflection) mark "abstract" functions this way.
#define PURE_VIRTUAL(func, ...)                        \
	{                                                  \
		::UE::Core::Private::PureVirtualCalled(#func); \
		__VA_ARGS__                                    \
	}

#define UE_ARRAY_COUNT(array) (sizeof(array) / sizeof((array)[0]))
#define STRUCT_OFFSET(struc, member) offsetof(struc, member)
#define ANONYMOUS_VARIABLE(Name) UE_JOIN(Name, __LINE__)
#define UE_JOIN(a, b) UE_JOIN_INNER(a, b)
#define UE_JOIN_INNER(a, b) a##b
