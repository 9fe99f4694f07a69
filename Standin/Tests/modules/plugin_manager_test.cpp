// The stand-in's plug-in manager: discovery from .uplugin files and the descriptor it reads.

#include "editor_module_fixture.h"

#include "Interfaces/IPluginManager.h"
#include "standin/plugin_testing.h"

#include <filesystem>
#include <fstream>

namespace kelvimo_tests
{
	using FPluginManagerTest = FEditorModuleTest;

	// Looks the plug-in up through the three argument types that FindPlugin takes here, then
	// checks the paths and module list read from its descriptor.
	TEST_F(FPluginManagerTest, FindsTheStagedPluginByNameIgnoringCase)
	{
		StartEditor(EPluginStaging::WithSdk, false);

		const TSharedPtr<IPlugin> ByAnsi = IPluginManager::Get().FindPlugin("kelvimo");
		ASSERT_TRUE(ByAnsi.IsValid());
		// Comparing shared pointers compares addresses, so a different spelling must give the very
		// same plug-in object and not an equal copy.
		EXPECT_EQ(IPluginManager::Get().FindPlugin(TEXT("KELVIMO")), ByAnsi);
		EXPECT_EQ(IPluginManager::Get().FindPlugin(FString(TEXT("Kelvimo"))), ByAnsi);
		EXPECT_FALSE(IPluginManager::Get().FindPlugin("kelvimo_runtime").IsValid()) << "modules are not plug-ins";

		EXPECT_EQ(standin::to_utf8(ByAnsi->GetName()), "kelvimo");
		EXPECT_EQ(standin::to_utf8(ByAnsi->GetBaseDir()), KELVIMO_PLUGIN_DIR);
		EXPECT_EQ(standin::to_utf8(ByAnsi->GetContentDir()), KELVIMO_PLUGIN_DIR "/Content");

		const FPluginDescriptor& Descriptor = ByAnsi->GetDescriptor();
		// An assertion, because the indexed reads below need both entries. Their order matters as
		// well: the runtime module is expected before the editor module.
		ASSERT_EQ(Descriptor.Modules.Num(), 2);
		EXPECT_EQ(Descriptor.Modules[0].Name, FName(TEXT("kelvimo_runtime")));
		EXPECT_EQ(Descriptor.Modules[0].Type, EHostType::Runtime);
		EXPECT_EQ(Descriptor.Modules[1].Name, FName(TEXT("kelvimo")));
		EXPECT_EQ(Descriptor.Modules[1].Type, EHostType::UncookedOnly);
		EXPECT_EQ(Descriptor.Modules[1].LoadingPhase, ELoadingPhase::Default);
	}

	// With no folder to search, a lookup gives an invalid pointer and the list is empty; neither
	// counts as an error.
	TEST_F(FPluginManagerTest, NothingIsKnownWithoutASearchFolder)
	{
		StartEditor(EPluginStaging::Unknown, false);
		EXPECT_FALSE(IPluginManager::Get().FindPlugin("kelvimo").IsValid());
		EXPECT_EQ(IPluginManager::Get().GetDiscoveredPlugins().Num(), 0);
	}

	// One good descriptor lies beside three that each fail for their own reason: JSON that breaks
	// off, no FileVersion, and a module type that does not exist.
	TEST_F(FPluginManagerTest, ABrokenDescriptorHidesOnlyThatPlugin)
	{
		const std::filesystem::path Root = std::filesystem::path(KELVIMO_BINARY_DIR) / "PluginManagerTest";
		// Folders left by an earlier run would be discovered as well and upset the count of one
		// below.
		std::filesystem::remove_all(Root);
		const struct
		{
			const char* Name;
			const char* Text;
		} Plugins[] = {
			{"Good", R"({"FileVersion": 3, "FriendlyName": "Good \u00e9", "Modules": [{"Name": "GoodEd", "Type": "Editor"}]})"},
			{"NotJson", R"({"FileVersion": 3,)"},
			{"NoVersion", R"({"Modules": []})"},
			{"BadType", R"({"FileVersion": 3, "Modules": [{"Name": "M", "Type": "Sometimes"}]})"},
		};
		for (const auto& Plugin : Plugins)
		{
			std::filesystem::create_directories(Root / Plugin.Name);
			// The stream is a temporary, so the file is flushed and closed at the end of this
			// statement, before the manager reads it.
			std::ofstream(Root / Plugin.Name / (std::string(Plugin.Name) + ".uplugin")) << Plugin.Text;
		}
		// Has to come before the search path is added: plug-ins known from an earlier test would
		// otherwise be counted with the ones found here.
		standin::reset_plugin_manager();
		ClearLog();
		IPluginManager::Get().AddPluginSearchPath(FString(UTF8_TO_TCHAR(Root.string().c_str())));

		// Each broken one is named in a warning; the editor goes on without it.
		for (const char* Broken : {"NotJson", "NoVersion", "BadType"})
		{
			int32 Mentions = 0;
			for (const FLogLine& Line : LogLines())
			{
				// The conditional operator binds loosest, so the whole && expression is its
				// condition and each line adds 1 or 0. The total must be exactly 1, so a file
				// reported twice fails like one not reported.
				Mentions += Line.Verbosity == ELogVerbosity::Warning && Line.Text.find(std::string(Broken) + ".uplugin") != std::string::npos ? 1 : 0;
			}
			EXPECT_EQ(Mentions, 1) << Broken;
		}

		// Four descriptors were written and three are rejected, which leaves one.
		ASSERT_EQ(IPluginManager::Get().GetDiscoveredPlugins().Num(), 1);
		const TSharedPtr<IPlugin> Good = IPluginManager::Get().FindPlugin("Good");
		ASSERT_TRUE(Good.IsValid());
		EXPECT_EQ(standin::to_utf8(Good->GetFriendlyName()), "Good \xc3\xa9");
		ASSERT_EQ(Good->GetDescriptor().Modules.Num(), 1);
		EXPECT_EQ(Good->GetDescriptor().Modules[0].Type, EHostType::Editor);
	}
}
