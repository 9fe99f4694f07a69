// Construct functions build their object once and return it on every later call.

#include "uobject_fixture.h"
#include "uobject_private_fixture.h"

#include "UObject/Package.h"

#include <gtest/gtest.h>

// Checks that each way to reach a compiled-in class, struct or package yields one and the same
// object. The first test takes the result of the outer construct function as its reference and
// compares the other entries with it. The second does the same for the package and the struct,
// then looks at the struct's outer, name and size. The last one goes through the entries that
// create instances. The construct functions are declared here by hand, so these signatures must
// match the definitions they link to.
UClass* Z_Construct_UClass_UFixtureNode();
UClass* Z_Construct_UClass_UFixtureNode_NoRegister();
UClass* Z_Construct_UClass_UFixturePrivate();
UClass* Z_Construct_UClass_UFixturePrivate_NoRegister();
UScriptStruct* Z_Construct_UScriptStruct_FFixtureSettings();
UPackage* Z_Construct_UPackage__Script_uobject_tests();

TEST(ConstructFunctions, EveryEntryReturnsTheSameClassObject)
{
	struct FRow
	{
		const char* Name;
		UClass* (*Outer)();
		UClass* (*NoRegister)();
		UClass* (*Static)();
		UClass* (*Template)();
	};
	const FRow Rows[] = {
		{"node", &Z_Construct_UClass_UFixtureNode, &Z_Construct_UClass_UFixtureNode_NoRegister, &UFixtureNode::StaticClass, &StaticClass<UFixtureNode>},
		{"private", &Z_Construct_UClass_UFixturePrivate, &Z_Construct_UClass_UFixturePrivate_NoRegister, &UFixturePrivate::StaticClass,
			&StaticClass<UFixturePrivate>},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		// This pointer is the reference for the rest of the row. If every entry returned null the
		// comparisons would still agree, so null is ruled out first; ASSERT_NE leaves the whole
		// test, not only this row.
		UClass* First = Row.Outer();
		ASSERT_NE(First, nullptr);
		EXPECT_EQ(Row.Outer(), First);
		EXPECT_EQ(Row.NoRegister(), First);
		EXPECT_EQ(Row.Static(), First);
		EXPECT_EQ(Row.Template(), First);
		EXPECT_TRUE(First->HasAnyClassFlags(CLASS_Constructed));
	}
}

TEST(ConstructFunctions, PackageAndStructAreBuiltOnce)
{
	UPackage* Package = Z_Construct_UPackage__Script_uobject_tests();
	ASSERT_NE(Package, nullptr);
	EXPECT_EQ(Z_Construct_UPackage__Script_uobject_tests(), Package);
	EXPECT_EQ(FindObject<UPackage>(nullptr, TEXT("/Script/uobject_tests")), Package);

	UScriptStruct* Struct = Z_Construct_UScriptStruct_FFixtureSettings();
	ASSERT_NE(Struct, nullptr);
	EXPECT_EQ(Z_Construct_UScriptStruct_FFixtureSettings(), Struct);
	EXPECT_EQ(FFixtureSettings::StaticStruct(), Struct);
	EXPECT_EQ(StaticStruct<FFixtureSettings>(), Struct);
	EXPECT_EQ(Struct->GetOuter(), Package);
	EXPECT_EQ(Struct->GetName(), FString(TEXT("FixtureSettings")));
	// The recorded size has to equal the C++ size, tail padding included; the cast only avoids
	// comparing signed with unsigned.
	EXPECT_EQ(Struct->GetPropertiesSize(), (int32)sizeof(FFixtureSettings));
}

TEST(ConstructFunctions, ObjectCreationEntriesUseTheDeclaredConstructors)
{
	UFixturePrivate* Private = NewObject<UFixturePrivate>();
	EXPECT_TRUE(Private->bConstructed);
	UFixtureOther* Other = NewObject<UFixtureOther>();
	EXPECT_EQ(Other->value, 7);

	// The vtable-helper entry allocates a need-load default object in the transient package.
	FVTableHelper Helper;
	UObject* Helped = UFixtureNode::StaticClass()->ClassVTableHelperCtorCaller(Helper);
	ASSERT_NE(Helped, nullptr);
	EXPECT_EQ(Helped->GetClass(), UFixtureNode::StaticClass());
	EXPECT_EQ(Helped->GetOuter(), (UObject*)GetTransientPackage());
	// HasAllFlags wants the three bits together, where HasAnyFlags would be content with one.
	EXPECT_TRUE(Helped->HasAllFlags(RF_NeedLoad | RF_ClassDefaultObject | RF_TagGarbageTemp));
	// Made with the default-object flag, it would stay as default objects do.
	Helped->MarkAsGarbage();
}
