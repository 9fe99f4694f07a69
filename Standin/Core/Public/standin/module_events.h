// Module lifetime events for modules above Core (the object system) that Core cannot call directly.
//
// The module manager broadcasts "unloading" right before it closes a module's library, so that
// whatever the library registered (its reflection package, classes and their objects) is dropped
// while its code is still mapped.

#pragma once

#include "CoreTypes.h"

#include <functional>

namespace standin
{
	using module_event_callback = std::function<void(const TCHAR* ModuleName)>;

	/** Adds a callback for modules about to be unloaded; returns a handle for removal. */
	DLLEXPORT uint64 on_module_unloading(module_event_callback Callback);

	/** Called by the module manager before it closes the module's library. */
	DLLEXPORT void broadcast_module_unloading(const TCHAR* ModuleName);
} // namespace standin
