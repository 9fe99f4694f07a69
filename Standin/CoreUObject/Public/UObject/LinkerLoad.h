// FLinkerLoad: what loads an object's data; objects still flagged RF_NeedLoad are loaded through Preload.

#pragma once

#include "CoreTypes.h"
#include "UObject/ObjectMacros.h"

class UObject;

class COREUOBJECT_API FLinkerLoad
{
public:
	FLinkerLoad() = default;
	virtual ~FLinkerLoad();
	FLinkerLoad(const FLinkerLoad&) = delete;
	FLinkerLoad& operator=(const FLinkerLoad&) = delete;

	/**
	 * Loads the object's data if it still needs load (clears RF_NeedLoad and leaves RF_NeedPostLoad);
	 * does nothing for an object already loaded. A class's default object is preloaded with it.
	 */
	virtual void Preload(UObject* Object);

protected:
	/** Reads the object's data; this host has no package files, so there is nothing to read. */
	virtual void LoadObjectData(UObject* Object);
};
