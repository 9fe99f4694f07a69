// Garbage collection: which objects a collection reclaims, and their destruction.

#include "UObject/Object.h"

#include "UObject/Class.h"
#include "UObject/UnrealType.h"
#include "object_registry.h"

#include <unordered_set>
#include <vector>

using namespace standin::uobject;

namespace
{
	void ClearReferences(void* Container, const UStruct* Struct, const std::unordered_set<const UObjectBase*>& Doomed, int32 Depth)
	{
		if (Depth > 16)
		{
			return;
		}
		for (TFieldIterator<FProperty> It(Struct); It; ++It)
		{
			FProperty* Property = *It;
			for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
			{
				if (FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
				{
					// Raw pointers and TObjectPtr both keep the object pointer first.
					UObject** Slot = ObjectProperty->ContainerPtrToValuePtr<UObject*>(Container, Index);
					if (*Slot && Doomed.count(*Slot))
					{
						*Slot = nullptr;
					}
				}
				else if (FStructProperty* StructProperty = CastField<FStructProperty>(Property))
				{
					if (StructProperty->Struct)
					{
						ClearReferences(StructProperty->ContainerPtrToValuePtr<void>(Container, Index), StructProperty->Struct, Doomed, Depth + 1);
					}
				}
			}
		}
	}

	bool GIsCollecting = false;
} // namespace

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	(void)bPerformFullPurge;
	FRegistry& R = Registry();
	if (GIsCollecting)
	{
		return;
	}
	GIsCollecting = true;
	std::unordered_set<const UObjectBase*> Marked;
	for (const FObjectItem& Item : R.Items)
	{
		if (Item.Object && !R.PendingHeaders.count(Item.Object) && EnumHasAnyFlags(Item.Flags, EInternalObjectFlags::Garbage) &&
			!EnumHasAnyFlags(Item.Flags, EInternalObjectFlags::RootSet) && !(Item.Object->GetFlags() & KeepFlags))
		{
			Marked.insert(Item.Object);
		}
	}
	// Objects inside a collected object go with it.
	std::unordered_set<const UObjectBase*> Doomed = Marked;
	for (const FObjectItem& Item : R.Items)
	{
		if (!Item.Object || R.PendingHeaders.count(Item.Object) || Doomed.count(Item.Object))
		{
			continue;
		}
		for (const UObject* Outer = Item.Object->GetOuter(); Outer; Outer = Outer->GetOuter())
		{
			if (Marked.count(Outer))
			{
				Doomed.insert(Item.Object);
				break;
			}
		}
	}
	if (!Doomed.empty())
	{
		for (const UObjectBase* Object : Doomed)
		{
			ItemOf(Object)->Flags |= EInternalObjectFlags::Unreachable;
		}
		// Survivors must not keep pointers to what goes.
		for (const FObjectItem& Item : R.Items)
		{
			if (Item.Object && !R.PendingHeaders.count(Item.Object) && !Doomed.count(Item.Object) && Item.Object->GetClass())
			{
				ClearReferences(Item.Object, Item.Object->GetClass(), Doomed, 0);
			}
		}
		std::vector<UObjectBase*> DoomedList;
		for (const UObjectBase* Object : Doomed)
		{
			DoomedList.push_back(const_cast<UObjectBase*>(Object));
		}
		DestroyObjects(DoomedList);
	}
	GIsCollecting = false;
}

bool IsGarbageCollecting()
{
	return GIsCollecting;
}

bool TryCollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	if (GIsCollecting)
	{
		return false;
	}
	CollectGarbage(KeepFlags, bPerformFullPurge);
	return true;
}
