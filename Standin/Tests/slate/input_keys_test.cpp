// Keys and modifier masks that input chords are made of.

#include "InputCoreTypes.h"

#include <gtest/gtest.h>

TEST(InputKeys, NamedKeysAreValidAndCompareByName)
{
	EXPECT_FALSE(FKey().IsValid());
	EXPECT_FALSE(EKeys::Invalid.IsValid());
	EXPECT_TRUE(EKeys::K.IsValid());
	EXPECT_EQ(EKeys::K.ToString(), FString(TEXT("K")));
	EXPECT_EQ(FKey(TEXT("K")), EKeys::K);
	EXPECT_EQ(FKey("Enter"), EKeys::Enter);
	EXPECT_NE(EKeys::K, EKeys::L);
	EXPECT_TRUE(EKeys::LeftShift.IsModifierKey());
	EXPECT_FALSE(EKeys::F5.IsModifierKey());
}
