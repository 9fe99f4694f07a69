// Linkers, as far as loading needs them, and the cast failures.

#include "UObject/Object.h"

#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/LinkerLoad.h"
#include "UObject/Package.h"
#include "UObject/UObjectHash.h"
#include "UObject/UnrealType.h"
#include "UObject/WeakObjectPtr.h"
#include "object_registry.h"
#include "standin/module_events.h"
#include "standin/unsupported.h"

#include <algorithm>
#include <cstring>

using namespace standin::uobject;

// Runs the load step for objects flagged RF_NeedLoad, moves them on to waiting for PostLoad, and
// reports failed casts as fatal errors. Preload calls LoadObjectData before it changes the flags.
// The destructor takes out each registry entry that still points at the dying linker.
FLinkerLoad::~FLinkerLoad()
{
	FRegistry& R = Registry();
	for (auto It = R.Linkers.begin(); It != R.Linkers.end();)
	{
		It = It->second == this ? R.Linkers.erase(It) : std::next(It);
	}
}

void FLinkerLoad::Preload(UObject* Object)
{
	if (!Object || !Object->HasAnyFlags(RF_NeedLoad))
	{
		return;
	}
	LoadObjectData(Object);
	// Cleared before the recursion into a default object, so a call that comes back to this object
	// returns at once.
	Object->ClearFlags(RF_NeedLoad);
	Object->SetFlags(RF_NeedPostLoad | RF_WasLoaded | RF_LoadCompleted);
	if (Object->IsA(UClass::StaticClass()))
	{
		UClass* Class = (UClass*)Object;
		if (Class->ClassDefaultObject)
		{
			Preload(Class->ClassDefaultObject);
		}
	}
}

void FLinkerLoad::LoadObjectData(UObject* Object)
{
	(void)Object;
}

void CastLogError(const TCHAR* FromType, const TCHAR* ToType)
{
	LowLevelFatalError(TEXT("Cast of %s to %s failed"), FromType, ToType);
}

void CastCheckedFailed(const UObject* Src, UClass* Target)
{
	CastLogError(Src ? *Src->GetClass()->GetName() : TEXT("nullptr"), *Target->GetName());
}
