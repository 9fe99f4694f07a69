// Weak object pointers: an index and a serial number that stop matching once the object goes.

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

// Records which slot of the registry's item array an object occupies and the serial number that
// slot carries, then resolves the pair back to an object on demand. Assignment takes the pair, Get
// checks it against the slot as it stands now, and IsValid and IsStale both derive their answers
// from Get.
void FWeakObjectPtr::operator=(const UObject* Object)
{
	FObjectItem* Item = ItemOf(Object);
	// An object without a registry item clears the pointer, so the previous target is not kept.
	if (!Item)
	{
		Reset();
		return;
	}
	ObjectIndex = FObjectRegistryAccess::Index(const_cast<UObject*>(Object));
	ObjectSerialNumber = Item->SerialNumber;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
	FRegistry& R = Registry();
	// The range test must come before the indexing below, since a negative index would read
	// outside the array.
	if (ObjectIndex < 0 || ObjectIndex >= (int32)R.Items.size())
	{
		return nullptr;
	}
	const FObjectItem& Item = R.Items[ObjectIndex];
	// The serial number catches a reused slot: a pointer holding index 5 and serial 9 gets null
	// once slot 5 carries serial 12. An object still listed in PendingHeaders has memory but no
	// constructed header yet.
	if (!Item.Object || Item.SerialNumber != ObjectSerialNumber || R.PendingHeaders.count(Item.Object))
	{
		return nullptr;
	}
	// An object a collection found unreachable is gone even to a caller that accepts garbage.
	const EInternalObjectFlags Gone = bEvenIfPendingKill ? EInternalObjectFlags::Unreachable : EInternalObjectFlags::Garbage | EInternalObjectFlags::Unreachable;
	if (EnumHasAnyFlags(Item.Flags, Gone))
	{
		return nullptr;
	}
	return (UObject*)Item.Object;
}

bool FWeakObjectPtr::IsValid(bool bEvenIfPendingKill, bool bThreadsafeTest) const
{
	(void)bThreadsafeTest;
	return Get(bEvenIfPendingKill) != nullptr;
}

bool FWeakObjectPtr::IsStale(bool bIncludingIfPendingKill, bool bThreadsafeTest) const
{
	(void)bThreadsafeTest;
	// A pointer with no slot counts as unset, not stale, although Get returns null for it too.
	if (ObjectIndex < 0)
	{
		return false;
	}
	// The flag is inverted because Get's parameter accepts garbage: passing true here makes a
	// garbage object count as stale.
	return Get(!bIncludingIfPendingKill) == nullptr;
}
