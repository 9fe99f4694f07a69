// Drives the editor module the way the editor does: its file is loaded at run time through the
// module manager, the plug-in is found by the plug-in manager in a staged plug-in folder, and the
// Slate framework and tool-menu system are the stand-in's.

#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SDockTab;

namespace kelvimo_tests
{
	// Which plug-in folder the plug-in manager is shown.
	enum class EPluginStaging
	{
		// The staged plug-in with the SDK substitute in place.
		WithSdk,
		// The same plug-in staged without an SDK library.
		WithoutSdk,
		// No plug-in folder at all: the plug-in manager knows no "kelvimo".
		Unknown,
	};

	const char* DescribeStaging(EPluginStaging Staging);

	// The plug-in's folder for that staging (empty for Unknown).
	std::string PluginDir(EPluginStaging Staging);

	// Where the module looks for the SDK library in that staging.
	std::string SdkLibraryPath(EPluginStaging Staging);

	// Whether the file is loaded in this process right now (asks the loader without loading it).
	bool IsLibraryLoaded(const std::string& Path);

	// Index of the first trace line that starts with Prefix, or -1.
	int32 IndexOfCall(const std::vector<std::string>& Calls, const std::string& Prefix);

	// A log line as an output device of GLog receives it.
	struct FLogLine
	{
		std::string Category;
		ELogVerbosity::Type Verbosity;
		std::string Text;
	};

	class FEditorModuleTest : public ::testing::Test
	{
	protected:
		virtual void SetUp() override;
		virtual void TearDown() override;

		// Brings the editor up: the Slate application (unless bWithSlate is false) and the plug-in
		// manager pointed at the staging. Call before LoadEditorModule.
		void StartEditor(EPluginStaging Staging = EPluginStaging::WithSdk, bool bWithSlate = true);

		// Loads the companion and the editor module as the editor does; returns the module object.
		IModuleInterface* LoadEditorModule();

		// Shuts the editor module down, deletes it and closes its file.
		void UnloadEditorModule();

		// The tool-menu system becomes ready (pending start-up callbacks run).
		void MenusReady();

		// Chooses the kelvimo entry of the Window menu; returns the kelvimo tab that is then open.
		TSharedPtr<SDockTab> OpenWindowFromMenu();

		// The open kelvimo tab, or null.
		TSharedPtr<SDockTab> FindOpenWindow() const;

		// Log lines written since SetUp (or the last ClearLog).
		std::vector<FLogLine> LogLines() const;
		void ClearLog();

	private:
		standin::FLogCapture* Capture = nullptr;
	};

	// The plug-in as the editor has it once it is up: the Slate framework, the plug-in manager pointed
	// at the staged plug-in, and both modules loaded from their files. What a test leaves loaded is
	// unloaded after it.
	class FLoadedPluginTest : public FEditorModuleTest
	{
	protected:
		virtual void SetUp() override
		{
			FEditorModuleTest::SetUp();
			StartEditor(EPluginStaging::WithSdk);
			ASSERT_NE(LoadEditorModule(), nullptr);
		}
	};
}
