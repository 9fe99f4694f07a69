// What a collection keeps: objects reachable from the roots through traced references, and nothing else.

#include "gc_fixture.h"

#include "CoreGlobals.h"
#include "Templates/Function.h"
#include "Templates/SharedPointer.h"
#include "UObject/GCObject.h"
#include "UObject/GarbageCollection.h"
#include "UObject/StrongObjectPtr.h"
#include "UObject/WeakObjectPtr.h"
#include "standin/object_testing.h"

#include <gtest/gtest.h>

namespace
{
	// Builds small object graphs, runs a collection and checks which objects are still live and
	// what the references to them read afterwards. Most tests compare a kind of reference or root
	// that keeps its target with one that does not, often as rows of a table run through one
	// shared body. The referencer and the rooted holder here are the helpers for that: one reports
	// a single object to the collector from outside the object graph, the other gives a test a
	// known root. Collections see the whole process, so tests drop their roots and collect again
	// before they end.
	class FTestReferencer : public FGCObject
	{
	public:
		virtual void AddReferencedObjects(FReferenceCollector& Collector) override
		{
			// The member itself is passed, not a copy of its value, so the collector can write
			// null into it. The garbage test below relies on this when it expects
			// Referencer.Object to be null after the collection.
			Collector.AddReferencedObject(Object);
		}
		virtual FString GetReferencerName() const override
		{
			return FString(TEXT("FTestReferencer"));
		}

		UObject* Object = nullptr;
	};

	// Roots the holder for the duration of a case and lets it go afterwards.
	struct FRootedHolder
	{
		// Created by the member initializer, which runs before the constructor body, so the holder
		// exists by the time it is rooted.
		UGcHolder* Holder = NewObject<UGcHolder>();

		FRootedHolder()
		{
			Holder->AddToRoot();
		}
		// The order matters: collecting first would find the holder still rooted and leave it,
		// with all it refers to, for the next case.
		~FRootedHolder()
		{
			Holder->RemoveFromRoot();
			standin::collect_all_garbage();
		}
	};
} // namespace

TEST(GarbageCollection, ReflectedReferencesKeepTheirTargetAndOthersDoNot)
{
	struct FRow
	{
		const char* Name;
		// A plain function pointer is enough because the lambdas in the table capture nothing; all
		// they need comes in as arguments.
		void (*Hold)(UGcHolder& Holder, UObject* Target);
		bool bSurvives;
	};
	const FRow Rows[] = {
		{"nothing refers to it", [](UGcHolder&, UObject*) {
		 },
			false},
		{"object pointer property", [](UGcHolder& Holder, UObject* Target) {
			 Holder.Single = Target;
		 },
			true},
		{"raw pointer property", [](UGcHolder& Holder, UObject* Target) {
			 Holder.Raw = Target;
		 },
			true},
		{"member of a struct member", [](UGcHolder& Holder, UObject* Target) {
			 Holder.Nested.Inner.Target = Target;
		 },
			true},
		{"array element", [](UGcHolder& Holder, UObject* Target) {
			 // The target sits behind a null element, so the row also shows that an empty entry
			 // does not end the walk over the array.
			 Holder.Items = {nullptr, Target};
		 },
			true},
		{"struct in an array", [](UGcHolder& Holder, UObject* Target) {
			 Holder.Links.AddDefaulted(2);
			 // Index 1 of 2 is used, so the collector has to step over a whole struct to reach the
			 // reference.
			 Holder.Links[1].Target = Target;
		 },
			true},
		{"pointer that is no property", [](UGcHolder& Holder, UObject* Target) {
			 Holder.Untraced = Target;
		 },
			false},
		{"weak pointer", [](UGcHolder& Holder, UObject* Target) {
			 Holder.Weak = Target;
		 },
			false},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FRootedHolder Rooted;
		UGcCounted* Target = NewObject<UGcCounted>();
		const TWeakObjectPtr<UGcCounted> WeakTarget(Target);
		// From here on the row's reference is the only thing that can keep the target: the local
		// pointer is unknown to the collector and the weak pointer does not count.
		Row.Hold(*Rooted.Holder, Target);

		standin::collect_all_garbage();
		EXPECT_TRUE(standin::is_live_object(Rooted.Holder));
		EXPECT_EQ(standin::is_live_object(Target), Row.bSurvives);
		// The weak pointer has to agree with the liveness check: still the same object for a
		// surviving row, null for the others.
		EXPECT_EQ(WeakTarget.Get(), Row.bSurvives ? Target : nullptr);
	}
}

TEST(GarbageCollection, CycleWithNoRootIsFreedAndKeptWhenOneMemberIsRooted)
{
	for (const bool bRooted : {false, true})
	{
		SCOPED_TRACE(bRooted ? "rooted" : "unrooted");
		UGcHolder* First = NewObject<UGcHolder>();
		UGcHolder* Second = NewObject<UGcHolder>();
		// The cycle runs through two kinds of reference, an object property one way and an array
		// element the other, so keeping both objects from one root needs both to be followed.
		First->Single = Second;
		Second->Items = {First};
		if (bRooted)
		{
			Second->AddToRoot();
		}
		standin::collect_all_garbage();
		EXPECT_EQ(standin::is_live_object(First), bRooted);
		EXPECT_EQ(standin::is_live_object(Second), bRooted);
		if (bRooted)
		{
			// Only the rooted pass has anything left to clean up; in the unrooted pass both
			// objects are already gone and must not be touched.
			Second->RemoveFromRoot();
			standin::collect_all_garbage();
			EXPECT_FALSE(standin::is_live_object(First));
		}
	}
}

TEST(GarbageCollection, LiveInnerKeepsItsOuterButAnOuterDoesNotKeepItsInners)
{
	UGcHolder* Outer = NewObject<UGcHolder>();
	// The first argument makes Outer the outer of the new object. No property links the two, so
	// the results below come from the outer relation alone.
	UGcHolder* Inner = NewObject<UGcHolder>(Outer);
	Inner->AddToRoot();
	standin::collect_all_garbage();
	EXPECT_TRUE(standin::is_live_object(Outer));

	Inner->RemoveFromRoot();
	// The root moves from the inner object to the outer one before the next collection, which
	// turns the question round while using the same pair.
	Outer->AddToRoot();
	standin::collect_all_garbage();
	EXPECT_TRUE(standin::is_live_object(Outer));
	EXPECT_FALSE(standin::is_live_object(Inner));

	Outer->RemoveFromRoot();
	standin::collect_all_garbage();
	EXPECT_FALSE(standin::is_live_object(Outer));
}

TEST(GarbageCollection, RootsKeepTheirObjectsUntilTheyLetGo)
{
	struct FRow
	{
		const char* Name;
		// Keeps the object; the returned function lets it go.
		TFunction<void()> (*Keep)(UObject* Object);
		// Passed to both collections of a row. RF_NoFlags means no flag protects an object, so
		// survival must come from the root under test.
		EObjectFlags KeepFlags;
	};
	const FRow Rows[] = {
		{"root set",
			[](UObject* Object) -> TFunction<void()> {
				Object->AddToRoot();
				return [Object] {
					Object->RemoveFromRoot();
				};
			},
			RF_NoFlags},
		{"keep flag",
			[](UObject* Object) -> TFunction<void()> {
				Object->SetFlags(RF_Standalone);
				return [Object] {
					Object->ClearFlags(RF_Standalone);
				};
			},
			RF_Standalone},
		{"FGCObject",
			[](UObject* Object) -> TFunction<void()> {
				// Held by a shared pointer so that the returned function can own it. The local
				// copy ends with this lambda, which leaves the captured one to keep the referencer
				// alive and registered.
				TSharedPtr<FTestReferencer> Referencer = MakeShared<FTestReferencer>();
				Referencer->Object = Object;
				// The lambda is mutable because Reset changes its captured copy; a captured
				// pointer is const otherwise.
				return [Referencer]() mutable {
					Referencer.Reset();
				};
			},
			RF_NoFlags},
		{"TStrongObjectPtr",
			[](UObject* Object) -> TFunction<void()> {
				TSharedPtr<TStrongObjectPtr<UObject>> Strong = MakeShared<TStrongObjectPtr<UObject>>(Object);
				return [Strong]() mutable {
					Strong.Reset();
				};
			},
			RF_NoFlags},
		{"class's AddReferencedObjects",
			[](UObject* Object) -> TFunction<void()> {
				// The reporter is rooted itself, since what a class reports counts only while the
				// reporting object is reachable. Unrooting it therefore releases the reported
				// object too.
				UGcReporter* Reporter = NewObject<UGcReporter>();
				Reporter->AddToRoot();
				Reporter->Reported = Object;
				return [Reporter] {
					Reporter->RemoveFromRoot();
				};
			},
			RF_NoFlags},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		UGcHolder* Object = NewObject<UGcHolder>();
		UGcCounted* Referenced = NewObject<UGcCounted>();
		Object->Single = Referenced;
		TFunction<void()> LetGo = Row.Keep(Object);

		CollectGarbage(Row.KeepFlags);
		EXPECT_TRUE(standin::is_live_object(Object));
		EXPECT_TRUE(standin::is_live_object(Referenced)) << "what a root refers to is kept too";

		LetGo();
		// The same flags are passed again, so in the keep flag row the object goes because its
		// flag was cleared, not because the collection stopped honouring it.
		CollectGarbage(Row.KeepFlags);
		EXPECT_FALSE(standin::is_live_object(Object));
		EXPECT_FALSE(standin::is_live_object(Referenced));
	}
}

TEST(GarbageCollection, EditorKeepFlagsKeepStandaloneObjectsOnlyInTheEditor)
{
	// GIsEditor is a global shared with every other test in the process. The loop uses EXPECT
	// checks only, which do not return early, so the line that restores it is reached even after a
	// failure.
	const bool bWasEditor = GIsEditor;
	for (const bool bEditor : {true, false})
	{
		SCOPED_TRACE(bEditor ? "editor" : "game");
		GIsEditor = bEditor;
		UGcHolder* Asset = NewObject<UGcHolder>(GetTransientPackage(), NAME_None, RF_Standalone);
		// The macro is evaluated here, after GIsEditor is set: it yields RF_Standalone in the
		// editor and RF_NoFlags in a game, so the same object is kept in one pass and freed in the
		// other.
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
		EXPECT_EQ(standin::is_live_object(Asset), bEditor);
		// In the game pass the object has just been freed, so its flags may be touched only in the
		// editor pass.
		if (bEditor)
		{
			Asset->ClearFlags(RF_Standalone);
			CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
			EXPECT_FALSE(standin::is_live_object(Asset));
		}
	}
	GIsEditor = bWasEditor;
}

TEST(GarbageCollection, CompiledInTypesAndDefaultObjectsStay)
{
	UObject* Default = UGcHolder::StaticClass()->GetDefaultObject();
	const TWeakObjectPtr<UObject> WeakDefault(Default);
	standin::collect_all_garbage();
	EXPECT_EQ(WeakDefault.Get(), Default);
	EXPECT_TRUE(standin::is_live_object(UGcHolder::StaticClass()));
	EXPECT_TRUE(standin::is_live_object(FGcLink::StaticStruct()));
}

TEST(GarbageCollection, WeakPointerReadsNullFromTheMomentItsObjectIsUnreachable)
{
	UGcCounted* Object = NewObject<UGcCounted>();
	const TWeakObjectPtr<UGcCounted> Weak(Object);
	UGcCounted::Watched = Object;
	// Static members outlive a test, so the flag is cleared before the collection that is expected
	// to set it.
	UGcCounted::bWatchedWasNull = false;
	EXPECT_EQ(Weak.Get(), Object);

	standin::collect_all_garbage();
	EXPECT_TRUE(UGcCounted::bWatchedWasNull) << "an unreachable object is gone even while its destruction runs";
	// Passing true also accepts objects marked as garbage, so null here means the object is really
	// gone and not merely marked.
	EXPECT_EQ(Weak.Get(true), nullptr);
	EXPECT_TRUE(Weak.IsStale());

	// Objects made next may take the freed slot; the serial number tells them apart.
	TArray<UObject*> Successors;
	for (int32 Index = 0; Index < 8; ++Index)
	{
		Successors.Add(NewObject<UGcCounted>());
		EXPECT_EQ(Weak.Get(true), nullptr);
	}
	// The watched pointer is static as well; it is reset so that later collections do not go on
	// watching an object of this test.
	UGcCounted::Watched.Reset();
	standin::collect_all_garbage();
}

TEST(GarbageCollection, GarbageGoesEvenIfReferencedAndItsReferencesAreCleared)
{
	FRootedHolder Rooted;
	UGcHolder& Holder = *Rooted.Holder;
	UGcCounted* Garbage = NewObject<UGcCounted>();
	// Its outer is the object marked below. It is never marked itself, so only that relation can
	// take it along.
	UGcCounted* InsideGarbage = NewObject<UGcCounted>(Garbage);
	UGcCounted* Kept = NewObject<UGcCounted>();
	Holder.Single = Garbage;
	Holder.Raw = InsideGarbage;
	Holder.Nested.Inner.Target = Garbage;
	Holder.Items = {Kept, Garbage};
	Holder.Links.AddDefaulted(1);
	Holder.Links[0].Target = Garbage;
	Holder.Untraced = Garbage;
	FTestReferencer Referencer;
	Referencer.Object = Garbage;
	// A strong pointer and a referencer normally keep their object. Here both point at garbage,
	// and neither may save it.
	TStrongObjectPtr<UGcCounted> Strong(Garbage);

	Garbage->MarkAsGarbage();
	standin::collect_all_garbage();
	EXPECT_FALSE(standin::is_live_object(Garbage));
	EXPECT_FALSE(standin::is_live_object(InsideGarbage)) << "an object inside garbage goes with it";
	EXPECT_EQ(Holder.Single.Get(), nullptr);
	EXPECT_EQ(Holder.Raw, nullptr);
	EXPECT_EQ(Holder.Nested.Inner.Target.Get(), nullptr);
	ASSERT_EQ(Holder.Items.Num(), 2) << "array elements are cleared, not removed";
	// Element 0 keeps its object while element 1 becomes null, so indices into the array stay
	// valid across the collection.
	EXPECT_EQ(Holder.Items[0].Get(), (UObject*)Kept);
	EXPECT_EQ(Holder.Items[1].Get(), nullptr);
	EXPECT_EQ(Holder.Links[0].Target.Get(), nullptr);
	EXPECT_EQ(Referencer.Object, nullptr);
	EXPECT_FALSE(Strong.IsValid());
	EXPECT_TRUE(standin::is_live_object(Kept));
	// Only the pointer's value is compared. The object behind it is freed, so it must not be
	// dereferenced.
	EXPECT_EQ(Holder.Untraced, (UObject*)Garbage) << "a pointer the collection cannot see is left dangling, as in the editor";
}

TEST(GarbageCollection, AnObjectStillBeingConstructedIsNeverCollected)
{
	// The strong pointer takes hold only once NewObject has returned. Until then nothing in this
	// test keeps the object.
	const TStrongObjectPtr<UGcCollectsWhileConstructed> Made(NewObject<UGcCollectsWhileConstructed>());
	EXPECT_EQ(Made->Marker, 42);
	EXPECT_TRUE(standin::is_live_object(Made.Get()));
	EXPECT_TRUE(standin::is_live_object(Made->MadeBefore.Get())) << "what it refers to is kept with it";
}
