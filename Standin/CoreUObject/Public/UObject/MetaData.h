// UMetaData: the editor-only metadata of reflected objects (tooltips, categories, display names).

#pragma once

#include "Containers/Map.h"
#include "Containers/UnrealString.h"
#include "UObject/NameTypes.h"

class UObject;

// In the engine a package's UMetaData object holds the maps of its objects; here each reflected
// field keeps its own, and this class only offers the engine's way to read it.
class COREUOBJECT_API UMetaData
{
public:
	/** The metadata keys and values of the object, or null when it has none. */
	static TMap<FName, FString>* GetMapForObject(const UObject* Object);
};
