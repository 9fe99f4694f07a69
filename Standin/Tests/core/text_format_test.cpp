// LOCTEXT identity, FText::Format with named and ordered arguments, and FTextInspector.

#include "Internationalization/Internationalization.h"
#include "Internationalization/Text.h"

#include "standin/log_testing.h"

#include <gtest/gtest.h>

// LOCTEXT takes its namespace from this macro, so the first test expects this exact string back
// from the inspector.
#define LOCTEXT_NAMESPACE "KelvimoPose"

namespace
{
	TEST(TextFormat, LocTextCarriesNamespaceKeyAndShowsItsSource)
	{
		const FText Text = LOCTEXT("NoBoneFoundToModify", "@@ - Bone {BoneName} override");
		// A literal is shown as written: without a call to Format, the placeholder {BoneName}
		// stays in the text.
		EXPECT_TRUE(Text.ToString().Equals(TEXT("@@ - Bone {BoneName} override")));
		ASSERT_TRUE(FTextInspector::GetNamespace(Text).IsSet());
		EXPECT_TRUE(FTextInspector::GetNamespace(Text).GetValue().Equals(TEXT("KelvimoPose")));
		ASSERT_TRUE(FTextInspector::GetKey(Text).IsSet());
		EXPECT_TRUE(FTextInspector::GetKey(Text).GetValue().Equals(TEXT("NoBoneFoundToModify")));
		// The inspector returns a pointer that is dereferenced on the next line, so a null has to
		// end the test here.
		ASSERT_NE(FTextInspector::GetSourceString(Text), nullptr);
		EXPECT_TRUE(FTextInspector::GetSourceString(Text)->Equals(TEXT("@@ - Bone {BoneName} override")));
	}

	TEST(TextFormat, CreateTextTakesLiteralThenNamespaceThenKey)
	{
		// All three parameters are strings, so swapped arguments would still compile. Three
		// different values make a mix-up show in the checks below.
		const FText Text = FInternationalization::ForUseOnlyByLocMacroAndGraphNodeTextLiterals_CreateText(TEXT("Source"), TEXT("Space"), TEXT("Key"));
		EXPECT_TRUE(Text.ToString().Equals(TEXT("Source")));
		EXPECT_TRUE(FTextInspector::GetNamespace(Text).GetValue().Equals(TEXT("Space")));
		EXPECT_TRUE(FTextInspector::GetKey(Text).GetValue().Equals(TEXT("Key")));
		// NSLOCTEXT names its own namespace and ignores the LOCTEXT_NAMESPACE defined above.
		const FText Ns = NSLOCTEXT("OtherSpace", "OtherKey", "Other");
		EXPECT_TRUE(FTextInspector::GetNamespace(Ns).GetValue().Equals(TEXT("OtherSpace")));
	}

	TEST(TextFormat, PlainTextsHaveNoIdentity)
	{
		const FText Plain = FText::FromString(TEXT("plain"));
		EXPECT_FALSE(FTextInspector::GetKey(Plain).IsSet());
		EXPECT_FALSE(FTextInspector::GetNamespace(Plain).IsSet());
		// A text without key or namespace still has a source string, namely the text it was made
		// from.
		EXPECT_TRUE(FTextInspector::GetSourceString(Plain)->Equals(TEXT("plain")));
		EXPECT_TRUE(FText::FromName(FName(TEXT("l_hip"))).ToString().Equals(TEXT("l_hip")));
	}

	TEST(TextFormat, NamedArgumentsReplaceTheirPlaceholders)
	{
		FFormatNamedArguments Args;
		Args.Add(TEXT("BoneName"), FText::FromName(FName(TEXT("pelvis"))));
		Args.Add(TEXT("OverrideName"), FText::FromString(TEXT("Hips")));
		// The key is the one used in the first test, but with another source. The result must
		// follow the source given in this call.
		const FText Result = FText::Format(LOCTEXT("NoBoneFoundToModify", "@@ - Bone override of \"{OverrideName}\" for \"{BoneName}\" wasn't found"), Args);
		EXPECT_TRUE(Result.ToString().Equals(TEXT("@@ - Bone override of \"Hips\" for \"pelvis\" wasn't found"))) << standin::to_utf8(Result.ToString());
		EXPECT_FALSE(FTextInspector::GetKey(Result).IsSet()) << "a formatted text is generated, not a literal";
	}

	TEST(TextFormat, PlaceholdersWithoutArgumentsStayAndEscapesAreHonoured)
	{
		FFormatNamedArguments Args;
		Args.Add(TEXT("Known"), FText::FromString(TEXT("k")));
		// A backtick makes the brace after it literal, so "`{Known`}" becomes "{Known}" even
		// though an argument of that name exists. An unknown name keeps its braces, so a missing
		// argument stays visible in the output.
		const FText Result = FText::Format(FText::FromString(TEXT("{Known} {Unknown} `{Known`}")), Args);
		EXPECT_TRUE(Result.ToString().Equals(TEXT("k {Unknown} {Known}"))) << standin::to_utf8(Result.ToString());
	}

	TEST(TextFormat, OrderedArgumentsAndNumbers)
	{
		// Ordered arguments fill {0} and {1} by position, and the ".cpp" right after a placeholder
		// is kept as plain text.
		const FText Result = FText::Format(LOCTEXT("Tab", "Add code to {0} in {1}.cpp"), FText::FromString(TEXT("FkelvimoModule::OnSpawnPluginTab")), FText::FromString(TEXT("kelvimo")));
		EXPECT_TRUE(Result.ToString().Equals(TEXT("Add code to FkelvimoModule::OnSpawnPluginTab in kelvimo.cpp")));
		// Numbers are grouped as the default culture writes them.
		EXPECT_TRUE(FText::Format(FText::FromString(TEXT("{0}|{1}")), 54321, 1.5).ToString().Equals(TEXT("54,321|1.5")));
		// FormatNamed takes names and values in turn. The plain number 2 is accepted as a value
		// beside an FText.
		EXPECT_TRUE(FText::FormatNamed(FText::FromString(TEXT("{A}-{B}")), TEXT("A"), FText::FromString(TEXT("x")), TEXT("B"), 2).ToString().Equals(TEXT("x-2")));
	}

}

#undef LOCTEXT_NAMESPACE
