// UE_LOG reaches output devices with category and verbosity, and honours run-time verbosity.

#include "CoreGlobals.h"
#include "Logging/LogMacros.h"

#include "standin/log_testing.h"

#include <gtest/gtest.h>

// Checks logging end to end: a test creates an FLogCapture, which attaches itself to GLog, writes
// through UE_LOG and reads back what got through. A line has to pass the category's compile-time
// ceiling and then its run-time verbosity. The two categories here differ in which limit is tight:
// one starts at Warning under an open ceiling, the other has its ceiling at Warning. Run-time
// verbosity belongs to the category and outlives a test, so a test that changes it should put it
// back.
DEFINE_LOG_CATEGORY_STATIC(LogCoreTestQuiet, Warning, All);
DEFINE_LOG_CATEGORY_STATIC(LogCoreTestCapped, Log, Warning);

namespace
{
	TEST(Logging, LinesReachDevicesWithCategoryAndVerbosity)
	{
		standin::FLogCapture Capture;
		UE_LOG(LogTemp, Warning, TEXT("connect string: %s"), TEXT("Name=x"));
		UE_LOG(LogTemp, Log, TEXT("plain %d"), 3);
		const TArray<standin::FLogLine> Lines = Capture.LinesIn(TEXT("LogTemp"));
		ASSERT_EQ(Lines.Num(), 2);
		EXPECT_EQ(Lines[0].Verbosity, ELogVerbosity::Warning);
		EXPECT_TRUE(Lines[0].Text.Equals(TEXT("connect string: Name=x")));
		const TArray<FString> Formatted = Capture.FormattedLines();
		EXPECT_TRUE(Formatted[0].Equals(TEXT("LogTemp: Warning: connect string: Name=x"))) << standin::to_utf8(Formatted[0]);
		EXPECT_TRUE(Formatted[1].Equals(TEXT("LogTemp: plain 3"))) << "Log lines carry no verbosity word";
	}

	TEST(Logging, RunTimeVerbosityFiltersAndCanBeSetByName)
	{
		standin::FLogCapture Capture;
		UE_LOG(LogCoreTestQuiet, Log, TEXT("hidden"));
		UE_LOG(LogCoreTestQuiet, Warning, TEXT("shown"));
		EXPECT_EQ(Capture.GetLines().Num(), 1);

		// The lower-case name still finds the category. Raising the limit to Verbose lets more
		// through, not less.
		EXPECT_TRUE(standin::set_log_verbosity(TEXT("logcoretestquiet"), ELogVerbosity::Verbose));
		UE_LOG(LogCoreTestQuiet, Verbose, TEXT("now shown"));
		standin::set_log_verbosity(TEXT("LogCoreTestQuiet"), ELogVerbosity::Error);
		UE_LOG(LogCoreTestQuiet, Warning, TEXT("hidden again"));
		standin::reset_log_verbosity(TEXT("LogCoreTestQuiet"));

		const TArray<standin::FLogLine> Lines = Capture.GetLines();
		ASSERT_EQ(Lines.Num(), 2);
		// Index 0 holds "shown", so finding "now shown" last proves that the Error limit dropped
		// "hidden again".
		EXPECT_TRUE(Lines[1].Text.Equals(TEXT("now shown")));
		EXPECT_EQ(LogCoreTestQuiet.GetVerbosity(), ELogVerbosity::Warning);
	}

	TEST(Logging, VerbosityNeverExceedsTheCompileTimeCeiling)
	{
		standin::FLogCapture Capture;
		LogCoreTestCapped.SetVerbosity(ELogVerbosity::VeryVerbose);
		EXPECT_EQ(LogCoreTestCapped.GetVerbosity(), ELogVerbosity::Warning);
		UE_LOG(LogCoreTestCapped, Log, TEXT("compiled out"));
		EXPECT_TRUE(Capture.GetLines().IsEmpty());
		EXPECT_TRUE(LogCoreTestCapped.IsSuppressed(ELogVerbosity::Display));
		EXPECT_FALSE(LogCoreTestCapped.IsSuppressed(ELogVerbosity::Error));
	}

	TEST(Logging, RemovedDevicesHearNothing)
	{
		TArray<standin::FLogLine> Seen;
		{
			standin::FLogCapture Capture;
			EXPECT_TRUE(GLog->IsRedirectingTo(&Capture));
			UE_LOG(LogTemp, Display, TEXT("inside"));
			// Copied while the device is still attached, so the count can be checked after Capture
			// is gone.
			Seen = Capture.GetLines();
			GLog->RemoveOutputDevice(&Capture);
			UE_LOG(LogTemp, Display, TEXT("outside"));
			EXPECT_EQ(Capture.GetLines().Num(), 1);
		}
		EXPECT_EQ(Seen.Num(), 1);
	}

	TEST(Logging, FatalStops)
	{
		// EXPECT_DEATH runs the statement in a child process, so the fatal line doesn't end the
		// whole test run.
		EXPECT_DEATH(UE_LOG(LogTemp, Fatal, TEXT("fatal %d"), 9), "LogTemp: Fatal: fatal 9");
	}
}
