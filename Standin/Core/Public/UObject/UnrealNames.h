// Hard-coded names. Only None is needed by this stand-in.

#pragma once

#include "CoreTypes.h"

enum class EName : uint32
{
	None = 0,
	MaxHardcodedNameIndex,
};

inline constexpr EName NAME_None = EName::None;

#define NAME_NO_NUMBER_INTERNAL 0
#define NAME_INTERNAL_TO_EXTERNAL(x) ((x)-1)
