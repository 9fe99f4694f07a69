// Classes are found the way the editor looks for them: derived classes, iteration, lookup by path.

#include "uobject_fixture.h"
#include "uobject_private_fixture.h"

#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UObjectIterator.h"

#include <gtest/gtest.h>

TEST(ClassRegistry, DerivedClassesIncludeConcreteSubclassesNotTheBase)
{
	TArray<UClass*> Derived;
	// Searches all levels by default and leaves out the class it was given.
	GetDerivedClasses(UFixtureBase::StaticClass(), Derived);
	EXPECT_TRUE(Derived.Contains(UFixtureNode::StaticClass()));
	EXPECT_TRUE(Derived.Contains(UFixturePrivate::StaticClass()));
	EXPECT_FALSE(Derived.Contains(UFixtureBase::StaticClass()));
	EXPECT_FALSE(Derived.Contains(UFixtureOther::StaticClass()));

	TArray<UClass*> Everything;
	GetDerivedClasses(UObject::StaticClass(), Everything);
	EXPECT_TRUE(Everything.Contains(UFixtureNode::StaticClass()));
	EXPECT_TRUE(Everything.Contains(UFixtureBase::StaticClass()));

	TArray<UClass*> Direct;
	// Passing false limits the search to direct children. UFixtureNode derives from UFixtureBase,
	// so it is two levels below UObject and drops out.
	GetDerivedClasses(UObject::StaticClass(), Direct, false);
	EXPECT_TRUE(Direct.Contains(UFixtureBase::StaticClass()));
	EXPECT_FALSE(Direct.Contains(UFixtureNode::StaticClass()));
}

TEST(ClassRegistry, ClassIteratorSeesRegisteredClassesWithTheirAbstractFlag)
{
	int32 Concrete = 0;
	int32 Abstract = 0;
	for (TObjectIterator<UClass> It; It; ++It)
	{
		if (It->IsChildOf(UFixtureBase::StaticClass()))
		{
			(It->HasAnyClassFlags(CLASS_Abstract) ? Abstract : Concrete) += 1;
		}
	}
	// The two are UFixtureNode and UFixturePrivate. The abstract one is UFixtureBase itself,
	// because IsChildOf also accepts the class it is asked about. Another subclass of UFixtureBase
	// changes these counts.
	EXPECT_EQ(Concrete, 2);
	EXPECT_EQ(Abstract, 1);
}

TEST(ClassRegistry, ObjectsAreFoundByPath)
{
	struct FRow
	{
		const TCHAR* Path;
		UObject* Expected;
	};
	UPackage* Package = FindObject<UPackage>(nullptr, TEXT("/Script/uobject_tests"));
	ASSERT_NE(Package, nullptr);
	// Paths use the class name without its U prefix. The rows cover a path in different case, the
	// quoted form with a leading class name, and a missing object or package, which gives null.
	const FRow Rows[] = {
		{TEXT("/Script/uobject_tests.FixtureNode"), UFixtureNode::StaticClass()},
		{TEXT("/script/UOBJECT_TESTS.fixturenode"), UFixtureNode::StaticClass()},
		{TEXT("Class'/Script/uobject_tests.FixturePrivate'"), UFixturePrivate::StaticClass()},
		{TEXT("/Script/CoreUObject.Object"), UObject::StaticClass()},
		{TEXT("/Script/uobject_tests.Missing"), nullptr},
		{TEXT("/Script/missing_module.FixtureNode"), nullptr},
		{TEXT(""), nullptr},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(standin::to_utf8(Row.Path));
		EXPECT_EQ(FindObject<UClass>(nullptr, Row.Path), Row.Expected);
	}
	// With the package as outer, the name is relative to it and needs no path.
	EXPECT_EQ(FindObject<UClass>(Package, TEXT("FixtureNode")), UFixtureNode::StaticClass());
	EXPECT_EQ(FindObject<UPackage>(nullptr, TEXT("/Script/uobject_tests.FixtureNode")), nullptr) << "the class test applies";
	// Searches by short name alone, without saying which package.
	EXPECT_EQ(FindFirstObject<UClass>(TEXT("FixtureNode")), UFixtureNode::StaticClass());
	// The class exists, but it derives from UObject and not from UFixtureBase, so the load gives
	// null.
	EXPECT_EQ(LoadClass<UFixtureBase>(nullptr, TEXT("/Script/uobject_tests.FixtureOther")), nullptr);
}

TEST(ClassRegistry, ChildTestsAndCasts)
{
	UClass* Node = UFixtureNode::StaticClass();
	EXPECT_TRUE(Node->IsChildOf(UFixtureBase::StaticClass()));
	EXPECT_TRUE(Node->IsChildOf(Node));
	EXPECT_TRUE(Node->IsChildOf<UObject>());
	EXPECT_FALSE(UFixtureBase::StaticClass()->IsChildOf(Node));
	EXPECT_FALSE(Node->IsChildOf(nullptr));

	UObject* Object = NewObject<UFixtureNode>();
	EXPECT_EQ(Cast<UFixtureBase>(Object), Object);
	EXPECT_EQ(Cast<UFixtureOther>(Object), nullptr);
	// The cast gives the null a type, which the template needs to pick an overload; a null input
	// gives a null result.
	EXPECT_EQ(Cast<UFixtureNode>((UObject*)nullptr), nullptr);
	// Casting from a const pointer has to give a const result.
	const UObject* ConstObject = Object;
	const UFixtureNode* ConstNode = Cast<UFixtureNode>(ConstObject);
	EXPECT_EQ(ConstNode, Object);
	EXPECT_TRUE(Object->IsA<UFixtureBase>());
	EXPECT_FALSE(Object->IsA(UFixtureOther::StaticClass()));
}
