// Objects made with NewObject, marked as garbage and collected; what weak references and delegates see.

#include "uobject_fixture.h"

#include "Delegates/Delegate.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/WeakObjectPtr.h"
#include "standin/object_testing.h"

#include <gtest/gtest.h>

// Follows objects from NewObject through MarkAsGarbage to their collection, and checks what names,
// weak pointers, delegates and class queries report at each stage. Marking and freeing are
// separate steps: a marked object is invalid at once, but its memory stays until a collection
// runs. The tests look between the two steps as well as after them. Most end with a collection so
// that their objects do not show up in later tests.
TEST(ObjectLifetime, NewObjectDefaultsToTheTransientPackageWithUniqueNames)
{
	UFixtureNode* First = NewObject<UFixtureNode>();
	UFixtureNode* Second = NewObject<UFixtureNode>(GetTransientPackage());
	ASSERT_NE(First, nullptr);
	EXPECT_EQ(First->GetOuter(), (UObject*)GetTransientPackage());
	EXPECT_EQ(First->GetClass(), UFixtureNode::StaticClass());
	EXPECT_NE(First->GetFName(), Second->GetFName());
	EXPECT_TRUE(First->GetName().StartsWith(TEXT("FixtureNode_")));
	EXPECT_EQ(GetTransientPackage()->GetName(), FString(TEXT("/Engine/Transient")));
	EXPECT_EQ(First->GetPackage(), GetTransientPackage());
	EXPECT_EQ(First->settings_.Count, 0) << "members start at their defaults";

	UFixtureNode* Named = NewObject<UFixtureNode>(First, FName(TEXT("Inner")), RF_Transient);
	EXPECT_EQ(Named->GetOuter(), (UObject*)First);
	EXPECT_TRUE(Named->HasAnyFlags(RF_Transient));
	// The transient package is the outer of First, so its own path uses a dot; an object inside a
	// non-package is joined with a colon. The result looks like
	// /Engine/Transient.FixtureNode_0:Inner, with whatever number First was given.
	EXPECT_EQ(Named->GetPathName(), First->GetPathName() + TEXT(":Inner"));
	EXPECT_EQ(FindObject<UFixtureNode>(First, TEXT("Inner")), Named);

	// The template argument is only the static type of the result; the class passed at run time
	// decides what is made.
	UObject* ByClass = NewObject<UObject>(GetTransientPackage(), UFixtureOther::StaticClass());
	EXPECT_EQ(ByClass->GetClass(), UFixtureOther::StaticClass());
	standin::collect_all_garbage();
	EXPECT_FALSE(standin::is_live_object(First)) << "nothing refers to them";
	EXPECT_FALSE(standin::is_live_object(Named));
}

TEST(ObjectLifetime, GarbageIsInvalidAtOnceAndFreedByCollection)
{
	UFixtureNode* Node = NewObject<UFixtureNode>();
	const TWeakObjectPtr<UFixtureNode> Weak(Node);
	EXPECT_TRUE(IsValid(Node));
	EXPECT_TRUE(Node->IsValidLowLevel());
	EXPECT_EQ(Weak.Get(), Node);
	EXPECT_FALSE(IsValid(nullptr));

	Node->MarkAsGarbage();
	EXPECT_FALSE(IsValid(Node));
	EXPECT_TRUE(Node->IsValidLowLevel()) << "still allocated until collected";
	EXPECT_EQ(Weak.Get(), nullptr);
	// Passing true accepts garbage, so the weak pointer still finds the object that the plain Get
	// above hides.
	EXPECT_EQ(Weak.Get(true), Node);
	EXPECT_TRUE(Weak.IsStale());

	standin::collect_all_garbage();
	EXPECT_FALSE(standin::is_live_object(Node));
	EXPECT_EQ(Weak.Get(true), nullptr);
	// With false, garbage does not count as stale. The pointer is stale even so, because the
	// object is freed and no longer just marked.
	EXPECT_TRUE(Weak.IsStale(false));

	// A new object may reuse the slot; the old weak reference must not see it.
	UFixtureNode* Replacement = NewObject<UFixtureNode>();
	EXPECT_EQ(Weak.Get(true), nullptr);
	standin::collect_all_garbage();
	EXPECT_FALSE(standin::is_live_object(Replacement));
}

TEST(ObjectLifetime, GarbageIsKeptOnlyByRootOrKeepFlagsAndTakesItsInnerObjects)
{
	struct FRow
	{
		const char* Name;
		bool bRooted;
		EObjectFlags Flags;
		EObjectFlags KeepFlags;
		bool bSurvives;
	};
	// Only a root or a flag that the collection is told to keep saves garbage. In the last row the
	// object has RF_Standalone but the collection keeps RF_Public; the two share no bit, so the
	// object goes.
	const FRow Rows[] = {
		{"garbage", false, RF_NoFlags, RF_NoFlags, false},
		{"rooted garbage", true, RF_NoFlags, RF_NoFlags, true},
		{"garbage with a keep flag", false, RF_Standalone, RF_Standalone, true},
		{"garbage with another flag", false, RF_Standalone, RF_Public, false},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		UFixtureNode* Outer = NewObject<UFixtureNode>(GetTransientPackage(), NAME_None, Row.Flags);
		UFixtureNode* Inner = NewObject<UFixtureNode>(Outer);
		// Lets a surviving outer keep its inner object, which an outer alone would not do.
		Outer->target = Inner;
		const TWeakObjectPtr<UFixtureNode> WeakOuter(Outer);
		const TWeakObjectPtr<UFixtureNode> WeakInner(Inner);
		if (Row.bRooted)
		{
			Outer->AddToRoot();
		}
		Outer->MarkAsGarbage();
		CollectGarbage(Row.KeepFlags);
		// A survivor is still marked as garbage, so a plain Get would return null for it in every
		// row; true makes the difference visible.
		EXPECT_EQ(WeakOuter.Get(true) != nullptr, Row.bSurvives);
		EXPECT_EQ(WeakInner.Get(true) != nullptr, Row.bSurvives) << "an inner object goes with its outer";
		if (Row.bSurvives)
		{
			// Undoes both ways of keeping, whichever the row used; removing a root or flag that is
			// not set changes nothing.
			Outer->RemoveFromRoot();
			Outer->ClearFlags(RF_Standalone);
			standin::collect_all_garbage();
			EXPECT_FALSE(WeakOuter.IsValid(true));
		}
	}
}

TEST(ObjectLifetime, SurvivorsLoseTheirReferencesToCollectedObjects)
{
	UFixtureNode* Holder = NewObject<UFixtureNode>();
	UFixtureNode* Held = NewObject<UFixtureNode>();
	UFixtureNode* Kept = NewObject<UFixtureNode>();
	Holder->target = Held;
	Holder->raw_target = Held;
	Holder->history[2].Label = FName(TEXT("kept"));
	Holder->node_class = UFixtureNode::StaticClass();
	Kept->raw_target = Holder;
	// The one root of the chain: Kept refers to Holder, and Holder refers to Held. Without it all
	// three would go and no survivor would be left to inspect.
	Kept->AddToRoot();

	Held->MarkAsGarbage();
	standin::collect_all_garbage();
	EXPECT_EQ(Holder->target.Get(), nullptr);
	EXPECT_EQ(Holder->raw_target, nullptr);
	// Data beside the cleared references must stay as it was, here a name in the third element of
	// a fixed array.
	EXPECT_EQ(Holder->history[2].Label, FName(TEXT("kept")));
	EXPECT_EQ(Holder->node_class.Get(), UFixtureNode::StaticClass());
	EXPECT_EQ(Kept->raw_target, Holder);

	Kept->RemoveFromRoot();
	standin::collect_all_garbage();
	EXPECT_FALSE(standin::is_live_object(Holder));
}

TEST(ObjectLifetime, ObjectBoundDelegateDoesNothingOnceTheObjectIsGone)
{
	UFixtureNode* Node = NewObject<UFixtureNode>();
	// The delegate is bound to the object without keeping it alive, which is why the collection
	// below is free to take the node.
	TDelegate<void(int32)> Delegate = TDelegate<void(int32)>::CreateUObject(Node, &UFixtureNode::handle);
	EXPECT_TRUE(Delegate.IsBound());
	EXPECT_TRUE(Delegate.ExecuteIfBound(5));
	EXPECT_EQ(Node->handled, 5);

	standin::collect_all_garbage();
	EXPECT_FALSE(Delegate.IsBound()) << "nothing kept the object";
	EXPECT_FALSE(Delegate.ExecuteIfBound(5));

	UFixtureNode* Garbage = NewObject<UFixtureNode>();
	// The root rules out that the object was freed, so the unbound delegate below can only be due
	// to the garbage mark.
	Garbage->AddToRoot();
	Delegate = TDelegate<void(int32)>::CreateUObject(Garbage, &UFixtureNode::handle);
	Garbage->MarkAsGarbage();
	EXPECT_FALSE(Delegate.IsBound()) << "garbage counts as gone before any collection";
	Garbage->RemoveFromRoot();
	standin::collect_all_garbage();
}

TEST(ObjectLifetime, ObjectsOfClassSkipDefaultObjectsUnlessAsked)
{
	UFixtureNode* Node = NewObject<UFixtureNode>();
	UObject* Default = UFixtureNode::StaticClass()->GetDefaultObject();
	ASSERT_NE(Default, nullptr);
	EXPECT_EQ(UFixtureNode::StaticClass()->GetDefaultObject(), Default);
	EXPECT_TRUE(Default->HasAnyFlags(RF_ClassDefaultObject));
	EXPECT_EQ(Default->GetName(), FString(TEXT("Default__FixtureNode")));

	TArray<UObject*> Found;
	// Asked for the base class, the search also returns objects of derived classes, which is how
	// Node is found. By default it leaves out default objects.
	GetObjectsOfClass(UFixtureBase::StaticClass(), Found);
	EXPECT_TRUE(Found.Contains(Node));
	EXPECT_FALSE(Found.Contains(Default));
	TArray<UObject*> WithDefaults;
	// The third argument turns off derived classes and the fourth is the set of flags to exclude.
	// With RF_NoFlags nothing is excluded, so the default object appears.
	GetObjectsOfClass(UFixtureNode::StaticClass(), WithDefaults, false, RF_NoFlags);
	EXPECT_TRUE(WithDefaults.Contains(Default));
	standin::collect_all_garbage();
}
