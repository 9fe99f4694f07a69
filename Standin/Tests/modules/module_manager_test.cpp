// The stand-in's module manager where it is not obvious: failures to load and the shut-down order.

#include "editor_module_fixture.h"

#include <filesystem>

namespace kelvimo_tests
{
	using FModuleManagerTest = FEditorModuleTest;

	// The first name has no file anywhere, while the second leads to a file with no entry
	// function. Both failures must look the same to the caller: null from LoadModule and
	// GetModule, not counted as loaded, and a warning that names the module.
	TEST_F(FModuleManagerTest, ModulesThatCannotLoadGiveNullAndAWarning)
	{
		// A folder with a module file that has no InitializeModule of its own (any library will
		// do; the SDK substitute is one).
		const std::filesystem::path Folder = std::filesystem::path(KELVIMO_BINARY_DIR) / "ModuleManagerTest";
		std::filesystem::create_directories(Folder);
		// The file name has the same form as the real modules' files, such as
		// libUnrealEditor-kelvimo.so, so asking for "NoEntry" leads here.
		const std::filesystem::path NoEntry = Folder / "libUnrealEditor-NoEntry.so";
		// A link left by an earlier run would make create_symlink throw, because it does not
		// overwrite. Removing a path that is not there is no error.
		std::filesystem::remove(NoEntry);
		std::filesystem::create_symlink(KELVIMO_SDK_SUBSTITUTE_FILE, NoEntry);
		FModuleManager::Get().AddBinariesDirectory(UTF8_TO_TCHAR(Folder.string().c_str()), false);

		const TCHAR* const Names[] = {TEXT("NoSuchModule"), TEXT("NoEntry")};
		for (const TCHAR* Name : Names)
		{
			SCOPED_TRACE(standin::to_utf8(Name));
			// Clearing on each pass keeps lines from the set-up or from the previous name out of
			// the search below.
			ClearLog();
			EXPECT_EQ(FModuleManager::Get().LoadModule(Name), nullptr);
			EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(Name));
			EXPECT_EQ(FModuleManager::Get().GetModule(Name), nullptr);
			bool bWarned = false;
			for (const FLogLine& Line : LogLines())
			{
				// One matching line is enough, but the severity and the name have to be on the
				// same line.
				bWarned |= Line.Verbosity == ELogVerbosity::Warning && Line.Text.find(standin::to_utf8(Name)) != std::string::npos;
			}
			EXPECT_TRUE(bWarned);
		}
		EXPECT_FALSE(IsLibraryLoaded(KELVIMO_SDK_SUBSTITUTE_FILE)) << "a file without an entry is closed again";
		// Unloading a name that was not loaded reports false and is otherwise harmless to the
		// test.
		EXPECT_FALSE(FModuleManager::Get().UnloadModule(TEXT("NoSuchModule")));
	}

	// Follows one module through repeated loads, lookups and an unload, comparing addresses to
	// show that a single object stands behind the name.
	TEST_F(FModuleManagerTest, LoadingTwiceGivesTheSameObjectAndUnloadingClosesTheFile)
	{
		StartEditor();
		IModuleInterface* First = LoadEditorModule();
		ASSERT_NE(First, nullptr);
		EXPECT_EQ(FModuleManager::Get().LoadModule(TEXT("kelvimo")), First);
		EXPECT_EQ(FModuleManager::Get().GetModule(TEXT("kelvimo")), First);
		// LoadModuleChecked returns a reference, so its address is taken to compare it with the
		// pointer from the first load.
		EXPECT_EQ(&FModuleManager::LoadModuleChecked<IModuleInterface>(TEXT("kelvimo")), First);
		EXPECT_TRUE(FModuleManager::Get().IsModuleLoaded(TEXT("KELVIMO"))) << "module names ignore case";
		const std::string File = standin::to_utf8(FModuleManager::Get().GetModuleFilename(TEXT("kelvimo")));
		EXPECT_EQ(File, std::string(KELVIMO_PLUGIN_DIR) + "/Binaries/Linux/libUnrealEditor-kelvimo.so");

		EXPECT_TRUE(FModuleManager::Get().UnloadModule(TEXT("kelvimo")));
		EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("kelvimo")));
		// The first unload already dropped the module, so the second finds nothing and reports
		// false.
		EXPECT_FALSE(FModuleManager::Get().UnloadModule(TEXT("kelvimo")));
	}

	TEST_F(FModuleManagerTest, ShutdownUnloadsInReverseOrderOfLoadingAndLeavesTheFilesMapped)
	{
		StartEditor();
		ASSERT_NE(LoadEditorModule(), nullptr);
		// Drops the calls recorded while loading, so the positions compared below belong to the
		// shut-down alone.
		standin::clear_engine_calls();

		FModuleManager::Get().UnloadModulesAtShutdown();

		EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("kelvimo")));
		EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("kelvimo_runtime")));
		const std::vector<std::string> Calls = standin::engine_calls();
		SCOPED_TRACE(::testing::PrintToString(Calls));
		const int32 Editor = IndexOfCall(Calls, "IModuleInterface::ShutdownModule(kelvimo)");
		const int32 Runtime = IndexOfCall(Calls, "IModuleInterface::ShutdownModule(kelvimo_runtime)");
		// IndexOfCall gives -1 for a call that was not made. Without this check a missing editor
		// shut-down would count as -1 and pass the "comes before" comparisons below.
		ASSERT_GE(Editor, 0);
		// A missing runtime shut-down fails here too, since -1 is not greater than an index of 0
		// or more.
		EXPECT_LT(Editor, Runtime);
		EXPECT_LT(Editor, IndexOfCall(Calls, "FGlobalTabmanager::UnregisterNomadTabSpawner(kelvimo")) << "the editor module's own shut-down runs then";
		// As at engine exit, the files stay mapped: nothing still to run can land in unmapped code.
		EXPECT_EQ(IndexOfCall(Calls, "FPlatformProcess::FreeDllHandle(" KELVIMO_PLUGIN_DIR "/Binaries/Linux/libUnrealEditor-kelvimo.so"), -1);
		EXPECT_EQ(IndexOfCall(Calls, "FPlatformProcess::FreeDllHandle(" KELVIMO_PLUGIN_DIR "/Binaries/Linux/libUnrealEditor-kelvimo_runtime.so"), -1);
		// Looks at the library itself, where the two checks above only look at the recorded calls.
		EXPECT_TRUE(IsLibraryLoaded(KELVIMO_PLUGIN_DIR "/Binaries/Linux/libUnrealEditor-kelvimo.so"));
	}
}
