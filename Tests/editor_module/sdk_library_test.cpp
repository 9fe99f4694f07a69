// The capture SDK library: loaded from the plug-in's folder at start-up, kept loaded, released
// last at shut-down; absent, the module starts and stops all the same and says nothing.

#include "editor_module_fixture.h"

#include "HAL/PlatformProcess.h"
#include "Styling/SlateStyleRegistry.h"

namespace kelvimo_tests
{
	namespace
	{
		struct FSdkCase
		{
			EPluginStaging Staging;
			bool bLoadAttempted;
			bool bLoaded;
		};

		std::string PrintCase(const ::testing::TestParamInfo<FSdkCase>& Info)
		{
			switch (Info.param.Staging)
			{
			case EPluginStaging::WithSdk:
				return "Present";
			case EPluginStaging::WithoutSdk:
				return "Absent";
			case EPluginStaging::Unknown:
				return "NoPluginKnown";
			}
			return "Unknown";
		}
	}

	class FSdkLibraryTest : public FEditorModuleTest, public ::testing::WithParamInterface<FSdkCase>
	{
	};

	TEST_P(FSdkLibraryTest, LoadedFromThePluginFolderAndReleasedLast)
	{
		const FSdkCase Case = GetParam();
		SCOPED_TRACE(DescribeStaging(Case.Staging));
		StartEditor(Case.Staging);
		standin::clear_engine_calls();

		ASSERT_NE(LoadEditorModule(), nullptr) << "start-up completes in every case";
		MenusReady();

		const std::vector<std::string> StartupCalls = standin::engine_calls();
		const std::string Expected = "FPlatformProcess::GetDllHandle(" + SdkLibraryPath(Case.Staging);
		if (Case.bLoadAttempted)
		{
			// Base directory, one separator, then the relative path: nothing normalised.
			EXPECT_GE(IndexOfCall(StartupCalls, Expected), 0) << ::testing::PrintToString(StartupCalls);
		}
		else
		{
			for (const std::string& Call : StartupCalls)
			{
				EXPECT_EQ(Call.find("KelvimoWsSdk"), std::string::npos) << Call;
			}
		}
		if (!SdkLibraryPath(Case.Staging).empty())
		{
			EXPECT_EQ(IsLibraryLoaded(SdkLibraryPath(Case.Staging)), Case.bLoaded);
		}

		// The module itself reports nothing about the library (the platform layer's own dlopen
		// warning is the platform's, not the module's).
		for (const FLogLine& Line : LogLines())
		{
			EXPECT_NE(Line.Category, "LogTemp") << Line.Text;
			EXPECT_GT(Line.Verbosity, ELogVerbosity::Error) << Line.Text;
		}
		EXPECT_NE(FSlateStyleRegistry::FindSlateStyle(TEXT("kelvimoStyle")), nullptr);

		standin::clear_engine_calls();
		UnloadEditorModule();
		const std::vector<std::string> ShutdownCalls = standin::engine_calls();
		const int32 Freed = IndexOfCall(ShutdownCalls, "FPlatformProcess::FreeDllHandle(" + SdkLibraryPath(Case.Staging));
		if (Case.bLoaded)
		{
			ASSERT_GE(Freed, 0) << ::testing::PrintToString(ShutdownCalls);
			EXPECT_GT(Freed, IndexOfCall(ShutdownCalls, "FGlobalTabmanager::UnregisterNomadTabSpawner"));
			EXPECT_FALSE(IsLibraryLoaded(SdkLibraryPath(Case.Staging)));
		}
		else
		{
			// A null handle is never passed on: on Linux that would be a fatal assertion.
			for (const std::string& Call : ShutdownCalls)
			{
				EXPECT_EQ(Call.find("KelvimoWsSdk"), std::string::npos) << Call;
			}
			EXPECT_GE(IndexOfCall(ShutdownCalls, "FGlobalTabmanager::UnregisterNomadTabSpawner(kelvimo"), 0);
		}
		EXPECT_EQ(FSlateStyleRegistry::FindSlateStyle(TEXT("kelvimoStyle")), nullptr);
	}

	INSTANTIATE_TEST_SUITE_P(Stagings, FSdkLibraryTest,
		::testing::Values(
			FSdkCase{EPluginStaging::WithSdk, true, true},
			FSdkCase{EPluginStaging::WithoutSdk, true, false},
			FSdkCase{EPluginStaging::Unknown, false, false}),
		PrintCase);

	using FPlatformProcessDeathTest = FEditorModuleTest;

	TEST_F(FPlatformProcessDeathTest, FreeingANullHandleIsFatalAsOnLinux)
	{
		EXPECT_DEATH(FPlatformProcess::FreeDllHandle(nullptr), "DllHandle");
	}

	TEST_F(FPlatformProcessDeathTest, MissingLibraryGivesNullAndADlopenWarning)
	{
		ClearLog();
		EXPECT_EQ(FPlatformProcess::GetDllHandle(TEXT("/nonexistent/libnothing.so")), nullptr);
		ASSERT_EQ(LogLines().size(), 1u);
		EXPECT_EQ(LogLines()[0].Verbosity, ELogVerbosity::Warning);
		EXPECT_EQ(LogLines()[0].Text.rfind("dlopen failed: ", 0), 0u) << LogLines()[0].Text;
	}
}
