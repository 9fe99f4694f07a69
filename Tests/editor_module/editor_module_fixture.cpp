// The editor-like host the tests share.

#include "editor_module_fixture.h"

#include "Framework/Docking/TabManager.h"
#include "Interfaces/IPluginManager.h"
#include "standin/level_editor_menus.h"
#include "standin/plugin_testing.h"
#include "Widgets/Docking/SDockTab.h"

#include <dlfcn.h>

namespace kelvimo_tests
{
	// The return after the switch answers for a value outside the enumerators.
	const char* DescribeStaging(EPluginStaging Staging)
	{
		switch (Staging)
		{
		case EPluginStaging::WithSdk:
			return "plug-in with the SDK";
		case EPluginStaging::WithoutSdk:
			return "plug-in without the SDK";
		case EPluginStaging::Unknown:
			return "no plug-in known";
		}
		return "?";
	}

	// The two build definitions differ in depth: the first is the plug-in's own folder, the second
	// the folder above it, hence the added "/kelvimo".
	std::string PluginDir(EPluginStaging Staging)
	{
		switch (Staging)
		{
		case EPluginStaging::WithSdk:
			return KELVIMO_PLUGIN_DIR;
		case EPluginStaging::WithoutSdk:
			return std::string(KELVIMO_PLUGINS_NO_SDK_DIR) + "/kelvimo";
		case EPluginStaging::Unknown:
			break;
		}
		return std::string();
	}

	std::string SdkLibraryPath(EPluginStaging Staging)
	{
		const std::string Dir = PluginDir(Staging);
		// Without the test for empty, Unknown would yield a path starting at the file system's
		// root. WithoutSdk still yields a path, the one where the library would be.
		return Dir.empty() ? std::string() : Dir + "/Binaries/ThirdParty/KelvimoWsSdk/Linux/libkelvimo_ws_sdk.so";
	}

	bool IsLibraryLoaded(const std::string& Path)
	{
		// RTLD_NOLOAD gives a handle only if the file is already mapped, but that handle counts as
		// a reference; the dlclose below gives it back, or the check itself would keep the library
		// loaded.
		void* Handle = dlopen(Path.c_str(), RTLD_LAZY | RTLD_NOLOAD);
		if (!Handle)
		{
			return false;
		}
		dlclose(Handle);
		return true;
	}

	int32 IndexOfCall(const std::vector<std::string>& Calls, const std::string& Prefix)
	{
		for (size_t Index = 0; Index < Calls.size(); ++Index)
		{
			// Searching backwards from position 0 can match only at the start of the line. Case
			// counts, so "UnRegister" and "Unregister" are different prefixes.
			if (Calls[Index].rfind(Prefix, 0) == 0)
			{
				return static_cast<int32>(Index);
			}
		}
		return -1;
	}

	void FEditorModuleTest::SetUp()
	{
		FModuleManager::Get().AddBinariesDirectory(UTF8_TO_TCHAR(KELVIMO_PLUGIN_DIR "/Binaries/Linux"), false);
		// Capturing starts before any module is loaded, so start-up lines are caught as well.
		Capture = new standin::FLogCapture();
		standin::clear_engine_calls();
	}

	void FEditorModuleTest::TearDown()
	{
		// Unloads in the reverse of the loading order, and only what the test left loaded. The
		// framework and plug-in manager are reset after that, because a module's shutdown still
		// unregisters from them.
		if (FModuleManager::Get().IsModuleLoaded(TEXT("kelvimo")))
		{
			UnloadEditorModule();
		}
		if (FModuleManager::Get().IsModuleLoaded(TEXT("kelvimo_runtime")))
		{
			FModuleManager::Get().UnloadModule(TEXT("kelvimo_runtime"));
		}
		standin::reset_framework();
		standin::reset_plugin_manager();
		delete Capture;
		Capture = nullptr;
	}

	void FEditorModuleTest::StartEditor(EPluginStaging Staging, bool bWithSlate)
	{
		if (bWithSlate)
		{
			standin::create_slate_application();
		}
		standin::reset_plugin_manager();
		const std::string Dir = PluginDir(Staging);
		if (!Dir.empty())
		{
			// The manager searches a folder that holds plug-ins, so the last part is cut off:
			// "/a/plugins/kelvimo" becomes "/a/plugins".
			const std::string Parent = Dir.substr(0, Dir.rfind('/'));
			IPluginManager::Get().AddPluginSearchPath(FString(UTF8_TO_TCHAR(Parent.c_str())));
		}
	}

	IModuleInterface* FEditorModuleTest::LoadEditorModule()
	{
		// EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
		// a value. Callers check the returned pointer themselves.
		EXPECT_NE(FModuleManager::Get().LoadModule(TEXT("kelvimo_runtime")), nullptr);
		return FModuleManager::Get().LoadModule(TEXT("kelvimo"));
	}

	void FEditorModuleTest::UnloadEditorModule()
	{
		EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("kelvimo")));
	}

	void FEditorModuleTest::MenusReady()
	{
		// The menu system first, then the level editor's menus: a module's extensions made before
		// their menus are registered must show once they are.
		standin::tool_menus_startup();
		standin::register_level_editor_menus();
	}

	TSharedPtr<SDockTab> FEditorModuleTest::OpenWindowFromMenu()
	{
		EXPECT_EQ(standin::choose_menu_entry(TEXT("LevelEditor.MainMenu.Window"), TEXT("WindowLayout"), TEXT("OpenPluginWindow")), standin::entry_activation::executed);
		return FindOpenWindow();
	}

	TSharedPtr<SDockTab> FEditorModuleTest::FindOpenWindow() const
	{
		// Looks among the tabs already open and does not spawn one, so a null result means the
		// window is closed.
		return FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(TEXT("kelvimo")));
	}

	std::vector<FLogLine> FEditorModuleTest::LogLines() const
	{
		std::vector<FLogLine> Lines;
		for (const standin::FLogLine& Line : Capture->GetLines())
		{
			// The strings are copied, so the returned lines outlast a later ClearLog.
			Lines.push_back(FLogLine{standin::to_utf8(Line.Category), Line.Verbosity, standin::to_utf8(Line.Text)});
		}
		return Lines;
	}

	void FEditorModuleTest::ClearLog()
	{
		Capture->Clear();
	}
}
