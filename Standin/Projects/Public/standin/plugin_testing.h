// Test helpers for the plug-in manager: what a test needs that the engine offers no public way to do.

#pragma once

#include "CoreTypes.h"

namespace standin
{
	// Forgets every plug-in search folder and every discovered plug-in, as in a fresh editor.
	PROJECTS_API void reset_plugin_manager();
}
