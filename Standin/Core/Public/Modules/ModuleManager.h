// The module manager: loads module files, creates their module objects, starts and shuts them down.
//
// A module named X lives in the file "libUnrealEditor-X.so" in one of the binaries folders the
// manager knows. Loading it opens the file, calls the file's exported InitializeModule for the
// module object, then StartupModule. Unloading calls ShutdownModule, deletes the object and, when
// allowed to unload code outside shut-down, closes the file.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Misc/AssertionMacros.h"
#include "Modules/ModuleInterface.h"
#include "UObject/NameTypes.h"

#include <new>

// The signature of the entry every module file exports as "InitializeModule".
typedef IModuleInterface* (*FInitializeModuleFunctionPtr)(void);

class FModuleManager
{
public:
	static CORE_API FModuleManager& Get();

	// Loads and starts the module, or returns the loaded one. Null (with a Warning in the log)
	// when the file is missing, cannot be opened, exports no InitializeModule, or that returns null.
	CORE_API IModuleInterface* LoadModule(const FName InModuleName);

	// As LoadModule, but a module that does not load is a fatal error.
	CORE_API IModuleInterface& LoadModuleChecked(const FName InModuleName);

	// The module object of a loaded module, or null.
	CORE_API IModuleInterface* GetModule(const FName InModuleName);

	CORE_API bool IsModuleLoaded(const FName InModuleName) const;

	// Shuts the module down and deletes its object. The file is closed, and the classes its code
	// registered go with it, only with bAllowUnloadCode and not bIsShutdown (at shut-down the engine
	// leaves module files mapped), and only when no other loaded file needs it; otherwise the code
	// stays mapped with its classes, and loading the module again starts it from the same code.
	// False when it was not loaded.
	CORE_API bool UnloadModule(const FName InModuleName, bool bIsShutdown = false, bool bAllowUnloadCode = true);

	// Shuts down and unloads every module that supports automatic shut-down, in the reverse order
	// of loading, after giving each its PreUnloadCallback; their files stay mapped, as at engine exit.
	CORE_API void UnloadModulesAtShutdown();

	// Adds a folder in which module files are looked for; folders are searched in the order added.
	CORE_API void AddBinariesDirectory(const TCHAR* InDirectory, bool bIsGameDirectory);

	// The file a loaded module came from, or the file a module would be loaded from; empty when
	// there is none.
	CORE_API FString GetModuleFilename(const FName ModuleName) const;

	template <typename TModuleInterface>
	static TModuleInterface& LoadModuleChecked(const FName InModuleName)
	{
		IModuleInterface& ModuleInterface = FModuleManager::Get().LoadModuleChecked(InModuleName);
		return static_cast<TModuleInterface&>(ModuleInterface);
	}

	template <typename TModuleInterface>
	static TModuleInterface* GetModulePtr(const FName InModuleName)
	{
		return static_cast<TModuleInterface*>(FModuleManager::Get().GetModule(InModuleName));
	}

	FModuleManager(const FModuleManager&) = delete;
	FModuleManager& operator=(const FModuleManager&) = delete;

private:
	FModuleManager() = default;
};

// Routing of allocations per module is not needed by the stand-in.
#define PER_MODULE_BOILERPLATE
#define PER_MODULE_BOILERPLATE_ANYLINK(ModuleImplClass, ModuleName)

// Gives the module file its entry: InitializeModule creates the module object, which the module
// manager owns from then on. IMPLEMENT_MODULE_<Name> lets a link check that the macro was used.
#define IMPLEMENT_MODULE(ModuleImplClass, ModuleName)         \
	extern "C" DLLEXPORT IModuleInterface* InitializeModule() \
	{                                                         \
		return new (std::nothrow) ModuleImplClass();          \
	}                                                         \
	extern "C" DLLEXPORT void IMPLEMENT_MODULE_##ModuleName() \
	{                                                         \
	}                                                         \
	PER_MODULE_BOILERPLATE                                    \
	PER_MODULE_BOILERPLATE_ANYLINK(ModuleImplClass, ModuleName)
