// TSet: an insertion-ordered hash set.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/HashedStorage.h"

#include <initializer_list>

// Provides a set that remembers insertion order, with lookups answered by a hashed storage object
// and elements kept in one contiguous run. Adding goes through Emplace, which asks Storage for an
// equal element and then overwrites it or appends a new one. The small id type wraps an index into
// that run, so an id is only as stable as the positions: sorting can make it name a different
// element. Iteration, Array and the index operators read the same run directly, while finding and
// removing go through the hash lookup first.
class FSetElementId
{
public:
	FSetElementId() = default;
	bool IsValidId() const
	{
		return Index != INDEX_NONE;
	}
	int32 AsInteger() const
	{
		return Index;
	}
	static FSetElementId FromInteger(int32 Integer)
	{
		FSetElementId Id;
		Id.Index = Integer;
		return Id;
	}
	bool operator==(const FSetElementId& Other) const
	{
		return Index == Other.Index;
	}

private:
	int32 Index = INDEX_NONE;
};

template <typename InElementType, typename KeyFuncs, typename Allocator>
class TSet
{
	// The element serves as its own key, which is how the shared storage template is used for a
	// set.
	struct FKeyOf
	{
		static const InElementType& Get(const InElementType& Element)
		{
			return Element;
		}
	};
	using StorageType = UE::Core::Private::THashedStorage<InElementType, FKeyOf>;

public:
	typedef InElementType ElementType;

	TSet() = default;
	TSet(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Element : InitList)
		{
			Add(Element);
		}
	}
	template <typename ArrayAllocator>
	explicit TSet(const TArray<ElementType, ArrayAllocator>& Array)
	{
		Append(Array);
	}

	int32 Num() const
	{
		return Storage.Num();
	}
	bool IsEmpty() const
	{
		return Storage.Num() == 0;
	}
	FSetElementId Add(const ElementType& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(Element, bIsAlreadyInSetPtr);
	}
	FSetElementId Add(ElementType&& Element, bool* bIsAlreadyInSetPtr = nullptr)
	{
		return Emplace(MoveTemp(Element), bIsAlreadyInSetPtr);
	}
	template <typename ArgType>
	FSetElementId Emplace(ArgType&& Arg, bool* bIsAlreadyInSetPtr = nullptr)
	{
		// The element is built before the lookup because Storage compares whole elements, so the
		// constructor runs even when an equal one is already present.
		ElementType Element(Forward<ArgType>(Arg));
		const int32 Existing = Storage.IndexOf(Element);
		if (bIsAlreadyInSetPtr)
		{
			*bIsAlreadyInSetPtr = Existing != INDEX_NONE;
		}
		if (Existing != INDEX_NONE)
		{
			// The engine replaces the existing element with the new one.
			Storage.Elements[Existing] = MoveTemp(Element);
			// The id of the overwritten slot is returned, so an equal element keeps its place in
			// the order and Num() does not change.
			return FSetElementId::FromInteger(Existing);
		}
		return FSetElementId::FromInteger(Storage.EmplaceNew(MoveTemp(Element)));
	}
	template <typename ArrayAllocator>
	void Append(const TArray<ElementType, ArrayAllocator>& Array)
	{
		for (const ElementType& Element : Array)
		{
			Add(Element);
		}
	}
	void Append(const TSet& Other)
	{
		for (const ElementType& Element : Other)
		{
			Add(Element);
		}
	}
	bool Contains(const ElementType& Key) const
	{
		return Storage.IndexOf(Key) != INDEX_NONE;
	}
	// Gives a pointer into the element storage, or null when nothing matches. Do not keep it
	// across calls that add, remove or sort.
	ElementType* Find(const ElementType& Key)
	{
		const int32 Index = Storage.IndexOf(Key);
		return Index == INDEX_NONE ? nullptr : &Storage.Elements[Index];
	}
	const ElementType* Find(const ElementType& Key) const
	{
		const int32 Index = Storage.IndexOf(Key);
		return Index == INDEX_NONE ? nullptr : &Storage.Elements[Index];
	}
	int32 Remove(const ElementType& Key)
	{
		const int32 Index = Storage.IndexOf(Key);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		Storage.RemoveAtIndex(Index);
		return 1;
	}
	void Remove(FSetElementId Id)
	{
		// The id must lie between 0 and Num() - 1; unlike removal by key, a missing element is a
		// caller error here.
		check(Id.IsValidId() && Id.AsInteger() < Num());
		Storage.RemoveAtIndex(Id.AsInteger());
	}
	void Empty(int32 ExpectedNumElements = 0)
	{
		Storage.Clear(ExpectedNumElements);
	}
	void Reset()
	{
		Storage.Clear(1);
	}
	void Reserve(int32 Number)
	{
		Storage.Reserve(Number);
	}
	ElementType& operator[](FSetElementId Id)
	{
		check(Id.IsValidId() && Id.AsInteger() < Num());
		return Storage.Elements[Id.AsInteger()];
	}
	const ElementType& operator[](FSetElementId Id) const
	{
		check(Id.IsValidId() && Id.AsInteger() < Num());
		return Storage.Elements[Id.AsInteger()];
	}
	TArray<ElementType> Array() const
	{
		TArray<ElementType> Result;
		Result.Reserve(Num());
		for (const ElementType& Element : Storage.Elements)
		{
			Result.Add(Element);
		}
		return Result;
	}
	template <typename Predicate>
	void Sort(const Predicate& Pred)
	{
		// Pred must be a strict ordering. Elements that compare as equal may change places, as
		// std::sort is not stable.
		std::sort(Storage.Elements.begin(), Storage.Elements.end(), [&Pred](const ElementType& A, const ElementType& B) {
			return (bool)Pred(A, B);
		});
		// Sorting moves elements without telling the hash lookup, so it is rebuilt before the next
		// IndexOf.
		Storage.Rehash();
	}

	// Elements are not to be modified in place: a changed key would not be found again.
	const ElementType* begin() const
	{
		return Storage.Elements.data();
	}
	const ElementType* end() const
	{
		return Storage.Elements.data() + Storage.Elements.size();
	}
	ElementType* begin()
	{
		return Storage.Elements.data();
	}
	ElementType* end()
	{
		return Storage.Elements.data() + Storage.Elements.size();
	}

private:
	StorageType Storage;
};
