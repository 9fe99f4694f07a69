// FString::Printf with the engine's TCHAR format literals.

#include "Containers/UnrealString.h"

#include "standin/log_testing.h"

#include <gtest/gtest.h>

namespace
{
	// Compares FString::Printf output with the expected text, then checks that bad arguments end
	// the process and that number helpers keep the right digits. The results are formatted while
	// the table is being built, so the loop only compares them.
	TEST(Printf, FormatsLikePrintfWithTcharStrings)
	{
		const FString Name = TEXT("kelvimo");
		struct FCase
		{
			FString Result;
			const TCHAR* Expected;
		};
		// %s takes TCHAR text, hence *Name for an FString, though narrow characters and strings
		// work too. The int64 cast applies before the shift, which would overflow a 32-bit int.
		// %*d takes its width from the arguments: 4, then the value 7.
		const FCase Cases[] = {
			{FString::Printf(TEXT("no placeholder")), TEXT("no placeholder")},
			{FString::Printf(TEXT("%s!"), *Name), TEXT("kelvimo!")},
			{FString::Printf(TEXT("[%10s][%-4s]"), TEXT("right"), TEXT("l")), TEXT("[     right][l   ]")},
			{FString::Printf(TEXT("%d %i %u"), -5, 42, 7u), TEXT("-5 42 7")},
			{FString::Printf(TEXT("%05d|%x|%X"), 42, 255, 255), TEXT("00042|ff|FF")},
			{FString::Printf(TEXT("%lld"), (int64)1 << 40), TEXT("1099511627776")},
			{FString::Printf(TEXT("%.2f %f"), 3.14159, 0.5f), TEXT("3.14 0.500000")},
			{FString::Printf(TEXT("%g"), 0.25), TEXT("0.25")},
			{FString::Printf(TEXT("100%%")), TEXT("100%")},
			{FString::Printf(TEXT("%c%c"), TEXT('o'), 'k'), TEXT("ok")},
			{FString::Printf(TEXT("%*d"), 4, 7), TEXT("   7")},
			{FString::Printf(TEXT("%s"), TEXT("\u00e9\u4e2d")), TEXT("\u00e9\u4e2d")},
			{FString::Printf(TEXT("%s"), ""), TEXT("")},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(standin::to_utf8(Case.Expected));
			EXPECT_TRUE(Case.Result.Equals(Case.Expected)) << standin::to_utf8(Case.Result);
		}
	}

	TEST(Printf, MissingArgumentsStop)
	{
		EXPECT_DEATH(FString::Printf(TEXT("%s %s"), TEXT("one")), "more placeholders than arguments");
		EXPECT_DEATH(FString::Printf(TEXT("%d"), TEXT("text")), "expects an integer");
	}

	TEST(Printf, SanitizeFloatKeepsTheRequestedFraction)
	{
		EXPECT_TRUE(FString::SanitizeFloat(1.0).Equals(TEXT("1.0")));
		EXPECT_TRUE(FString::SanitizeFloat(2.5).Equals(TEXT("2.5")));
		EXPECT_TRUE(FString::SanitizeFloat(1.0, 0).Equals(TEXT("1")));
		// The second argument is a minimum number of decimals, so 0.125 keeps all three.
		EXPECT_TRUE(FString::SanitizeFloat(0.125, 2).Equals(TEXT("0.125")));
		EXPECT_TRUE(FString::FromInt(-12).Equals(TEXT("-12")));
	}
}
