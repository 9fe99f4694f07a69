// The plug-in's automation tests, run as the editor's automation tab runs them: the modules are
// loaded from the staged plug-in, their test objects register as the files load, and every case of
// the "kelvimo" tests runs on its own, each reporting its errors.

#include "CoreMinimal.h"
#include "editor_module_fixture.h"
#include "Misc/AutomationTest.h"
#include "standin/utf8.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace
{
	class AutomationSpecs : public kelvimo_tests::FLoadedPluginTest
	{
	};

	TEST_F(AutomationSpecs, EveryKelvimoSpecPasses)
	{
		TArray<FAutomationTestInfo> Tests;
		FAutomationTestFramework::Get().GetValidTestNames(Tests);
		std::set<std::string> SpecsRun;
		for (const FAutomationTestInfo& Test : Tests)
		{
			if (!Test.GetFullTestPath().StartsWith(TEXT("kelvimo.")))
			{
				continue;
			}
			SCOPED_TRACE(standin::to_utf8(Test.GetFullTestPath()));
			FAutomationTestExecutionInfo Result;
			const bool bPassed = FAutomationTestFramework::Get().RunTestCommand(Test, Result);
			std::string Errors;
			for (const FAutomationExecutionEntry& Entry : Result.GetEntries())
			{
				Errors += "\n  " + standin::to_utf8(Entry.Event.Message);
			}
			EXPECT_TRUE(bPassed) << Errors;
			EXPECT_EQ(Result.GetErrorTotal(), 0) << Errors;
			SpecsRun.insert(standin::to_utf8(Test.GetTestName()));
		}
		// The module's tests, found through the framework alone once its file loaded.
		EXPECT_EQ(SpecsRun, (std::set<std::string>{"FkelvimoBodyPoseTest", "FkelvimoModuleTest", "FkelvimoSourceFactoryTest"}));
	}

	// The framework's own contract, on a test object of this file's: blocks run in the engine's order, a
	// failed BeforeEach skips its It, AfterEach always runs, and each It is its own test command.
	BEGIN_DEFINE_SPEC(FBlockOrderTest, "standin.Order", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
	public:
		FString Trace;
		bool bFailBefore = false;
	END_DEFINE_SPEC(FBlockOrderTest)

	void FBlockOrderTest::Define()
	{
		BeforeEach([this]() {
			Trace += TEXT("b1 ");
		});
		AfterEach([this]() {
			Trace += TEXT("a1 ");
		});
		Describe("outer", [this]() {
			BeforeEach([this]() {
				Trace += TEXT("b2 ");
				if (bFailBefore)
				{
					AddError(TEXT("set-up failed"));
				}
			});
			AfterEach([this]() {
				Trace += TEXT("a2 ");
			});
			It("first", [this]() {
				Trace += TEXT("it1 ");
			});
			It("second", [this]() {
				TestEqual(TEXT("one"), 1, 2);
			});
		});
	}

	TEST(AutomationFramework, SpecBlocksRunInOrderAndEachItIsOneTest)
	{
		TArray<FAutomationTestInfo> Tests;
		FAutomationTestFramework::Get().GetValidTestNames(Tests);
		TArray<const FAutomationTestInfo*> Order;
		for (const FAutomationTestInfo& Test : Tests)
		{
			if (Test.GetTestName() == TEXT("FBlockOrderTest"))
			{
				Order.Add(&Test);
			}
		}
		ASSERT_EQ(Order.Num(), 2);
		EXPECT_EQ(standin::to_utf8(Order[0]->GetDisplayName()), "standin.Order.outer first");
		EXPECT_EQ(standin::to_utf8(Order[1]->GetDisplayName()), "standin.Order.outer second");

		FAutomationTestExecutionInfo Result;
		FBlockOrderTestAutomationSpecInstance.Trace.Reset();
		EXPECT_TRUE(FAutomationTestFramework::Get().RunTestCommand(*Order[0], Result));
		EXPECT_EQ(standin::to_utf8(FBlockOrderTestAutomationSpecInstance.Trace), "b1 b2 it1 a2 a1 ");

		EXPECT_FALSE(FAutomationTestFramework::Get().RunTestCommand(*Order[1], Result));
		ASSERT_EQ(Result.GetErrorTotal(), 1);
		EXPECT_EQ(standin::to_utf8(Result.GetEntries()[0].Event.Message), "Expected 'one' to be 2, but it was 1.");

		FBlockOrderTestAutomationSpecInstance.Trace.Reset();
		FBlockOrderTestAutomationSpecInstance.bFailBefore = true;
		EXPECT_FALSE(FAutomationTestFramework::Get().RunTestCommand(*Order[0], Result));
		EXPECT_EQ(standin::to_utf8(FBlockOrderTestAutomationSpecInstance.Trace), "b1 b2 a2 a1 ");
		FBlockOrderTestAutomationSpecInstance.bFailBefore = false;
	}
}
