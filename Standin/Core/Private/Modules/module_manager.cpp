// Loads module files with dlopen and drives their module objects.

#include "Modules/ModuleManager.h"

#include "HAL/PlatformProcess.h"
#include "Logging/LogMacros.h"
#include "Modules/module_file_users.h"
#include "standin/call_trace.h"
#include "standin/module_events.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <algorithm>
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
		// Files of unloaded modules whose code stayed mapped, with the handle that keeps them so; a
		// later load takes the handle back instead of opening the file again, so that the code
		// (and the classes it registered) cannot go from under the manager.
		std::vector<FLoadedModule> StillMapped;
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

	// The engine libraries a module file brought in are engine modules, which stay loaded when the
	// plug-in's module unloads; left to the dynamic loader they would go with the file, and the
	// classes they registered with them. Module files (those in a binaries folder) are left alone.
	void KeepEngineModulesLoaded(const std::vector<std::string>& LoadedBefore)
	{
		for (const std::string& File : standin::loaded_files())
		{
			if (File.empty() || std::find(LoadedBefore.begin(), LoadedBefore.end(), File) != LoadedBefore.end())
			{
				continue;
			}
			const std::string Folder = File.substr(0, File.rfind('/'));
			bool bModuleFile = false;
			for (const std::u16string& Directory : State().BinariesDirectories)
			{
				bModuleFile = bModuleFile || ToUtf8(Directory) == Folder;
			}
			if (!bModuleFile)
			{
				standin::keep_loaded(File);
			}
		}
	}

	// Creates the module object from the file's entry and starts it; null when the file has no entry
	// of its own or the entry makes no object. The file stays open either way.
	IModuleInterface* StartModule(const FLoadedModule& File)
	{
		void* Entry = FPlatformProcess::GetDllExport(File.Handle, TEXT("InitializeModule"));
		if (!IsExportOf(Entry, File.Handle))
		{
			UE_LOG(LogModuleManager, Warning, TEXT("ModuleManager: Unable to load module '%s' because '%s' exports no InitializeModule (is IMPLEMENT_MODULE missing?)."), *File.Name.ToString(), *File.Filename);
			return nullptr;
		}

		IModuleInterface* Module = reinterpret_cast<FInitializeModuleFunctionPtr>(Entry)();
		if (!Module)
		{
			UE_LOG(LogModuleManager, Warning, TEXT("ModuleManager: Unable to load module '%s' because InitializeModule returned no module object."), *File.Name.ToString());
			return nullptr;
		}

		FLoadedModule Loaded = File;
		Loaded.Module = Module;
		State().Loaded.push_back(Loaded);

		Module->StartupModule();
		return Module;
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

	std::vector<FLoadedModule>& StillMapped = State().StillMapped;
	for (auto It = StillMapped.begin(); It != StillMapped.end(); ++It)
	{
		if (It->Name == InModuleName)
		{
			FLoadedModule Mapped = *It;
			StillMapped.erase(It);
			return StartModule(Mapped);
		}
	}

	const std::u16string File = FindModuleFile(InModuleName);
	if (File.empty())
	{
		UE_LOG(LogModuleManager, Warning, TEXT("ModuleManager: Unable to load module '%s' because the file couldn't be found in any binaries folder."), *InModuleName.ToString());
		return nullptr;
	}

	const std::vector<std::string> LoadedBefore = standin::loaded_files();
	void* Handle = FPlatformProcess::GetDllHandle(File.c_str());
	if (Handle)
	{
		KeepEngineModulesLoaded(LoadedBefore);
	}
	if (!Handle)
	{
		UE_LOG(LogModuleManager, Warning, TEXT("ModuleManager: Unable to load module '%s' from '%s'."), *InModuleName.ToString(), File.c_str());
		return nullptr;
	}

	FLoadedModule Opened;
	Opened.Name = InModuleName;
	Opened.Filename = FString(File.c_str());
	Opened.Handle = Handle;
	IModuleInterface* Module = StartModule(Opened);
	if (!Module)
	{
		FPlatformProcess::FreeDllHandle(Handle);
	}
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

		standin::record_engine_call(TEXT("IModuleInterface::ShutdownModule"), InModuleName.ToString());
		Entry.Module->ShutdownModule();
		delete Entry.Module;

		// At shut-down the engine abandons module files in memory rather than closing them, so that
		// nothing still to run (another module's shut-down, a destructor, a virtual call) lands in
		// unmapped code. A file another loaded file needs stays mapped whatever this handle does.
		const bool bCodeGoes = bAllowUnloadCode && !bIsShutdown && !standin::is_needed_by_another_file(Entry.Handle);
		if (!bCodeGoes)
		{
			// The code stays, and with it the classes it registered, as the engine keeps them.
			FLoadedModule Mapped = Entry;
			Mapped.Module = nullptr;
			State().StillMapped.push_back(Mapped);
			return true;
		}
		// Whatever the file registered (reflection records among them) goes before its code does.
		standin::broadcast_module_unloading(*InModuleName.ToString());
		FPlatformProcess::FreeDllHandle(Entry.Handle);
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
