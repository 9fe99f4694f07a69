// The interface every module object implements; the module manager drives it.

#pragma once

#include "CoreTypes.h"

class IModuleInterface
{
public:
	// The module manager deletes module objects through this destructor.
	virtual ~IModuleInterface()
	{
	}

	// Called right after the module's file is loaded and the module object is created.
	virtual void StartupModule()
	{
	}

	// Called before the module is unloaded, ahead of other modules' shut-down, to break cycles.
	virtual void PreUnloadCallback()
	{
	}

	// Called after the module has been reloaded.
	virtual void PostLoadCallback()
	{
	}

	// Called before the module is unloaded, right before the module object is destroyed; also
	// during normal shut-down, in the reverse order of start-up.
	virtual void ShutdownModule()
	{
	}

	// Whether the module may be unloaded and loaded again while the application runs.
	virtual bool SupportsDynamicReloading()
	{
		return true;
	}

	// Whether the module manager shuts this module down automatically when the application exits.
	virtual bool SupportsAutomaticShutdown()
	{
		return true;
	}

	// Whether this is a game module.
	virtual bool IsGameModule() const
	{
		return false;
	}
};
