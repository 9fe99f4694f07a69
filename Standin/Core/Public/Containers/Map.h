// TMap: an insertion-ordered hash map whose elements are TPair<Key, Value>.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/HashedStorage.h"
#include "Containers/Set.h"
#include "Templates/Tuple.h"

#include <initializer_list>

// Keys are unique and pairs lie contiguously in the order they were added. References and pointers
// to values point into that storage, so they can go stale when pairs are added or removed.
template <typename InKeyType, typename InValueType, typename SetAllocator, typename KeyFuncs>
class TMap
{
public:
	typedef InKeyType KeyType;
	typedef InValueType ValueType;
	typedef TPair<KeyType, ValueType> ElementType;

private:
	struct FKeyOf
	{
		// Tells THashedStorage to hash and compare the key alone, so the value type needs neither
		// a hash nor ==.
		static const KeyType& Get(const ElementType& Element)
		{
			return Element.Key;
		}
	};
	using StorageType = UE::Core::Private::THashedStorage<ElementType, FKeyOf>;

public:
	TMap() = default;
	TMap(std::initializer_list<ElementType> InitList)
	{
		// A later duplicate wins: {{1, 5}, {1, 7}} gives the single pair 1 to 7.
		for (const ElementType& Element : InitList)
		{
			Add(Element.Key, Element.Value);
		}
	}

	int32 Num() const
	{
		return Storage.Num();
	}
	bool IsEmpty() const
	{
		return Storage.Num() == 0;
	}

	ValueType& Add(const KeyType& InKey, const ValueType& InValue)
	{
		return Emplace(InKey, InValue);
	}
	ValueType& Add(const KeyType& InKey, ValueType&& InValue)
	{
		return Emplace(InKey, MoveTemp(InValue));
	}
	ValueType& Add(KeyType&& InKey, const ValueType& InValue)
	{
		return Emplace(MoveTemp(InKey), InValue);
	}
	ValueType& Add(KeyType&& InKey, ValueType&& InValue)
	{
		return Emplace(MoveTemp(InKey), MoveTemp(InValue));
	}
	ValueType& Add(const KeyType& InKey)
	{
		// Without a value Emplace builds ValueType(), so an existing value is reset as well.
		// FindOrAdd keeps it.
		return Emplace(InKey);
	}
	ValueType& Add(KeyType&& InKey)
	{
		return Emplace(MoveTemp(InKey));
	}
	ValueType& Add(const TPair<KeyType, ValueType>& Pair)
	{
		return Emplace(Pair.Key, Pair.Value);
	}
	template <typename InitKeyType, typename... InitValueTypes>
	ValueType& Emplace(InitKeyType&& InKey, InitValueTypes&&... InValue)
	{
		// The key is built once, before the lookup, because the argument may be an rvalue that can
		// be moved from only once.
		KeyType Key(Forward<InitKeyType>(InKey));
		const int32 Existing = Storage.IndexOf(Key);
		if (Existing != INDEX_NONE)
		{
			// As in the engine, adding an existing key replaces the pair.
			Storage.Elements[Existing].Key = MoveTemp(Key);
			// The pair keeps its position, so replacing a value does not change the iteration
			// order.
			Storage.Elements[Existing].Value = ValueType(Forward<InitValueTypes>(InValue)...);
			return Storage.Elements[Existing].Value;
		}
		const int32 NewIndex = Storage.EmplaceNew(MoveTemp(Key), ValueType(Forward<InitValueTypes>(InValue)...));
		return Storage.Elements[NewIndex].Value;
	}

	template <typename InitKeyType>
	ValueType& FindOrAdd(InitKeyType&& InKey)
	{
		KeyType Key(Forward<InitKeyType>(InKey));
		const int32 Existing = Storage.IndexOf(Key);
		if (Existing != INDEX_NONE)
		{
			// An existing value is returned untouched.
			return Storage.Elements[Existing].Value;
		}
		// The key is missing, so Emplace appends it with ValueType(), which is 0 for an int32.
		// This lets a counter be written as ++FindOrAdd(Key).
		return Emplace(MoveTemp(Key));
	}
	template <typename InitKeyType, typename InitValueType>
	ValueType& FindOrAdd(InitKeyType&& InKey, InitValueType&& InValue)
	{
		KeyType Key(Forward<InitKeyType>(InKey));
		const int32 Existing = Storage.IndexOf(Key);
		if (Existing != INDEX_NONE)
		{
			// InValue is used only for a missing key; here it is neither stored nor moved from.
			return Storage.Elements[Existing].Value;
		}
		return Emplace(MoveTemp(Key), Forward<InitValueType>(InValue));
	}

	// Returns null for a missing key, which makes this the lookup to use when absence is normal.
	ValueType* Find(const KeyType& Key)
	{
		const int32 Index = Storage.IndexOf(Key);
		return Index == INDEX_NONE ? nullptr : &Storage.Elements[Index].Value;
	}
	const ValueType* Find(const KeyType& Key) const
	{
		const int32 Index = Storage.IndexOf(Key);
		return Index == INDEX_NONE ? nullptr : &Storage.Elements[Index].Value;
	}
	ValueType& FindChecked(const KeyType& Key)
	{
		ValueType* Found = Find(Key);
		// The key must be present: a missing one is a caller error, not a case to handle.
		check(Found != nullptr);
		return *Found;
	}
	const ValueType& FindChecked(const KeyType& Key) const
	{
		const ValueType* Found = Find(Key);
		check(Found != nullptr);
		return *Found;
	}
	bool Contains(const KeyType& Key) const
	{
		return Storage.IndexOf(Key) != INDEX_NONE;
	}
	ValueType& operator[](const KeyType& Key)
	{
		// Unlike std::map, indexing does not insert a missing key.
		return FindChecked(Key);
	}
	const ValueType& operator[](const KeyType& Key) const
	{
		return FindChecked(Key);
	}

	// Returns the number removed, at most 1 because keys are unique. Use RemoveAll for many pairs,
	// since it rebuilds the index once and not per key.
	int32 Remove(const KeyType& Key)
	{
		const int32 Index = Storage.IndexOf(Key);
		if (Index == INDEX_NONE)
		{
			return 0;
		}
		Storage.RemoveAtIndex(Index);
		return 1;
	}
	// The predicate receives the whole pair, so it can decide by key or value.
	template <typename Predicate>
	int32 RemoveAll(Predicate Pred)
	{
		return Storage.RemoveIf(Pred);
	}

	void Empty(int32 ExpectedNumElements = 0)
	{
		Storage.Clear(ExpectedNumElements);
	}
	void Reset()
	{
		// The 1 makes Clear take its reserving branch, which keeps the capacity; 0 would ask to
		// shrink it.
		Storage.Clear(1);
	}
	void Reserve(int32 Number)
	{
		Storage.Reserve(Number);
	}
	void Append(const TMap& Other)
	{
		for (const ElementType& Element : Other)
		{
			// For a key in both maps, Other's value wins at the old position. New keys go to the
			// end in Other's order.
			Add(Element.Key, Element.Value);
		}
	}

	// Walks the pairs in storage order. Values may be changed through the pointer, but keys must
	// not be, because the index still holds the old key's hash.
	ElementType* begin()
	{
		return Storage.Elements.data();
	}
	ElementType* end()
	{
		return Storage.Elements.data() + Storage.Elements.size();
	}
	const ElementType* begin() const
	{
		return Storage.Elements.data();
	}
	const ElementType* end() const
	{
		return Storage.Elements.data() + Storage.Elements.size();
	}

private:
	StorageType Storage;
};
