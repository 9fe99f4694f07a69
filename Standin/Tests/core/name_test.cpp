// FName: case-insensitive comparison that keeps each name's casing, and the number suffix.

#include "UObject/NameTypes.h"

#include "Containers/Map.h"
#include "standin/log_testing.h"

#include <gtest/gtest.h>

namespace
{
	// Pins how FName splits, compares and looks up text. Making a name cuts a trailing _N off the
	// plain string and stores it as N + 1, which leaves 0 free to mean "no suffix"; ToString
	// reverses this. Equality uses the plain string without case plus the number, and map lookup
	// follows it. Registered names outlast the variable that made them, so the find-only test
	// needs a string that nothing else has registered.
	TEST(Name, SplitsANumberSuffixWithoutLeadingZero)
	{
		struct FCase
		{
			const TCHAR* Text;
			const TCHAR* Plain;
			int32 Number;
		};
		// A suffix with a leading zero stays in the plain string, otherwise "bone_02" would come
		// back as "bone_2". The largest int32 also stays there, because adding 1 to it would
		// overflow.
		const FCase Cases[] = {
			{TEXT("bone_2"), TEXT("bone"), 3},
			{TEXT("bone_0"), TEXT("bone"), 1},
			{TEXT("bone_02"), TEXT("bone_02"), 0},
			{TEXT("bone2"), TEXT("bone2"), 0},
			{TEXT("bone_"), TEXT("bone_"), 0},
			{TEXT("l_hip"), TEXT("l_hip"), 0},
			{TEXT("spine_10"), TEXT("spine"), 11},
			{TEXT("big_2147483647"), TEXT("big_2147483647"), 0},
		};
		for (const FCase& Case : Cases)
		{
			SCOPED_TRACE(standin::to_utf8(Case.Text));
			const FName Name(Case.Text);
			EXPECT_TRUE(Name.GetPlainNameString().Equals(Case.Plain)) << standin::to_utf8(Name.GetPlainNameString());
			EXPECT_EQ(Name.GetNumber(), Case.Number);
			EXPECT_TRUE(Name.ToString().Equals(Case.Text)) << "ToString gives back the text it was made from";
		}
	}

	TEST(Name, ComparesWithoutCaseButNumbersMatter)
	{
		EXPECT_EQ(FName(TEXT("bone_2")), FName(TEXT("BONE_2")));
		EXPECT_NE(FName(TEXT("bone_2")), FName(TEXT("bone_02")));
		EXPECT_NE(FName(TEXT("bone_2")), FName(TEXT("bone_3")));
		// The stored numbers are 0 and 1, so a suffix of zero still makes a different name.
		EXPECT_NE(FName(TEXT("bone")), FName(TEXT("bone_0")));
		// The constructor takes the stored number, not the printed one: 3 prints as _2.
		EXPECT_EQ(FName(TEXT("bone"), 3), FName(TEXT("bone_2")));
		EXPECT_TRUE(FName(TEXT("bone"), 3).ToString().Equals(TEXT("bone_2")));
	}

	TEST(Name, KeepsTheCasingEachNameWasMadeWith)
	{
		const FName Lower(TEXT("pelvisCaseTest"));
		const FName Upper(TEXT("PELVISCASETEST"));
		EXPECT_EQ(Lower, Upper);
		EXPECT_TRUE(Lower.ToString().Equals(TEXT("pelvisCaseTest")));
		EXPECT_TRUE(Upper.ToString().Equals(TEXT("PELVISCASETEST")));
		EXPECT_FALSE(Lower.IsEqual(Upper, ENameCase::CaseSensitive));
		EXPECT_TRUE(Lower.IsEqual(Upper, ENameCase::IgnoreCase));
	}

	TEST(Name, NoneIsTheEmptyName)
	{
		const FName Empty;
		EXPECT_TRUE(Empty.IsNone());
		EXPECT_EQ(Empty, NAME_None);
		EXPECT_TRUE(FName(TEXT("")).IsNone());
		EXPECT_TRUE(FName(TEXT("none")).IsNone());
		// The plain part is None but the stored number is 2, so this is a real name.
		EXPECT_FALSE(FName(TEXT("None_1")).IsNone());
		EXPECT_TRUE(Empty.ToString().Equals(TEXT("None")));
		const FName FromEnum = NAME_None;
		EXPECT_TRUE(FromEnum.IsNone());
		EXPECT_NE(FName(TEXT("pelvis")), NAME_None);
	}

	TEST(Name, FindDoesNotAddNewNames)
	{
		// FNAME_Find only looks up; text that isn't registered gives None.
		EXPECT_TRUE(FName(TEXT("NeverRegisteredBeforeThisTest"), FNAME_Find).IsNone());
		const FName Added(TEXT("RegisteredInThisTest"));
		EXPECT_EQ(FName(TEXT("registeredinthistest"), FNAME_Find), Added);
	}

	TEST(Name, WorksAsAMapKeyIgnoringCase)
	{
		TMap<FName, int32> Map;
		Map.Add(FName(TEXT("l_knee")), 5);
		ASSERT_NE(Map.Find(FName(TEXT("L_KNEE"))), nullptr);
		EXPECT_EQ(*Map.Find(FName(TEXT("L_KNEE"))), 5);
		EXPECT_EQ(Map.Find(FName(TEXT("l_knee_1"))), nullptr);
	}
}
