// Shared Slate value types. Widget style structs join this header as widgets need them.

#pragma once

#include "CoreMinimal.h"

// The state of a check box, and of a checkable menu action.
enum class ECheckBoxState : uint8
{
	Unchecked,
	Checked,
	Undetermined,
};
