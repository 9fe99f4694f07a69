// Garbage collection: which objects a collection reclaims, and their destruction.

#include "UObject/GarbageCollection.h"

#include "UObject/Class.h"
#include "UObject/GCObject.h"
#include "UObject/Object.h"
#include "UObject/UnrealType.h"
#include "object_registry.h"
#include "standin/unsupported.h"

#include <algorithm>
#include <mutex>
#include <unordered_set>
#include <vector>

using namespace standin::uobject;

namespace
{
	bool GIsCollecting = false;

	struct FGCObjectList
	{
		// Recursive: an FGCObject may be made or destroyed by another one while it reports.
		std::recursive_mutex Mutex;
		std::vector<FGCObject*> Objects;
	};

	FGCObjectList& GCObjects()
	{
		// Never destroyed: FGCObjects with static storage unregister during exit.
		static FGCObjectList* Instance = new FGCObjectList();
		return *Instance;
	}

	void RegisterGCObject(FGCObject* Object)
	{
		FGCObjectList& List = GCObjects();
		std::lock_guard<std::recursive_mutex> Lock(List.Mutex);
		List.Objects.push_back(Object);
	}

	void UnregisterGCObject(FGCObject* Object)
	{
		FGCObjectList& List = GCObjects();
		std::lock_guard<std::recursive_mutex> Lock(List.Mutex);
		auto Found = std::find(List.Objects.begin(), List.Objects.end(), Object);
		if (Found != List.Objects.end())
		{
			List.Objects.erase(Found);
		}
	}

	// The stand-in's TArray keeps a std::vector of its elements: whatever the element type, its
	// first two words are the start and the end of the elements.
	struct FArrayMemory
	{
		uint8* Begin;
		uint8* End;
		uint8* Capacity;
	};
	static_assert(sizeof(TArray<int32>) == sizeof(FArrayMemory), "TArray is expected to hold exactly a std::vector");

	/** Marks what is reachable from the roots, clearing the traced references to garbage as it goes. */
	class FReachabilityCollector final : public FReferenceCollector
	{
	public:
		explicit FReachabilityCollector(EObjectFlags InKeepFlags)
			: KeepFlags(InKeepFlags)
		{
		}

		virtual void HandleObjectReference(UObject*& InObject, const UObject* InReferencingObject, const FProperty* InReferencingProperty) override
		{
			(void)InReferencingObject;
			(void)InReferencingProperty;
			if (!InObject || !ItemOf(InObject))
			{
				return;
			}
			if (IsDoomedGarbage(InObject))
			{
				InObject = nullptr;
				return;
			}
			Reach(InObject);
		}

		/** Marks without asking whether it is garbage: for references that cannot be cleared. */
		void Reach(const UObjectBase* Object)
		{
			if (Object && ItemOf(Object) && Reached.insert(Object).second)
			{
				Pending.push_back(const_cast<UObjectBase*>(Object));
			}
		}

		void Run()
		{
			while (!Pending.empty())
			{
				UObjectBase* Object = Pending.back();
				Pending.pop_back();
				Trace(Object);
			}
		}

		bool IsReached(const UObjectBase* Object) const
		{
			return Reached.count(Object) != 0;
		}

		/** Garbage the keep rules do not save, or inside such an object: it goes even if referenced. */
		bool IsDoomedGarbage(const UObjectBase* Object) const
		{
			for (const UObjectBase* Current = Object; Current; Current = Current->GetOuter())
			{
				const FObjectItem* Item = ItemOf(Current);
				if (Item && EnumHasAnyFlags(Item->Flags, EInternalObjectFlags::Garbage) && !IsKept(*Item))
				{
					return true;
				}
			}
			return false;
		}

		bool IsKept(const FObjectItem& Item) const
		{
			return EnumHasAnyFlags(Item.Flags, EInternalObjectFlags::RootSet | EInternalObjectFlags::Native) ||
				(Item.Object->GetFlags() & KeepFlags) != 0;
		}

	private:
		void Trace(UObjectBase* Object)
		{
			FRegistry& R = Registry();
			auto Header = R.PendingHeaders.find(Object);
			if (Header != R.PendingHeaders.end())
			{
				// Its members are not set up yet; only what it is being made with is known.
				Reach(Header->second.Class);
				Reach(Header->second.Outer);
				return;
			}
			UClass* Class = Object->GetClass();
			Reach(Class);
			Reach(Object->GetOuter());
			if (!Class)
			{
				return;
			}
			TraceStruct(Object, Class, (UObject*)Object);
			if (Class->IsChildOf(UStruct::StaticClass()))
			{
				TraceType((UStruct*)Object);
			}
			if (FUObjectCppClassStaticFunctions::AddReferencedObjectsType AddReferencedObjects = Class->CppClassStaticFunctions.GetAddReferencedObjects())
			{
				AddReferencedObjects((UObject*)Object, *this);
			}
		}

		// A type keeps alive the types it is made of and, for a class, its default object.
		void TraceType(UStruct* Type)
		{
			Reach(Type->GetSuperStruct());
			for (TFieldIterator<FProperty> It(Type, EFieldIteratorFlags::ExcludeSuper); It; ++It)
			{
				TracePropertyTypes(*It);
			}
			if (Type->IsA(UClass::StaticClass()))
			{
				Reach(((UClass*)Type)->ClassDefaultObject);
			}
		}

		void TracePropertyTypes(const FProperty* Property)
		{
			if (const FObjectPropertyBase* ObjectProperty = CastField<FObjectPropertyBase>(Property))
			{
				Reach(ObjectProperty->PropertyClass);
				if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
				{
					Reach(ClassProperty->MetaClass);
				}
			}
			else if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
			{
				Reach(StructProperty->Struct);
			}
			else if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
			{
				TracePropertyTypes(ArrayProperty->Inner);
			}
			else if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
			{
				TracePropertyTypes(MapProperty->KeyProp);
				TracePropertyTypes(MapProperty->ValueProp);
			}
		}

		void TraceStruct(void* Container, const UStruct* Struct, UObject* Owner)
		{
			for (TFieldIterator<FProperty> It(Struct); It; ++It)
			{
				FProperty* Property = *It;
				for (int32 Index = 0; Index < Property->ArrayDim; ++Index)
				{
					TraceValue(Property->ContainerPtrToValuePtr<void>(Container, Index), Property, Owner);
				}
			}
		}

		void TraceValue(void* Value, FProperty* Property, UObject* Owner)
		{
			if (CastField<FObjectPropertyBase>(Property))
			{
				// Raw pointers, TObjectPtr and TSubclassOf all keep the object pointer first; an
				// unresolved TObjectPtr holds null there and is left unresolved.
				HandleObjectReference(*(UObject**)Value, Owner, Property);
			}
			else if (FStructProperty* StructProperty = CastField<FStructProperty>(Property))
			{
				if (StructProperty->Struct)
				{
					TraceStruct(Value, StructProperty->Struct, Owner);
				}
			}
			else if (FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
			{
				FProperty* Inner = ArrayProperty->Inner;
				if (Inner && Inner->ElementSize > 0 && HasReferences(Inner))
				{
					const FArrayMemory& Memory = *(const FArrayMemory*)Value;
					for (uint8* Element = Memory.Begin; Element && Element < Memory.End; Element += Inner->ElementSize)
					{
						TraceValue(Inner->ContainerPtrToValuePtr<void>(Element), Inner, Owner);
					}
				}
			}
			else if (FMapProperty* MapProperty = CastField<FMapProperty>(Property))
			{
				if (HasReferences(MapProperty))
				{
					// Nothing reflects such a map yet; its pairs' layout is not recorded to walk them.
					STANDIN_UNSUPPORTED("garbage collection through a TMap property that holds object references");
				}
			}
		}

		// Deep enough only for a struct that holds an array of itself: then it is walked anyway.
		static bool HasReferences(const FProperty* Property, int32 Depth = 0)
		{
			if (!Property || Depth > 16)
			{
				return Property != nullptr;
			}
			if (CastField<FObjectPropertyBase>(Property))
			{
				return true;
			}
			if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
			{
				if (StructProperty->Struct)
				{
					for (TFieldIterator<FProperty> It(StructProperty->Struct); It; ++It)
					{
						if (HasReferences(*It, Depth + 1))
						{
							return true;
						}
					}
				}
				return false;
			}
			if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
			{
				return HasReferences(ArrayProperty->Inner, Depth + 1);
			}
			if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
			{
				return HasReferences(MapProperty->KeyProp, Depth + 1) || HasReferences(MapProperty->ValueProp, Depth + 1);
			}
			return false;
		}

		EObjectFlags KeepFlags;
		std::unordered_set<const UObjectBase*> Reached;
		std::vector<UObjectBase*> Pending;
	};

	// Compiled-in types and the default objects made from them stand for the engine's
	// disregard-for-GC pool: they stay as long as their module does.
	bool IsRoot(const FObjectItem& Item, const FReachabilityCollector& Collector)
	{
		// An object still running its constructor has nothing referring to it yet.
		if (Collector.IsKept(Item) || Item.Object->GetFlags() & RF_NeedInitialization)
		{
			return true;
		}
		return ((UObjectBaseUtility*)Item.Object)->IsTemplate(RF_ClassDefaultObject) && !Collector.IsDoomedGarbage(Item.Object);
	}
} // namespace

FReferenceCollector::~FReferenceCollector() = default;

FGCObject::FGCObject()
{
	RegisterGCObject(this);
}

FGCObject::FGCObject(const FGCObject& Other)
{
	(void)Other;
	RegisterGCObject(this);
}

FGCObject::FGCObject(FGCObject&& Other)
{
	(void)Other;
	RegisterGCObject(this);
}

FGCObject::~FGCObject()
{
	UnregisterGCObject(this);
}

void CollectGarbage(EObjectFlags KeepFlags, bool bPerformFullPurge)
{
	// A full purge is the only kind: nothing is left half-destroyed for a later tick.
	(void)bPerformFullPurge;
	FRegistry& R = Registry();
	if (GIsCollecting)
	{
		return;
	}
	GIsCollecting = true;

	FReachabilityCollector Collector(KeepFlags);
	for (const FObjectItem& Item : R.Items)
	{
		if (!Item.Object)
		{
			continue;
		}
		// An object still being constructed is never collected.
		if (R.PendingHeaders.count(Item.Object) || IsRoot(Item, Collector))
		{
			Collector.Reach(Item.Object);
		}
	}
	{
		// Held throughout, so that no other thread destroys an FGCObject while it reports; indexed,
		// because one that reports may add or remove others.
		FGCObjectList& List = GCObjects();
		std::lock_guard<std::recursive_mutex> Lock(List.Mutex);
		for (size_t Index = 0; Index < List.Objects.size(); ++Index)
		{
			List.Objects[Index]->AddReferencedObjects(Collector);
		}
	}
	Collector.Run();

	std::vector<UObjectBase*> Unreachable;
	for (FObjectItem& Item : R.Items)
	{
		if (Item.Object && !Collector.IsReached(Item.Object))
		{
			Item.Flags |= EInternalObjectFlags::Unreachable;
			Unreachable.push_back(Item.Object);
		}
	}
	if (!Unreachable.empty())
	{
		DestroyObjects(Unreachable);
	}
	GIsCollecting = false;
}
