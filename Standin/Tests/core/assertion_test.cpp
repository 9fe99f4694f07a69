// check stops the program with the expression; ensure reports once per call site and carries on.

#include "Misc/AssertionMacros.h"

#include "Containers/UnrealString.h"
#include "standin/log_testing.h"

#include <gtest/gtest.h>

namespace
{
	// Keeps the ensure in one place, so that repeated calls reach the same call site. Written out
	// twice in the test, it would count as two sites.
	bool FailingEnsureSite(bool bValue)
	{
		return ensure(bValue);
	}

	bool OtherEnsureSite(bool bValue)
	{
		return ensureMsgf(bValue, TEXT("value was %d"), (int32)bValue);
	}

	// Four of the five calls fail, but they come from two sites, so two reports are expected.
	TEST(Assertion, EnsureReportsOncePerCallSite)
	{
		standin::FLogCapture Capture;
		// The count runs on for the whole process, so the tests compare differences and not
		// totals.
		const int32 Before = standin::ensure_failure_count();

		EXPECT_FALSE(FailingEnsureSite(false));
		EXPECT_FALSE(FailingEnsureSite(false));
		EXPECT_TRUE(FailingEnsureSite(true));
		EXPECT_FALSE(OtherEnsureSite(false));
		EXPECT_FALSE(OtherEnsureSite(false));

		EXPECT_EQ(standin::ensure_failure_count() - Before, 2);
		const TArray<standin::FLogLine> Errors = Capture.LinesIn(TEXT("LogOutputDevice"), ELogVerbosity::Error);
		ASSERT_EQ(Errors.Num(), 2);
		EXPECT_TRUE(Errors[0].Text.Contains(TEXT("Ensure condition failed: bValue")));
		EXPECT_TRUE(Errors[1].Text.Contains(TEXT("value was 0")));
	}

	TEST(Assertion, EnsureAlwaysReportsEveryTime)
	{
		const int32 Before = standin::ensure_failure_count();
		for (int32 Index = 0; Index < 3; ++Index)
		{
			// Index < 0 is false for 0, 1 and 2, so this one site reports three times.
			EXPECT_FALSE(ensureAlways(Index < 0));
		}
		EXPECT_EQ(standin::ensure_failure_count() - Before, 3);
	}

	TEST(Assertion, CheckStopsWithTheExpressionAndPlace)
	{
		const int32 Zero = 0;
		// The pattern leaves the line number open, so moving the code does not break the test.
		EXPECT_DEATH(check(Zero == 1), "Assertion failed: Zero == 1 \\[File:.*assertion_test.cpp\\] \\[Line: [0-9]+\\]");
		EXPECT_DEATH(checkf(Zero == 1, TEXT("needed %d"), 1), "needed 1");
		EXPECT_DEATH(checkNoEntry(), "Assertion failed");
	}

	// The increment sits inside the verified expression, so Calls stays 0 if the expression is
	// dropped.
	TEST(Assertion, VerifyAlwaysEvaluates)
	{
		int32 Calls = 0;
		verify(++Calls == 1);
		EXPECT_EQ(Calls, 1);
	}
}
