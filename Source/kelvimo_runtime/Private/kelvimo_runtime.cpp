// Copyright kelvimo. All Rights Reserved.

#include "Modules/ModuleInterface.h"
#include "Modules/ModuleManager.h"
#include "kelvimo_source.h"

/** The companion module: the plug-in's current source lives no longer than the module. */
class Fkelvimo_runtimeModule : public IModuleInterface
{
public:
	virtual void ShutdownModule() override
	{
		// Released while the engine's socket subsystem is still up, rather than by the static
		// destructors at exit, after it has gone.
		FKelvimoSource::SetInstance(nullptr);
	}
};

IMPLEMENT_MODULE(Fkelvimo_runtimeModule, kelvimo_runtime)
