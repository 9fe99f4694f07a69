// Test support for the style registry: what is registered, and a clean slate between tests (the
// host's end of Slate's framework clears it too).

#pragma once

#include "CoreMinimal.h"

namespace standin
{
	// The names of the registered style sets, in registration order.
	SLATECORE_API TArray<FName> registered_style_names();

	// Forgets every registered style (the styles themselves belong to their owners).
	SLATECORE_API void reset_style_registry();
}
