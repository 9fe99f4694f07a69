#include "editor/editor_context.h"

#include "Interfaces/IPluginManager.h"
#include "LiveLinkClient.h"
#include "LiveLinkSourceFactory.h"
#include "Misc/Paths.h"
#include "Modules/ModuleManager.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "editor/class_lookup.h"
#include "editor/log_capture.h"
#include "editor/text_conversion.h"
#include "session/session.h"
#include "standin/framework_inspection.h"
#include "standin/level_editor_menus.h"
#include "standin/live_link_client_inspection.h"
#include "standin/log_inspection.h"
#include "standin/menu_inspection.h"

#include <dlfcn.h>

#include <ostream>

namespace HeadlessEditor
{
	namespace
	{
		// Live Link asks a source again and again; a source with a thread should agree quickly.
		constexpr double ShutdownPatienceSeconds = 5.0;

		bool IsFileMapped(const FString& File)
		{
			void* Handle = dlopen(ToStd(File).c_str(), RTLD_LAZY | RTLD_NOLOAD);
			if (Handle == nullptr)
			{
				return false;
			}
			dlclose(Handle);
			return true;
		}
	}

	FEditorContext::FEditorContext() = default;

	FEditorContext::~FEditorContext()
	{
		Stop();
	}

	bool FEditorContext::Start(const std::string& PluginsDirectory, std::ostream& Out, std::string& OutError)
	{
		// The session prints every log line itself, in order with its own output.
		standin::set_console_logging(false);
		Log = std::make_unique<FLogCapture>();
		Log->SetPrinter([&Out](const std::string& Line) {
			Out << Line << "\n";
		});
		// The LiveLink plug-in starts before the plug-ins that depend on it.
		LiveLink = std::make_unique<FLiveLinkClient>();

		standin::create_slate_application();
		bSlateCreated = true;

		IPluginManager& Plugins = IPluginManager::Get();
		Plugins.AddPluginSearchPath(ToFString(PluginsDirectory));
		TSharedPtr<IPlugin> Plugin = Plugins.FindPlugin(TEXT("kelvimo"));
		if (!Plugin.IsValid())
		{
			OutError = "no plug-in \"kelvimo\" (kelvimo.uplugin) under " + PluginsDirectory;
			return false;
		}
		Out << "Found plug-in " << ToStd(Plugin->GetFriendlyName()) << " in " << ToStd(Plugin->GetBaseDir()) << "\n";

		// The editor adds each plug-in's binaries folder before it loads the plug-in's modules.
		FModuleManager& Modules = FModuleManager::Get();
		Modules.AddBinariesDirectory(*FPaths::Combine(Plugin->GetBaseDir(), TEXT("Binaries"), TEXT("Linux")), false);
		for (const FModuleDescriptor& Module : Plugin->GetDescriptor().Modules)
		{
			if (Modules.LoadModule(Module.Name) == nullptr)
			{
				OutError = "module " + ToStd(Module.Name) + " did not load from " + ToStd(Modules.GetModuleFilename(Module.Name));
				return false;
			}
			StartedModules.push_back(Module.Name);
			Out << "Loaded and started module " << ToStd(Module.Name) << " (" << ToStd(EHostType::ToString(Module.Type)) << ") from "
				<< ToStd(FPaths::GetCleanFilename(Modules.GetModuleFilename(Module.Name))) << "\n";
		}

		// What the editor does once Slate and every start-up module are up: menus may be built now.
		standin::tool_menus_startup();
		// Then the main frame and level editor open and register their menus; what modules added to
		// those names shows from now on, and what they added to other names never does.
		standin::register_level_editor_menus();
		Out << "Tool menus ready; the editor is up."
			<< "\n\n";
		Log->SetPrinter(nullptr);
		return true;
	}

	void FEditorContext::AttachSession(FSession* Session)
	{
		if (AttachedSession != nullptr)
		{
			AttachedSession->SetBeforeAction(nullptr);
		}
		AttachedSession = Session;
		if (Session == nullptr)
		{
			Log->SetPrinter(nullptr);
			return;
		}
		Log->SetPrinter([Session](const std::string& Line) {
			Session->PrintLine(Line);
		});
		// Between two actions the editor would have run frames: what sources pushed meanwhile shows.
		Session->SetBeforeAction([this]() {
			Tick();
		});
	}

	void FEditorContext::Tick()
	{
		if (LiveLink)
		{
			LiveLink->Tick();
		}
	}

	const std::vector<ULiveLinkSourceFactory*>& FEditorContext::GetSourceFactories()
	{
		if (!bFactoriesListed)
		{
			bFactoriesListed = true;
			// Live Link makes one factory object of every concrete factory class the registry knows.
			for (UClass* Class : FindConcreteSubclasses(ULiveLinkSourceFactory::StaticClass()))
			{
				ULiveLinkSourceFactory* Factory = NewObject<ULiveLinkSourceFactory>(GetTransientPackage(), Class);
				Factory->AddToRoot();
				SourceFactories.push_back(Factory);
			}
		}
		return SourceFactories;
	}

	void FEditorContext::ReleaseSessionObjects()
	{
		OpenPanels.clear();
		for (ULiveLinkSourceFactory* Factory : SourceFactories)
		{
			Factory->RemoveFromRoot();
		}
		SourceFactories.clear();
		bFactoriesListed = false;
		for (const standin::live_tab& Tab : standin::live_tabs())
		{
			standin::close_tab(Tab.tab_id);
		}
	}

	bool FEditorContext::Stop(std::string* OutError)
	{
		if (bStopped)
		{
			return true;
		}
		bStopped = true;
		bool bClean = true;

		// Live Link's sources go first: the companion's source may be listening on a port.
		if (LiveLink)
		{
			FString Problem;
			if (!standin::shut_down_all_sources(*LiveLink, ShutdownPatienceSeconds, Problem))
			{
				bClean = false;
				if (OutError != nullptr)
				{
					*OutError = ToStd(Problem);
				}
			}
		}
		ReleaseSessionObjects();
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);

		// Shut down and unload in the reverse order of start-up, each file closed with its code: the
		// sources, panels, tabs and factories whose code lives in them went above, so anything of
		// the plug-in still reached after this point is a fault, which a closed file shows as a crash
		// (and AddressSanitizer names) rather than hiding it until the process ends.
		FModuleManager& Modules = FModuleManager::Get();
		for (auto It = StartedModules.rbegin(); It != StartedModules.rend(); ++It)
		{
			const FString File = Modules.GetModuleFilename(*It);
			Modules.UnloadModule(*It, /*bIsShutdown*/ false, /*bAllowUnloadCode*/ true);
			if (IsFileMapped(File))
			{
				bClean = false;
				if (OutError != nullptr && OutError->empty())
				{
					*OutError = "the module file " + ToStd(File) + " stayed loaded after its module was unloaded with its code";
				}
			}
		}
		StartedModules.clear();
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);

		if (bSlateCreated)
		{
			standin::reset_framework();
			bSlateCreated = false;
		}
		LiveLink.reset();
		Log.reset();
		standin::set_console_logging(true);
		return bClean;
	}
}
