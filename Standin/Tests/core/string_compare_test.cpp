// FString's case rules differ by operation; the plug-in relies on each of them.

#include "Containers/Map.h"
#include "Containers/UnrealString.h"

#include "standin/log_testing.h"

#include <gtest/gtest.h>

namespace
{
	TEST(StringCompare, OperatorsIgnoreCaseEqualsDoesNot)
	{
		const FString Upper = TEXT("Kelvimo");
		const FString Lower = TEXT("kelvimo");
		EXPECT_TRUE(Upper == Lower);
		EXPECT_FALSE(Upper != Lower);
		EXPECT_TRUE(Upper == TEXT("KELVIMO"));
		EXPECT_FALSE(Upper.Equals(Lower));
		EXPECT_TRUE(Upper.Equals(Lower, ESearchCase::IgnoreCase));
		// Compare takes case into account unless told otherwise, unlike the operators above.
		EXPECT_NE(Upper.Compare(Lower), 0);
		// Neither string sorts before the other, so the ordering agrees with operator== about
		// equal strings.
		EXPECT_FALSE(Upper < Lower || Lower < Upper);

		TMap<FString, int32> Map;
		Map.Add(Upper, 1);
		EXPECT_TRUE(Map.Contains(Lower)) << "string keys compare as == does";
	}

	TEST(StringCompare, SearchesIgnoreCaseByDefault)
	{
		const FString Text = TEXT("Name=Kelvimo Port=1");
		EXPECT_TRUE(Text.Contains(TEXT("name=")));
		EXPECT_FALSE(Text.Contains(TEXT("name="), ESearchCase::CaseSensitive));
		EXPECT_TRUE(Text.StartsWith(TEXT("NAME")));
		EXPECT_TRUE(Text.EndsWith(TEXT("port=1")));
		// "Name=" takes 5 characters, "Kelvimo" 7 and the space 1, which puts "Port" at index 13.
		EXPECT_EQ(Text.Find(TEXT("port")), 13);
		EXPECT_TRUE(Text.Replace(TEXT("kelvimo"), TEXT("X")).Equals(TEXT("Name=X Port=1")));
		FString Left;
		FString Right;
		// The cut is made at the separator, which ends up in neither half.
		EXPECT_TRUE(Text.Split(TEXT(" "), &Left, &Right));
		EXPECT_TRUE(Left.Equals(TEXT("Name=Kelvimo")));
		EXPECT_TRUE(Right.Equals(TEXT("Port=1")));
	}

	TEST(StringCompare, ParseIntoArrayCullsEmptyPartsByDefault)
	{
		TArray<FString> Parts;
		// The text splits into "a", "", "b" and "". Culling drops the two empty parts and leaves
		// 2.
		EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(",")), 2);
		EXPECT_EQ(FString(TEXT("a,,b,")).ParseIntoArray(Parts, TEXT(","), false), 4);
		// Index 1 is the gap between the two commas. It also shows that the second call replaced
		// the array's contents, as "b" stood here after the first.
		EXPECT_TRUE(Parts[1].IsEmpty());
	}

	TEST(StringCompare, EmptyStringsGiveAnEmptyBufferAndConvertThroughUtf8)
	{
		const FString Empty;
		ASSERT_NE(*Empty, nullptr);
		EXPECT_EQ(**Empty, u'\0');
		const FString Accented = standin::from_utf8("caf\xc3\xa9 \xf0\x9f\x99\x82");
		// Three plain letters, one accented letter, a space and a surrogate pair make 3 + 1 + 1 +
		// 2 = 7 units.
		EXPECT_EQ(Accented.Len(), 7) << "the emoji takes two UTF-16 units";
		EXPECT_EQ(standin::to_utf8(Accented), "caf\xc3\xa9 \xf0\x9f\x99\x82");
		EXPECT_TRUE(FString("ansi").Equals(TEXT("ansi")));
	}
}
