// TStrongObjectPtr: an owning reference from plain C++ that keeps its object alive.

#pragma once

#include "Templates/TypeHash.h"
#include "Templates/UniquePtr.h"
#include "UObject/GCObject.h"

#include <type_traits>

namespace UEStrongObjectPtr_Private
{
	// 5.3 keeps the object through an FGCObject of its own; the pointer lives there so that the
	// collection can clear it when the object is garbage.
	class FInternalReferenceCollector : public FGCObject
	{
	public:
		explicit FInternalReferenceCollector(UObject* InObject)
			: Object(InObject)
		{
		}

		virtual void AddReferencedObjects(FReferenceCollector& Collector) override
		{
			// Object is passed by reference, so the collection can null this very field and Get
			// then returns null.
			Collector.AddReferencedObject(Object);
		}
		virtual FString GetReferencerName() const override
		{
			return FString(TEXT("TStrongObjectPtr"));
		}

		UObject* Object;
	};
} // namespace UEStrongObjectPtr_Private

// Holds its object through a heap-allocated collector. Empty means no collector, or a collector
// whose Object was cleared; Get hides the difference, so test through it rather than through
// Collector.
template <typename ObjectType>
class TStrongObjectPtr
{
public:
	TStrongObjectPtr() = default;
	TStrongObjectPtr(TYPE_OF_NULLPTR)
	{
	}
	explicit TStrongObjectPtr(ObjectType* InObject)
	{
		Reset(InObject);
	}
	TStrongObjectPtr(const TStrongObjectPtr& Other)
	{
		// Each copy gets a collector of its own, so it keeps the object alive after Other is reset
		// or destroyed.
		Reset(Other.Get());
	}
	// Takes over the existing collector instead of making a second one, which leaves Other empty.
	TStrongObjectPtr(TStrongObjectPtr&& Other)
		: Collector(std::move(Other.Collector))
	{
	}
	// Allows only conversions that the raw pointers allow, such as derived to base.
	template <typename OtherObjectType, typename = std::enable_if_t<std::is_convertible_v<OtherObjectType*, ObjectType*>>>
	TStrongObjectPtr(const TStrongObjectPtr<OtherObjectType>& Other)
	{
		Reset(Other.Get());
	}

	TStrongObjectPtr& operator=(const TStrongObjectPtr& Other)
	{
		// Self-assignment is harmless: the raw pointer is read first and then stored back into the
		// same collector.
		Reset(Other.Get());
		return *this;
	}
	TStrongObjectPtr& operator=(TStrongObjectPtr&& Other)
	{
		if (this != &Other)
		{
			// The collector held before is destroyed here, which ends the hold on the old object.
			Collector = std::move(Other.Collector);
		}
		return *this;
	}

	ObjectType* Get() const
	{
		return Collector ? (ObjectType*)Collector->Object : nullptr;
	}
	ObjectType& operator*() const
	{
		// The pointer must not be empty; call IsValid first if the object may have been collected
		// as garbage.
		return *Get();
	}
	ObjectType* operator->() const
	{
		return Get();
	}
	bool IsValid() const
	{
		return Get() != nullptr;
	}
	explicit operator bool() const
	{
		return IsValid();
	}

	void Reset(ObjectType* NewObject = nullptr)
	{
		if (!NewObject)
		{
			Collector.Reset();
		}
		else if (Collector)
		{
			// Reuses the collector, also when the collection has already cleared its Object, which
			// saves an allocation.
			Collector->Object = (UObject*)NewObject;
		}
		else
		{
			Collector = MakeUnique<UEStrongObjectPtr_Private::FInternalReferenceCollector>((UObject*)NewObject);
		}
	}

	friend bool operator==(const TStrongObjectPtr& A, const TStrongObjectPtr& B)
	{
		// Compares the objects, not the collectors, so two separate holders of one object are
		// equal, as are two empty ones.
		return A.Get() == B.Get();
	}
	friend bool operator!=(const TStrongObjectPtr& A, const TStrongObjectPtr& B)
	{
		return A.Get() != B.Get();
	}
	friend uint32 GetTypeHash(const TStrongObjectPtr& Pointer)
	{
		// Hashes the same raw pointer that equality compares, so equal pointers hash alike.
		return GetTypeHash(Pointer.Get());
	}

private:
	TUniquePtr<UEStrongObjectPtr_Private::FInternalReferenceCollector> Collector;
};
