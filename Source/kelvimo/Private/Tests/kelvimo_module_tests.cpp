// Copyright kelvimo. All Rights Reserved.

#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "Framework/Docking/TabManager.h"
#include "Modules/ModuleManager.h"
#include "Styling/SlateStyleRegistry.h"
#include "kelvimo.h"
#include "kelvimoCommands.h"
#include "kelvimoStyle.h"

// Checks the module's start-up and shut-down by their effect on the editor's global registries,
// using the module instance that the editor itself has loaded.
BEGIN_DEFINE_SPEC(FkelvimoModuleTest, "kelvimo.Module", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
	FkelvimoModule* Module = nullptr;

	// Tests the three registrations separately, so a failure names the one that was left behind or
	// is lacking.
	void expect_registered(const bool bRegistered)
	{
		const TCHAR* const Style = TEXT("the style set in the style registry");
		const TCHAR* const Commands = TEXT("the commands");
		const TCHAR* const Tab = TEXT("the kelvimo tab's spawner");
		const bool bHasStyle = FSlateStyleRegistry::FindSlateStyle(FName(TEXT("kelvimoStyle"))) != nullptr;
		const bool bHasTab = FGlobalTabmanager::Get()->HasTabSpawner(FName(TEXT("kelvimo")));
		if (bRegistered)
		{
			TestTrue(Style, bHasStyle);
			TestTrue(Commands, FkelvimoCommands::IsRegistered());
			TestTrue(Tab, bHasTab);
		}
		else
		{
			TestFalse(Style, bHasStyle);
			TestFalse(Commands, FkelvimoCommands::IsRegistered());
			TestFalse(Tab, bHasTab);
		}
	}
END_DEFINE_SPEC(FkelvimoModuleTest)

void FkelvimoModuleTest::Define()
{
	BeforeEach([this]() {
		// GetModulePtr only looks the module up and does not load it, so null here means that it
		// was not loaded before the test.
		Module = FModuleManager::GetModulePtr<FkelvimoModule>(TEXT("kelvimo"));
		TestNotNull(TEXT("the loaded kelvimo module"), Module);
	});

	Describe("StartupModule", [this]() {
		It("registers the style set, the commands and the window's tab", [this]() {
			expect_registered(true);
		});
	});

	Describe("ShutdownModule", [this]() {
		AfterEach([this]() {
			// The editor goes on with the module loaded.
			if (Module != nullptr && !FkelvimoCommands::IsRegistered())
			{
				Module->StartupModule();
			}
		});

		It("takes back everything it registered, and a new start-up registers it again", [this]() {
			Module->ShutdownModule();
			// Checked between the two calls, because the final check alone would also pass if
			// shut-down had removed nothing.
			expect_registered(false);
			Module->StartupModule();
			expect_registered(true);
		});
	});
}

#endif
