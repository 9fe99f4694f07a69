// What the editor keeps through its garbage collections.

#pragma once

#include "CoreGlobals.h"
#include "UObject/ObjectMacros.h"

/** Objects carrying any of these flags survive a collection: Standalone assets in the editor, nothing in a game. */
#define GARBAGE_COLLECTION_KEEPFLAGS (GIsEditor ? RF_Standalone : RF_NoFlags)
