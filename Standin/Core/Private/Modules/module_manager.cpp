// Loads module files with dlopen and drives their module objects.

#include "Modules/ModuleManager.h"

#include "HAL/PlatformProcess.h"
#include "Logging/LogMacros.h"
#include "standin/module_events.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <string>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogModuleManager, Log, All);

namespace
{
	std::u16string ToU16(const FString& Text)
	{
		return std::u16string(*Text, *Text + Text.Len());
	}

	std::string ToUtf8(const std::u16string& Text)
	{
		return standin::to_utf8(Text.c_str());
	}

	struct FLoadedModule
	{
		FName Name;
		FString Filename;
		void* Handle = nullptr;
		IModuleInterface* Module = nullptr;
	};

	struct FModuleState
	{
		std::vector<std::u16string> BinariesDirectories;
		// In load order; shut-down walks it backwards.
		std::vector<FLoadedModule> Loaded;
	};

	FModuleState& State()
	{
		static FModuleState Instance;
		return Instance;
	}

	FLoadedModule* FindLoaded(const FName Name)
	{
		for (FLoadedModule& Entry : State().Loaded)
		{
			if (Entry.Name == Name)
			{
				return &Entry;
			}
		}
		return nullptr;
	}

	// "<dir>/libUnrealEditor-<Name>.so" in the first binaries folder that has it; empty when none has.
	std::u16string FindModuleFile(const FName Name)
	{
		const std::u16string FileName = u"libUnrealEditor-" + ToU16(Name.ToString()) + u".so";
		for (const std::u16string& Directory : State().BinariesDirectories)
		{
			const std::u16string Candidate = Directory + u"/" + FileName;
			struct stat Info;
			if (stat(ToUtf8(Candidate).c_str(), &Info) == 0 && S_ISREG(Info.st_mode))
			{
				return Candidate;
			}
		}
		return std::u16string();
	}

	// dlsym on a handle also searches the file's dependencies, and other module files export an
	// InitializeModule of their own: the entry must come from this very file.
	bool IsExportOf(void* Symbol, void* Handle)
	{
		Dl_info Info;
		if (!Symbol || dladdr(Symbol, &Info) == 0 || !Info.dli_fname)
		{
			return false;
		}
		void* Owner = dlopen(Info.dli_fname, RTLD_LAZY | RTLD_NOLOAD);
		if (!Owner)
		{
			return false;
		}
		dlclose(Owner);
		return Owner == Handle;
	}
}

FModuleManager& FModuleManager::Get()
{
	static FModuleManager Instance;
	return Instance;
}

IModuleInterface* FModuleManager::LoadModule(const FName InModuleName)
{
	if (FLoadedModule* Existing = FindLoaded(InModuleName))
	{
		return Existing->Module;
	}

	const std::u16string File = FindModuleFile(InModuleName);
	if (File.empty())
	{
		UE_LOG(LogModuleManager, Warning, TEXT("ModuleManager: Unable to load module '%s' because the file couldn't be found in any binaries folder."), *InModuleName.ToString());
		return nullptr;
	}

	void* Handle = FPlatformProcess::GetDllHandle(File.c_str());
	if (!Handle)
	{
		UE_LOG(LogModuleManager, Warning, TEXT("ModuleManager: Unable to load module '%s' from '%s'."), *InModuleName.ToString(), File.c_str());
		return nullptr;
	}

	void* Entry = FPlatformProcess::GetDllExport(Handle, TEXT("InitializeModule"));
	if (!IsExportOf(Entry, Handle))
	{
		UE_LOG(LogModuleManager, Warning, TEXT("ModuleManager: Unable to load module '%s' because '%s' exports no InitializeModule (is IMPLEMENT_MODULE missing?)."), *InModuleName.ToString(), File.c_str());
		FPlatformProcess::FreeDllHandle(Handle);
		return nullptr;
	}

	IModuleInterface* Module = reinterpret_cast<FInitializeModuleFunctionPtr>(Entry)();
	if (!Module)
	{
		UE_LOG(LogModuleManager, Warning, TEXT("ModuleManager: Unable to load module '%s' because InitializeModule returned no module object."), *InModuleName.ToString());
		FPlatformProcess::FreeDllHandle(Handle);
		return nullptr;
	}

	FLoadedModule Loaded;
	Loaded.Name = InModuleName;
	Loaded.Filename = FString(File.c_str());
	Loaded.Handle = Handle;
	Loaded.Module = Module;
	State().Loaded.push_back(Loaded);

	Module->StartupModule();
	return Module;
}

IModuleInterface& FModuleManager::LoadModuleChecked(const FName InModuleName)
{
	IModuleInterface* Module = LoadModule(InModuleName);
	checkf(Module, TEXT("Module '%s' could not be loaded."), *InModuleName.ToString());
	return *Module;
}

IModuleInterface* FModuleManager::GetModule(const FName InModuleName)
{
	FLoadedModule* Existing = FindLoaded(InModuleName);
	return Existing ? Existing->Module : nullptr;
}

bool FModuleManager::IsModuleLoaded(const FName InModuleName) const
{
	return FindLoaded(InModuleName) != nullptr;
}

bool FModuleManager::ModuleExists(const TCHAR* ModuleName) const
{
	return !FindModuleFile(FName(ModuleName)).empty();
}

bool FModuleManager::UnloadModule(const FName InModuleName, bool bIsShutdown, bool bAllowUnloadCode)
{
	std::vector<FLoadedModule>& Loaded = State().Loaded;
	for (auto It = Loaded.begin(); It != Loaded.end(); ++It)
	{
		if (It->Name != InModuleName)
		{
			continue;
		}
		// Out of the list first, so that the module's own shut-down does not see itself loaded.
		const FLoadedModule Entry = *It;
		Loaded.erase(It);

		Entry.Module->ShutdownModule();
		delete Entry.Module;

		// Whatever the file registered (reflection records among them) goes before its code does.
		standin::broadcast_module_unloading(*InModuleName.ToString());
		if (bAllowUnloadCode)
		{
			FPlatformProcess::FreeDllHandle(Entry.Handle);
		}
		(void)bIsShutdown;
		return true;
	}
	return false;
}

void FModuleManager::UnloadModulesAtShutdown()
{
	std::vector<FLoadedModule> ToUnload;
	for (auto It = State().Loaded.rbegin(); It != State().Loaded.rend(); ++It)
	{
		if (It->Module->SupportsAutomaticShutdown())
		{
			ToUnload.push_back(*It);
		}
	}
	for (const FLoadedModule& Entry : ToUnload)
	{
		Entry.Module->PreUnloadCallback();
	}
	for (const FLoadedModule& Entry : ToUnload)
	{
		UnloadModule(Entry.Name, true);
	}
}

void FModuleManager::AddBinariesDirectory(const TCHAR* InDirectory, bool bIsGameDirectory)
{
	(void)bIsGameDirectory;
	if (!InDirectory || !*InDirectory)
	{
		return;
	}
	std::u16string Directory(InDirectory);
	while (Directory.size() > 1 && Directory.back() == u'/')
	{
		Directory.pop_back();
	}
	for (const std::u16string& Known : State().BinariesDirectories)
	{
		if (Known == Directory)
		{
			return;
		}
	}
	State().BinariesDirectories.push_back(Directory);
}

FString FModuleManager::GetModuleFilename(const FName ModuleName) const
{
	if (const FLoadedModule* Existing = FindLoaded(ModuleName))
	{
		return Existing->Filename;
	}
	return FString(FindModuleFile(ModuleName).c_str());
}

int32 FModuleManager::GetModuleCount() const
{
	return static_cast<int32>(State().Loaded.size());
}
