// Reflected types that hold references the garbage-collection tests follow or leave.

#pragma once

#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"
#include "UObject/WeakObjectPtrTemplates.h"
#include "gc_fixture.generated.h"

USTRUCT()
struct FGcLink
{
	GENERATED_BODY()

	UPROPERTY()
	TObjectPtr<UObject> Target;
};

USTRUCT()
struct FGcNestedLink
{
	GENERATED_BODY()

	UPROPERTY()
	FGcLink Inner;
};

UCLASS()
class UOBJECT_TESTS_API UGcHolder : public UObject
{
	GENERATED_BODY()

public:
	UPROPERTY()
	TObjectPtr<UObject> Single;

	UPROPERTY()
	UObject* Raw = nullptr;

	UPROPERTY()
	FGcNestedLink Nested;

	UPROPERTY()
	TArray<TObjectPtr<UObject>> Items;

	UPROPERTY()
	TArray<FGcLink> Links;

	// Neither keeps its object alive.
	UObject* Untraced = nullptr;
	TWeakObjectPtr<UObject> Weak;
};

/** Keeps an object through its class's AddReferencedObjects, not through a property. */
UCLASS()
class UOBJECT_TESTS_API UGcReporter : public UObject
{
	GENERATED_BODY()

public:
	static void AddReferencedObjects(UObject* InThis, FReferenceCollector& Collector);

	UObject* Reported = nullptr;
};

/** Counts its destruction steps, to see which objects a collection destroyed. */
UCLASS()
class UOBJECT_TESTS_API UGcCounted : public UObject
{
	GENERATED_BODY()

public:
	virtual void BeginDestroy() override;

	static int32 BeginDestroyCount;
	// What a weak pointer to the watched object read when this object's destruction began.
	static TWeakObjectPtr<UObject> Watched;
	static bool bWatchedWasNull;
};

/** Runs a collection from its own constructor, before anything can refer to it. */
UCLASS()
class UOBJECT_TESTS_API UGcCollectsWhileConstructed : public UObject
{
	GENERATED_BODY()

public:
	UGcCollectsWhileConstructed(const FObjectInitializer& ObjectInitializer);

	UPROPERTY()
	TObjectPtr<UObject> MadeBefore;

	int32 Marker = 0;
};
