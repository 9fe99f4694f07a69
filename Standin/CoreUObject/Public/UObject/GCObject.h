// FGCObject: a plain C++ object that keeps UObjects alive by reporting them to each collection.

#pragma once

#include "Containers/UnrealString.h"
#include "UObject/UObjectGlobals.h"

/**
 * Registers itself for its whole life; every collection asks it for the objects it refers to, keeps
 * those alive and sets to null the references it reports to garbage objects.
 */
class COREUOBJECT_API FGCObject
{
public:
	FGCObject();
	FGCObject(const FGCObject& Other);
	FGCObject(FGCObject&& Other);
	virtual ~FGCObject();

	// Registration belongs to the object, not to its contents: assignment leaves it as it is.
	FGCObject& operator=(const FGCObject& Other)
	{
		(void)Other;
		return *this;
	}
	FGCObject& operator=(FGCObject&& Other)
	{
		(void)Other;
		return *this;
	}

	virtual void AddReferencedObjects(FReferenceCollector& Collector) = 0;
	virtual FString GetReferencerName() const = 0;
};
