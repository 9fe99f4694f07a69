// FParse::Value as connection strings are read: key anywhere, quoted values, separators.

#include "Misc/Parse.h"

#include "standin/log_testing.h"

#include <gtest/gtest.h>

namespace
{
	// Drives FParse::Value over connection strings. A table row holds the stream, the key to look
	// for (its = included), whether separators end the value, and the expected outcome. The return
	// value says whether the key was found, which is the only way to tell an empty value from a
	// missing key, and the output is written only on success. Further tests cover the end pointer,
	// a null stream and the numeric overloads.
	struct FValueCase
	{
		const TCHAR* Stream;
		const TCHAR* Match;
		bool bStopOnSeparator;
		bool bExpectFound;
		const TCHAR* ExpectedValue;
	};

	TEST(ParseValue, ReadsTheValueAfterTheKeyWhereverTheKeyIs)
	{
		// The key matches without case and even inside a longer word, as in "xName=", but not
		// inside quotes. A quoted value loses its quotes and keeps commas, brackets and spaces;
		// without a closing quote it runs to the end. An unquoted value ends at whitespace in
		// either mode, and at a comma or closing bracket only when separators stop it.
		const FValueCase Cases[] = {
			{TEXT("Name=Kelvimo"), TEXT("Name="), true, true, TEXT("Kelvimo")},
			{TEXT("Port=54321 Name=Kelvimo"), TEXT("Name="), true, true, TEXT("Kelvimo")},
			{TEXT("xName=abc"), TEXT("Name="), true, true, TEXT("abc")},
			{TEXT("name=lower"), TEXT("Name="), true, true, TEXT("lower")},
			{TEXT("Name=\"Kelvimo Source\" Port=1"), TEXT("Name="), true, true, TEXT("Kelvimo Source")},
			{TEXT("Name=\"a,b)c\""), TEXT("Name="), true, true, TEXT("a,b)c")},
			{TEXT("Name=\"unterminated"), TEXT("Name="), true, true, TEXT("unterminated")},
			{TEXT("Name=a,b"), TEXT("Name="), true, true, TEXT("a")},
			{TEXT("Name=a)b"), TEXT("Name="), true, true, TEXT("a")},
			{TEXT("Name=a,b)c d"), TEXT("Name="), false, true, TEXT("a,b)c")},
			{TEXT("Name=a\tb"), TEXT("Name="), false, true, TEXT("a")},
			{TEXT("Name="), TEXT("Name="), true, true, TEXT("")},
			{TEXT("Name= x"), TEXT("Name="), true, true, TEXT("")},
			{TEXT("Port=1"), TEXT("Name="), true, false, TEXT("")},
			{TEXT(""), TEXT("Name="), true, false, TEXT("")},
			{TEXT("Other=\"Name=inside\""), TEXT("Name="), true, false, TEXT("")},
		};
		for (const FValueCase& Case : Cases)
		{
			SCOPED_TRACE(standin::to_utf8(Case.Stream));
			// Starts with a marker so that a write on the not-found path would show.
			FString Value = TEXT("unchanged");
			const bool bFound = FParse::Value(Case.Stream, Case.Match, Value, Case.bStopOnSeparator, nullptr);
			EXPECT_EQ(bFound, Case.bExpectFound);
			if (Case.bExpectFound)
			{
				EXPECT_TRUE(Value.Equals(Case.ExpectedValue)) << standin::to_utf8(Value);
			}
			else
			{
				EXPECT_TRUE(Value.Equals(TEXT("unchanged"))) << "a missing key leaves the value alone";
			}
		}
	}

	TEST(ParseValue, ReportsWhereTheValueEnded)
	{
		const TCHAR* Stream = TEXT("Name=\"a b\" Port=7");
		const TCHAR* GotTo = nullptr;
		FString Value;
		ASSERT_TRUE(FParse::Value(Stream, TEXT("Name="), Value, true, &GotTo));
		ASSERT_NE(GotTo, nullptr);
		// The end pointer lies just past the closing quote, with the space still ahead of it.
		EXPECT_TRUE(FString(GotTo).Equals(TEXT(" Port=7")));
	}

	TEST(ParseValue, NullStreamFindsNothing)
	{
		FString Value;
		EXPECT_FALSE(FParse::Value(nullptr, TEXT("Name="), Value));
	}

	TEST(ParseValue, NumericOverloadsReadTheNumberAfterTheKey)
	{
		uint16 Port = 0;
		EXPECT_TRUE(FParse::Value(TEXT("Name=x Port=54321"), TEXT("Port="), Port));
		// 54321 is above 32767, so reading it through a signed 16-bit value would break it.
		EXPECT_EQ(Port, 54321);
		int32 Missing = 5;
		EXPECT_FALSE(FParse::Value(TEXT("Name=x"), TEXT("Port="), Missing));
		EXPECT_EQ(Missing, 5);
	}
}
