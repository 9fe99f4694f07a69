// Start-up and shut-down of the editor module, loaded from its file as the editor loads it.

#include "editor_module_fixture.h"

#include "Framework/Commands/InputBindingManager.h"
#include "HAL/PlatformProcess.h"
#include "Styling/SlateStyleRegistry.h"
#include "Widgets/Docking/SDockTab.h"

namespace kelvimo_tests
{
	namespace
	{
		// Only whether the spawner is found matters here; the details filled into Info are
		// dropped.
		bool HasSpawner()
		{
			standin::tab_spawner_info Info;
			return standin::find_tab_spawner(TEXT("kelvimo"), Info);
		}

		bool HasContext()
		{
			return FInputBindingManager::Get().GetContextByName(TEXT("kelvimo")).IsValid();
		}

		bool HasStyle()
		{
			return FSlateStyleRegistry::FindSlateStyle(TEXT("kelvimoStyle")) != nullptr;
		}

		bool HasMenuEntry(const TCHAR* Menu, const TCHAR* Section)
		{
			standin::menu_entry_view Entry;
			return standin::find_menu_entry(Menu, Section, TEXT("OpenPluginWindow"), Entry);
		}
	}

	using FModuleLifecycleTest = FEditorModuleTest;

	TEST_F(FModuleLifecycleTest, StartupRegistersStyleCommandsSpawnerAndDefersMenus)
	{
		StartEditor();
		// The count is taken before loading, so the check below measures what this module adds,
		// whatever else was already waiting.
		const int32 PendingBefore = standin::pending_startup_callbacks();

		IModuleInterface* Module = LoadEditorModule();
		ASSERT_NE(Module, nullptr);

		EXPECT_TRUE(HasStyle());
		EXPECT_TRUE(HasContext());
		EXPECT_TRUE(HasSpawner());
		EXPECT_EQ(standin::pending_startup_callbacks(), PendingBefore + 1) << "RegisterMenus waits for the menu system";
		// Loading alone must not produce the entry: it appears only when the waiting callback runs
		// in MenusReady.
		EXPECT_FALSE(HasMenuEntry(TEXT("LevelEditor.MainMenu.Window"), TEXT("WindowLayout")));

		MenusReady();
		// Compared with 0 and not with PendingBefore, because the menu system's start-up runs all
		// the waiting callbacks, not just this module's.
		EXPECT_EQ(standin::pending_startup_callbacks(), 0);
		EXPECT_TRUE(HasMenuEntry(TEXT("LevelEditor.MainMenu.Window"), TEXT("WindowLayout")));
		EXPECT_TRUE(HasMenuEntry(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"), TEXT("PluginTools")));
	}

	TEST_F(FModuleLifecycleTest, ModuleObjectKeepsTheInterfaceDefaults)
	{
		StartEditor();
		IModuleInterface* Module = LoadEditorModule();
		ASSERT_NE(Module, nullptr);

		EXPECT_TRUE(Module->SupportsDynamicReloading());
		EXPECT_TRUE(Module->SupportsAutomaticShutdown());
		EXPECT_FALSE(Module->IsGameModule());
		// Both callbacks do nothing: the registrations stay as they were.
		Module->PreUnloadCallback();
		Module->PostLoadCallback();
		EXPECT_TRUE(HasStyle());
		EXPECT_TRUE(HasContext());
		EXPECT_TRUE(HasSpawner());
	}

	TEST_F(FModuleLifecycleTest, ShutdownRemovesEveryRegistrationMenusFirstLibraryLast)
	{
		StartEditor(EPluginStaging::WithSdk);
		ASSERT_NE(LoadEditorModule(), nullptr);
		MenusReady();
		// An open window and registered menus give the shutdown something to remove; otherwise the
		// checks at the end would hold trivially.
		ASSERT_TRUE(OpenWindowFromMenu().IsValid());

		// Drops the start-up calls from the trace, so the indices below order the calls of the
		// shutdown alone.
		standin::clear_engine_calls();
		UnloadEditorModule();

		const std::vector<std::string> Calls = standin::engine_calls();
		const int32 Callbacks = IndexOfCall(Calls, "UToolMenus::UnRegisterStartupCallback");
		const int32 Owner = IndexOfCall(Calls, "UToolMenus::UnregisterOwner");
		const int32 Style = IndexOfCall(Calls, "FSlateStyleRegistry::UnRegisterSlateStyle(kelvimoStyle");
		const int32 Commands = IndexOfCall(Calls, "TCommands::Unregister(kelvimo");
		const int32 Spawner = IndexOfCall(Calls, "FGlobalTabmanager::UnregisterNomadTabSpawner(kelvimo");
		const int32 Library = IndexOfCall(Calls, "FPlatformProcess::FreeDllHandle(" + SdkLibraryPath(EPluginStaging::WithSdk));
		SCOPED_TRACE(::testing::PrintToString(Calls));
		// One lower bound is enough for the whole chain. A call that is missing has index -1, and
		// each later index must be greater than the one before: with Callbacks 0, Owner 1 and
		// Style -1, the check Owner < Style fails.
		ASSERT_GE(Callbacks, 0);
		EXPECT_LT(Callbacks, Owner);
		EXPECT_LT(Owner, Style);
		EXPECT_LT(Style, Commands);
		EXPECT_LT(Commands, Spawner);
		EXPECT_LT(Spawner, Library);

		EXPECT_FALSE(HasStyle());
		EXPECT_FALSE(HasContext());
		EXPECT_FALSE(HasSpawner());
		EXPECT_FALSE(HasMenuEntry(TEXT("LevelEditor.MainMenu.Window"), TEXT("WindowLayout")));
		EXPECT_FALSE(HasMenuEntry(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"), TEXT("PluginTools")));
		EXPECT_FALSE(FindOpenWindow().IsValid());
		// Asks the loader itself, as the trace shows only that the handle was freed and not that
		// the file was unmapped.
		EXPECT_FALSE(IsLibraryLoaded(SdkLibraryPath(EPluginStaging::WithSdk)));
	}

	TEST_F(FModuleLifecycleTest, OpenWindowIsClosedAtShutdownSoItCannotOutliveTheModule)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);
		MenusReady();
		// A weak pointer on purpose: the shared pointer returned by the call is gone at the end of
		// this statement, so the test does not keep the tab alive and spoil the check after the
		// unload.
		TWeakPtr<SDockTab> Window = OpenWindowFromMenu();
		ASSERT_TRUE(Window.IsValid());
		// The tab was made by the module's code; keep that code mapped while the test still holds
		// a weak reference to it, or releasing the reference would call into a closed file.
		void* KeepMapped = FPlatformProcess::GetDllHandle(*FModuleManager::Get().GetModuleFilename(TEXT("kelvimo")));
		ASSERT_NE(KeepMapped, nullptr);

		UnloadEditorModule();

		EXPECT_TRUE(standin::live_tabs().empty());
		EXPECT_FALSE(Window.IsValid()) << "the tab and its widgets, bound to the deleted module object, must be gone";
		// Must come before the handle is freed, since letting go of the last weak reference may
		// still run code from the module's file.
		Window.Reset();
		FPlatformProcess::FreeDllHandle(KeepMapped);
	}

	TEST_F(FModuleLifecycleTest, ShutdownBeforeMenusAreReadyMeansRegisterMenusNeverRuns)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);
		// Unloaded while its menu callback is still waiting. The callback must be withdrawn, or
		// MenusReady below would call into a module that is gone.
		UnloadEditorModule();

		EXPECT_EQ(standin::pending_startup_callbacks(), 0);
		MenusReady();
		EXPECT_FALSE(HasMenuEntry(TEXT("LevelEditor.MainMenu.Window"), TEXT("WindowLayout")));
		EXPECT_FALSE(HasMenuEntry(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"), TEXT("PluginTools")));
	}

	TEST_F(FModuleLifecycleTest, StartsAgainAfterShutdownInTheSameProcess)
	{
		StartEditor();
		// Here the menu system is up before the module loads, the reverse of the other tests. The
		// module's menu registration then has nothing to wait for, and the entries are expected
		// below without another MenusReady.
		MenusReady();
		ASSERT_NE(LoadEditorModule(), nullptr);
		UnloadEditorModule();

		// The unload deleted the first module object and closed its file, so this is a fresh
		// object that must register everything anew.
		IModuleInterface* Module = LoadEditorModule();
		ASSERT_NE(Module, nullptr);
		EXPECT_TRUE(HasStyle());
		EXPECT_TRUE(HasContext());
		EXPECT_TRUE(HasSpawner());
		EXPECT_TRUE(HasMenuEntry(TEXT("LevelEditor.MainMenu.Window"), TEXT("WindowLayout")));
		EXPECT_TRUE(OpenWindowFromMenu().IsValid());

		// And the same module object, shut down and started again by hand.
		Module->ShutdownModule();
		EXPECT_FALSE(HasStyle());
		EXPECT_FALSE(HasMenuEntry(TEXT("LevelEditor.MainMenu.Window"), TEXT("WindowLayout")));
		// Also leaves the module started, which is the state TearDown's unload expects to shut
		// down.
		Module->StartupModule();
		EXPECT_TRUE(HasStyle());
		EXPECT_TRUE(HasContext());
		EXPECT_TRUE(HasSpawner());
		EXPECT_TRUE(HasMenuEntry(TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"), TEXT("PluginTools")));
		EXPECT_TRUE(OpenWindowFromMenu().IsValid());
	}

	TEST_F(FModuleLifecycleTest, InitializeModuleOnlyCreatesTheObject)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);
		const FString ModuleFile = FModuleManager::Get().GetModuleFilename(TEXT("kelvimo"));
		// Takes a further reference to the file the manager already loaded; it is the same mapped
		// image, so the export found in it belongs to the running module's code.
		void* File = FPlatformProcess::GetDllHandle(*ModuleFile);
		ASSERT_NE(File, nullptr);
		// The export comes back as a bare address, so the cast has to name the function's true
		// signature: no arguments, returning a module object.
		auto Initialize = reinterpret_cast<FInitializeModuleFunctionPtr>(FPlatformProcess::GetDllExport(File, TEXT("InitializeModule")));
		ASSERT_NE(Initialize, nullptr);
		EXPECT_NE(FPlatformProcess::GetDllExport(File, TEXT("IMPLEMENT_MODULE_kelvimo")), nullptr);

		const int32 PendingBefore = standin::pending_startup_callbacks();
		const std::vector<FName> SpawnersBefore = standin::nomad_tab_spawner_ids();
		// From here on the trace must stay empty, which covers calls of any kind and not just the
		// registrations counted above.
		standin::clear_engine_calls();

		// A second object beside the started one: creating and destroying it without start-up
		// registers nothing, loads nothing and frees nothing.
		IModuleInterface* Module = Initialize();
		ASSERT_NE(Module, nullptr);
		// It has to be a different object from the manager's, because the test deletes it;
		// deleting the managed one would leave the manager with a dangling pointer.
		EXPECT_NE(Module, FModuleManager::Get().GetModule(TEXT("kelvimo")));
		delete Module;

		EXPECT_EQ(standin::pending_startup_callbacks(), PendingBefore);
		EXPECT_EQ(standin::nomad_tab_spawner_ids().size(), SpawnersBefore.size());
		EXPECT_EQ(standin::engine_calls(), std::vector<std::string>());
		// The started module's registrations are shared by name, so destroying the second object
		// must not take them away.
		EXPECT_TRUE(HasStyle());
		EXPECT_TRUE(HasContext());
		// Released only after the second object is deleted, as its destructor is code in this
		// file.
		FPlatformProcess::FreeDllHandle(File);
	}
}
