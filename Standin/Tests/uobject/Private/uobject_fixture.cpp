// Constructors the fixture headers declare.

#include "uobject_fixture.h"
#include "gc_fixture.h"
#include "standin/object_testing.h"
#include "uobject_private_fixture.h"

// The header gives value no initial value, so it is set here; a new object reads 7.
UFixtureOther::UFixtureOther(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, value(7)
{
}

UFixturePrivate::UFixturePrivate(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
	, bConstructed(true)
{
}

void UGcReporter::AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector)
{
	// Keeps the references that the base class reports; without it they would be lost to the
	// collector.
	Super::AddReferencedObjects(InThis, Collector);
	// Reported is not a UPROPERTY, so this call is what makes the collector see it.
	Collector.AddReferencedObject(CastChecked<UGcReporter>(InThis)->Reported, InThis);
}

int32 UGcCounted::BeginDestroyCount = 0;
TWeakObjectPtr<UObject> UGcCounted::Watched;
bool UGcCounted::bWatchedWasNull = false;

void UGcCounted::BeginDestroy()
{
	++BeginDestroyCount;
	// Passing true also accepts an object already marked as garbage, so null means the weak
	// pointer no longer resolves at all.
	bWatchedWasNull = Watched.Get(true) == nullptr;
	Super::BeginDestroy();
}

UGcCollectsWhileConstructed::UGcCollectsWhileConstructed(const FObjectInitializer& ObjectInitializer)
	: Super(ObjectInitializer)
{
	MadeBefore = NewObject<UGcCounted>(this);
	standin::collect_all_garbage();
	// Written after the collection, so 42 shows that the constructor ran to its end.
	Marker = 42;
}
