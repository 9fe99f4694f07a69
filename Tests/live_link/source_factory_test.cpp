// How Live Link finds and shows the Kelvimo source type: through the reflection registry, by its
// localizable name and tooltip, as a sub-menu panel.

#include "Internationalization/Text.h"
#include "live_link_test_helpers.h"
#include "LiveLinkSourceFactory.h"
#include "UObject/Class.h"

#include <gtest/gtest.h>

namespace
{
	// Checks the factory's class record, its two texts and its menu type without making a source.
	// The base fixture supplies the factory and its class, and ExpectLocalizable compares a text's
	// namespace, key and source string with an expected triple.
	struct FExpectedText
	{
		const char* Namespace;
		const char* Key;
		const char* Source;
	};

	// The last check wants the displayed string to equal the source string, so it holds only while
	// no translation is applied. An ASSERT here leaves this helper, not the calling test.
	void ExpectLocalizable(const FText& Text, const FExpectedText& Expected)
	{
		const TOptional<FString> Namespace = FTextInspector::GetNamespace(Text);
		const TOptional<FString> Key = FTextInspector::GetKey(Text);
		const FString* Source = FTextInspector::GetSourceString(Text);
		ASSERT_TRUE(Namespace.IsSet());
		ASSERT_TRUE(Key.IsSet());
		ASSERT_NE(Source, nullptr);
		// Compared through std::string: FString's == ignores case, and these must match exactly.
		EXPECT_EQ(standin::to_utf8(Namespace.GetValue()), Expected.Namespace);
		EXPECT_EQ(standin::to_utf8(Key.GetValue()), Expected.Key);
		EXPECT_EQ(standin::to_utf8(*Source), Expected.Source);
		EXPECT_EQ(standin::to_utf8(Text.ToString()), Expected.Source);
	}

	// Adds nothing to the base fixture; it gives these tests their own suite name.
	class SourceFactory : public kelvimo_tests::FKelvimoFactoryTest
	{
	};
}

TEST_F(SourceFactory, IsListedByLiveLinkThroughTheRegistry)
{
	const TArray<UClass*> Listed = kelvimo_tests::ListedSourceFactoryClasses();
	EXPECT_TRUE(Listed.Contains(FactoryClass));
	// The abstract idea of a factory must not show up as a choice, only classes derived from it.
	EXPECT_FALSE(Listed.Contains(ULiveLinkSourceFactory::StaticClass()));
	EXPECT_EQ(FactoryClass->GetSuperClass(), ULiveLinkSourceFactory::StaticClass());
	// Reflection names leave out the U prefix of the C++ class.
	EXPECT_EQ(standin::to_utf8(FactoryClass->GetName()), "KelvimoSourceFactory");
}

TEST_F(SourceFactory, NamesItsSourceTypeWithLocalizableTexts)
{
	{
		// The label lasts until the end of its block, so a failure in the shared helper tells
		// which text was wrong.
		SCOPED_TRACE("display name");
		ExpectLocalizable(Factory->GetSourceDisplayName(), {"KelvimoSourceFactory", "SourceDisplayName", "Kelvimo Source"});
	}
	{
		SCOPED_TRACE("tooltip");
		ExpectLocalizable(Factory->GetSourceTooltip(), {"KelvimoSourceFactory", "SourceTooltip", "Creates a connection to a Kelvimo Source"});
	}
}

TEST_F(SourceFactory, AsksForASubPanel)
{
	EXPECT_EQ(Factory->GetMenuType(), ULiveLinkSourceFactory::EMenuType::SubPanel);
	// Pins the enumerator's number as well as its name.
	EXPECT_EQ(static_cast<int>(Factory->GetMenuType()), 0);
	// An unbound callback is enough here, since the panel is built but never pressed.
	EXPECT_TRUE(Factory->BuildCreationPanel(ULiveLinkSourceFactory::FOnLiveLinkSourceCreated()).IsValid());
}
