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

TEST(InputKeys, ModifierMaskFromFlags)
{
	struct FCase
	{
		bool bControl;
		bool bAlt;
		bool bShift;
		bool bCommand;
		uint8 Expected;
	};
	const FCase Cases[] = {
		{false, false, false, false, EModifierKey::None},
		{true, false, false, false, EModifierKey::Control},
		{false, true, true, false, EModifierKey::Alt | EModifierKey::Shift},
		{true, true, true, true, EModifierKey::Control | EModifierKey::Alt | EModifierKey::Shift | EModifierKey::Command},
	};
	for (const FCase& Case : Cases)
	{
		SCOPED_TRACE(static_cast<int>(Case.Expected));
		EXPECT_EQ(EModifierKey::FromBools(Case.bControl, Case.bAlt, Case.bShift, Case.bCommand), Case.Expected);
	}
}
