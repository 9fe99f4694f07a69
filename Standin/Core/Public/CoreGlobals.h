// Process-wide globals: GLog, LogTemp and the editor flags.

#pragma once

#include "CoreTypes.h"
#include "Logging/LogMacros.h"
#include "Misc/OutputDeviceRedirector.h"

extern DLLEXPORT FOutputDeviceRedirector* GLog;
extern DLLEXPORT bool GIsEditor;
extern DLLEXPORT bool GIsRunning;
extern DLLEXPORT bool GIsCriticalError;

DLLEXPORT DECLARE_LOG_CATEGORY_EXTERN(LogTemp, Log, All);
DLLEXPORT DECLARE_LOG_CATEGORY_EXTERN(LogOutputDevice, Log, All);
