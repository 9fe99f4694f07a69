// Copyright kelvimo. All Rights Reserved.

#include "kelvimoCommands.h"

// Registers the window command as a push button with no default key chord, FInputChord() being
// empty.
#define LOCTEXT_NAMESPACE "FkelvimoModule"

void FkelvimoCommands::RegisterCommands()
{
	UI_COMMAND(OpenPluginWindow, "kelvimo", "Bring up kelvimo window", EUserInterfaceActionType::Button, FInputChord());
}

#undef LOCTEXT_NAMESPACE
