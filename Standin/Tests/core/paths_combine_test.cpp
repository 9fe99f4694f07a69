// FPaths::Combine joins parts with FString's path rule and normalises nothing.

#include "Misc/Paths.h"

#include "standin/log_testing.h"

#include <gtest/gtest.h>

namespace
{
	// Runs pairs of parts through FPaths::Combine, then longer lists and FString's / operator,
	// which must follow the same rule.
	TEST(PathsCombine, AddsOneSeparatorOnlyWhenNeitherSideHasOne)
	{
		struct FCase
		{
			const TCHAR* Left;
			const TCHAR* Right;
			const TCHAR* Expected;
		};
		// An empty left part adds no separator, so "b" doesn't turn into a rooted path, while an
		// empty right part still leaves "a/". A backslash counts as a separator at the end of the
		// left part but not at the start of the right one. Doubled slashes stay.
		const FCase Cases[] = {
			{TEXT("a"), TEXT("b"), TEXT("a/b")},
			{TEXT("a/"), TEXT("b"), TEXT("a/b")},
			{TEXT("a"), TEXT("/b"), TEXT("a/b")},
			{TEXT("a/"), TEXT("/b"), TEXT("a//b")},
			{TEXT(""), TEXT("b"), TEXT("b")},
			{TEXT("a"), TEXT(""), TEXT("a/")},
			{TEXT(""), TEXT(""), TEXT("")},
			{TEXT("a\\"), TEXT("b"), TEXT("a\\b")},
			{TEXT("a"), TEXT("\\b"), TEXT("a/\\b")},
			{TEXT("../Plugins/kelvimo"), TEXT("Binaries/ThirdParty/x.dll"), TEXT("../Plugins/kelvimo/Binaries/ThirdParty/x.dll")},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(standin::to_utf8(Case.Left) + " + " + standin::to_utf8(Case.Right));
			const FString Result = FPaths::Combine(Case.Left, Case.Right);
			EXPECT_TRUE(Result.Equals(Case.Expected)) << standin::to_utf8(Result);
		}
	}

	TEST(PathsCombine, TakesStringsAndMoreThanTwoParts)
	{
		const FString Base = TEXT("/base");
		EXPECT_TRUE(FPaths::Combine(Base, TEXT("x"), FString(TEXT("y.txt"))).Equals(TEXT("/base/x/y.txt")));
		EXPECT_TRUE((Base / TEXT("z")).Equals(TEXT("/base/z")));
	}
}
