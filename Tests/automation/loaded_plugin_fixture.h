// The plug-in as the editor has it once it is up: the Slate framework, the plug-in manager pointed at
// the staged plug-in, and both modules loaded from their files by the module manager. Torn down
// again after each test, the modules unloaded if a test has not done so itself.

#pragma once

#include "CoreMinimal.h"
#include "Interfaces/IPluginManager.h"
#include "Modules/ModuleManager.h"
#include "standin/framework_testing.h"
#include "standin/plugin_testing.h"

#include <gtest/gtest.h>

#include <string>

namespace kelvimo_tests
{
	class FLoadedPluginTest : public ::testing::Test
	{
	protected:
		virtual void SetUp() override
		{
			standin::create_slate_application();
			standin::reset_plugin_manager();
			const std::string PluginDir = KELVIMO_PLUGIN_DIR;
			IPluginManager::Get().AddPluginSearchPath(FString(UTF8_TO_TCHAR(PluginDir.substr(0, PluginDir.rfind('/')).c_str())));
			FModuleManager::Get().AddBinariesDirectory(UTF8_TO_TCHAR(KELVIMO_PLUGIN_DIR "/Binaries/Linux"), false);
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("kelvimo_runtime")), nullptr);
			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("kelvimo")), nullptr);
		}

		virtual void TearDown() override
		{
			for (const TCHAR* Module : {TEXT("kelvimo"), TEXT("kelvimo_runtime")})
			{
				if (FModuleManager::Get().IsModuleLoaded(Module))
				{
					FModuleManager::Get().UnloadModule(Module);
				}
			}
			standin::reset_framework();
			standin::reset_plugin_manager();
		}
	};
}
