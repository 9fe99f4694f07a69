// TSubclassOf reads a class only when it derives from its type, resolving a path on first read.

#include "uobject_fixture.h"
#include "uobject_private_fixture.h"

#include "Templates/SubclassOf.h"
#include "standin/object_testing.h"

#include <gtest/gtest.h>

TEST(SubclassOf, ReadsTheClassOnlyWhenItIsAChild)
{
	struct FRow
	{
		const char* Name;
		UClass* Stored;
		UClass* Read;
	};
	// Stored is what goes in and Read is what must come out. The unrelated class and the super
	// class are both accepted by the constructor but read back as null, so the filter works on
	// reading.
	const FRow Rows[] = {
		{"the type itself", UFixtureBase::StaticClass(), UFixtureBase::StaticClass()},
		{"a subclass", UFixtureNode::StaticClass(), UFixtureNode::StaticClass()},
		{"an unrelated class", UFixtureOther::StaticClass(), nullptr},
		{"a super class", UObject::StaticClass(), nullptr},
		{"nothing", nullptr, nullptr},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		const TSubclassOf<UFixtureBase> Class(Row.Stored);
		// The three ways of reading, Get, dereference and conversion, must apply the same filter.
		EXPECT_EQ(Class.Get(), Row.Read);
		EXPECT_EQ(*Class, Row.Read);
		EXPECT_EQ((UClass*)Class, Row.Read);
	}
	const TSubclassOf<UFixtureBase> Subclass(UFixtureNode::StaticClass());
	EXPECT_EQ((UObject*)Subclass.GetDefaultObject(), UFixtureNode::StaticClass()->GetDefaultObject());
	EXPECT_EQ(TSubclassOf<UFixtureBase>().GetDefaultObject(), nullptr);
}

TEST(SubclassOf, UnresolvedPathResolvesOnFirstRead)
{
	struct FRow
	{
		const TCHAR* Path;
		UClass* Read;
	};
	// The first path names a child class, the second an existing class that is not a child, and
	// the third no class at all. The last two both read as null.
	const FRow Rows[] = {
		{TEXT("/Script/uobject_tests.FixturePrivate"), UFixturePrivate::StaticClass()},
		{TEXT("/Script/uobject_tests.FixtureOther"), nullptr},
		{TEXT("/Script/uobject_tests.NoSuchClass"), nullptr},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(standin::to_utf8(Row.Path));
		TSubclassOf<UFixtureBase> Class(standin::make_unresolved_object_ptr<UClass>(Row.Path));
		// This has to come before Get, because the first read is what resolves the path.
		EXPECT_FALSE(Class.GetGCPtr().IsResolved());
		EXPECT_TRUE((bool)Class.GetGCPtr()) << "set, though not yet resolved";
		EXPECT_EQ(Class.Get(), Row.Read);
		// The pointer counts as resolved even when the read gave null, and the second Get must
		// return the same answer as the first.
		EXPECT_TRUE(Class.GetGCPtr().IsResolved());
		EXPECT_EQ(Class.Get(), Row.Read);
	}
}

TEST(SubclassOf, LivesInAReflectedPropertyAndCopiesUnresolved)
{
	UFixtureNode* Node = NewObject<UFixtureNode>();
	Node->node_class = TSubclassOf<UFixtureBase>(standin::make_unresolved_object_ptr<UClass>(TEXT("/Script/uobject_tests.FixtureNode")));
	// The copy is made before anything reads node_class, so it still holds the bare path. Its
	// state is checked before Get resolves it.
	const TSubclassOf<UFixtureBase> Copy = Node->node_class;
	EXPECT_FALSE(Copy.GetGCPtr().IsResolved()) << "copying must not resolve";
	EXPECT_EQ(Copy.Get(), UFixtureNode::StaticClass());
}
