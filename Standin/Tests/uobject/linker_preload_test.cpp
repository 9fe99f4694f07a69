// Objects that still need load are loaded through their linker's Preload, observably.

#include "uobject_fixture.h"

#include "UObject/LinkerLoad.h"
#include "standin/object_testing.h"

#include <gtest/gtest.h>

// Follows an object from needing load, through its linker's Preload, to the flags it has
// afterwards. A recording linker stands in for a real one and counts the calls for each object, so
// a test can tell a call that loaded something from one that found nothing to do. The linkers are
// locals of their tests.
TEST(LinkerPreload, ObjectWithoutLinkerHasNone)
{
	UFixtureNode* Node = NewObject<UFixtureNode>();
	EXPECT_EQ(Node->GetLinker(), nullptr);
	EXPECT_FALSE(Node->HasAnyFlags(RF_NeedLoad));
	standin::collect_all_garbage();
}

TEST(LinkerPreload, PreloadLoadsOnceAndCountsEveryCall)
{
	standin::FRecordingLinker Linker;
	UFixtureNode* Node = NewObject<UFixtureNode>();
	standin::mark_needs_load(Node, &Linker);
	EXPECT_EQ(Node->GetLinker(), &Linker);
	EXPECT_TRUE(Node->HasAnyFlags(RF_NeedLoad));

	Node->GetLinker()->Preload(Node);
	EXPECT_FALSE(Node->HasAnyFlags(RF_NeedLoad));
	EXPECT_TRUE(Node->HasAnyFlags(RF_NeedPostLoad));
	EXPECT_EQ(Linker.preload_count(Node), 1);

	// Already loaded: the call is seen, nothing changes.
	Node->GetLinker()->Preload(Node);
	EXPECT_EQ(Linker.preload_count(Node), 2);
	EXPECT_FALSE(Node->HasAnyFlags(RF_NeedLoad));
	Node->ConditionalPostLoad();
	EXPECT_FALSE(Node->HasAnyFlags(RF_NeedPostLoad));

	standin::collect_all_garbage();
}

TEST(LinkerPreload, PreloadingAClassPreloadsItsDefaultObject)
{
	standin::FRecordingLinker Linker;
	UClass* Class = UFixtureOther::StaticClass();
	UObject* Default = Class->GetDefaultObject();
	standin::mark_needs_load(Class, &Linker);
	// The default object is marked as well, though only the class is preloaded below; its count
	// can rise only through the class.
	standin::mark_needs_load(Default, &Linker);

	Class->GetLinker()->Preload(Class);
	EXPECT_EQ(Linker.preload_count(Class), 1);
	EXPECT_EQ(Linker.preload_count(Default), 1);
	EXPECT_FALSE(Class->HasAnyFlags(RF_NeedLoad));
	EXPECT_FALSE(Default->HasAnyFlags(RF_NeedLoad));
	// Exactly two calls with the class first: the default object follows its class and neither is
	// preloaded twice.
	ASSERT_EQ(Linker.preload_calls().Num(), 2);
	EXPECT_EQ(Linker.preload_calls()[0], Class);

	// The class and its default object outlive this test while the linker does not, so both must
	// let go of it before it leaves scope.
	standin::clear_linker(Class);
	standin::clear_linker(Default);
	EXPECT_EQ(Class->GetLinker(), nullptr);
	Class->ClearFlags(RF_NeedPostLoad | RF_WasLoaded | RF_LoadCompleted);
}
