// TArray: a dynamic array with the engine's interface, stored in a std::vector.

#pragma once

#include "CoreTypes.h"
#include "Containers/ContainersFwd.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"
#include "Templates/UnrealTemplate.h"

#include <algorithm>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace UE::Core::Private
{
	// std::vector<bool> packs bits; the engine's TArray<bool> hands out real bool references.
	struct FArrayBool
	{
		// The only member, so the storage can be read in place as an array of bool, as GetData()
		// does.
		bool Value = false;
		FArrayBool() = default;
		FArrayBool(bool In)
			: Value(In)
		{
		}
	};
	// TArray<int32> stores int32 itself, while TArray<bool> stores FArrayBool.
	template <typename T>
	using TArrayStorage = std::conditional_t<std::is_same_v<T, bool>, FArrayBool, T>;
}

// Elements lie contiguously in Storage, and the allocator parameter only makes the types distinct.
// Pointers and references to elements go stale when the array grows, and those at or after a
// removed element when it is erased.
template <typename InElementType, typename InAllocator>
class TArray
{
	using StorageType = UE::Core::Private::TArrayStorage<InElementType>;

public:
	typedef InElementType ElementType;
	typedef int32 SizeType;

	TArray() = default;
	TArray(std::initializer_list<ElementType> InitList)
	{
		Storage.reserve(InitList.size());
		for (const ElementType& Element : InitList)
		{
			Storage.emplace_back(Element);
		}
	}
	TArray(const ElementType* Ptr, SizeType Count)
	{
		Append(Ptr, Count);
	}
	// An array with another allocator tag is a different type whose Storage is private, so the
	// elements are copied through its pointer and count.
	template <typename OtherAllocator>
	explicit TArray(const TArray<ElementType, OtherAllocator>& Other)
	{
		Append(Other.GetData(), Other.Num());
	}
	TArray(const TArray&) = default;
	TArray(TArray&& Other) noexcept
		: Storage(std::move(Other.Storage))
	{
		Other.Storage.clear();
	}
	TArray& operator=(const TArray&) = default;
	TArray& operator=(TArray&& Other) noexcept
	{
		// Without this test, moving an array onto itself would reach the clear below and lose its
		// elements.
		if (this != &Other)
		{
			Storage = std::move(Other.Storage);
			// After a move assignment the standard promises only a valid source vector, so
			// clearing makes sure that it is empty.
			Other.Storage.clear();
		}
		return *this;
	}
	TArray& operator=(std::initializer_list<ElementType> InitList)
	{
		Storage.clear();
		for (const ElementType& Element : InitList)
		{
			Storage.emplace_back(Element);
		}
		return *this;
	}

	ElementType* GetData()
	{
		// The cast changes nothing for most types; for bool it presents the FArrayBool elements as
		// bool.
		return reinterpret_cast<ElementType*>(Storage.data());
	}
	const ElementType* GetData() const
	{
		return reinterpret_cast<const ElementType*>(Storage.data());
	}

	SizeType Num() const
	{
		return (SizeType)Storage.size();
	}
	SizeType Max() const
	{
		return (SizeType)Storage.capacity();
	}
	bool IsEmpty() const
	{
		return Storage.empty();
	}
	bool IsValidIndex(SizeType Index) const
	{
		return Index >= 0 && Index < Num();
	}

	ElementType& operator[](SizeType Index)
	{
		CheckIndex(Index);
		return GetData()[Index];
	}
	const ElementType& operator[](SizeType Index) const
	{
		CheckIndex(Index);
		return GetData()[Index];
	}

	ElementType& Last(SizeType IndexFromTheEnd = 0)
	{
		// With 5 elements, Last() reads index 4 and Last(1) index 3. On an empty array the index
		// is -1, which CheckIndex reports.
		return (*this)[Num() - IndexFromTheEnd - 1];
	}
	const ElementType& Last(SizeType IndexFromTheEnd = 0) const
	{
		return (*this)[Num() - IndexFromTheEnd - 1];
	}
	ElementType& Top()
	{
		return Last();
	}
	const ElementType& Top() const
	{
		return Last();
	}

	ElementType Pop(bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		CheckIndex(Num() - 1);
		// The value is moved out first because pop_back destroys the element.
		ElementType Result = MoveTempIfPossible(Last());
		Storage.pop_back();
		return Result;
	}
	void Push(const ElementType& Item)
	{
		Add(Item);
	}
	void Push(ElementType&& Item)
	{
		Add(MoveTempIfPossible(Item));
	}

	SizeType Add(const ElementType& Item)
	{
		Storage.emplace_back(Item);
		return Num() - 1;
	}
	SizeType Add(ElementType&& Item)
	{
		Storage.emplace_back(MoveTempIfPossible(Item));
		return Num() - 1;
	}
	ElementType& Add_GetRef(const ElementType& Item)
	{
		// The index first: growing moves the elements, and GetData() would otherwise be read before it.
		const SizeType Index = Add(Item);
		return GetData()[Index];
	}
	ElementType& Add_GetRef(ElementType&& Item)
	{
		const SizeType Index = Add(MoveTempIfPossible(Item));
		return GetData()[Index];
	}
	// The search is linear and needs only ==. If the item is present, its existing index is
	// returned and nothing is added.
	SizeType AddUnique(const ElementType& Item)
	{
		const SizeType Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(Item);
	}
	SizeType AddUnique(ElementType&& Item)
	{
		const SizeType Index = Find(Item);
		return Index != INDEX_NONE ? Index : Add(MoveTempIfPossible(Item));
	}
	template <typename... ArgsType>
	SizeType Emplace(ArgsType&&... Args)
	{
		if constexpr (std::is_same_v<ElementType, bool>)
		{
			// Reduces the arguments to one bool, the only value FArrayBool is built from.
			// Emplace() without arguments therefore adds false.
			Storage.emplace_back(bool(Forward<ArgsType>(Args)...));
		}
		else
		{
			Storage.emplace_back(Forward<ArgsType>(Args)...);
		}
		return Num() - 1;
	}
	template <typename... ArgsType>
	ElementType& Emplace_GetRef(ArgsType&&... Args)
	{
		const SizeType Index = Emplace(Forward<ArgsType>(Args)...);
		return GetData()[Index];
	}
	SizeType AddDefaulted(SizeType Count = 1)
	{
		// Returns the index of the first new element: with 3 elements, AddDefaulted(2) returns 3
		// and leaves 5. resize value-initialises them, so numbers start at 0.
		const SizeType First = Num();
		Storage.resize(Storage.size() + Count);
		return First;
	}

	SizeType Insert(const ElementType& Item, SizeType Index)
	{
		// Index may equal Num(), which inserts at the end.
		check(Index >= 0 && Index <= Num());
		Storage.insert(Storage.begin() + Index, StorageType(Item));
		return Index;
	}
	SizeType Insert(ElementType&& Item, SizeType Index)
	{
		check(Index >= 0 && Index <= Num());
		Storage.insert(Storage.begin() + Index, StorageType(MoveTempIfPossible(Item)));
		return Index;
	}
	SizeType Insert(const TArray& Items, SizeType Index)
	{
		check(Index >= 0 && Index <= Num());
		Storage.insert(Storage.begin() + Index, Items.Storage.begin(), Items.Storage.end());
		return Index;
	}
	SizeType Insert(std::initializer_list<ElementType> Items, SizeType Index)
	{
		check(Index >= 0 && Index <= Num());
		TArray Temp(Items);
		return Insert(Temp, Index);
	}

	template <typename OtherAllocator>
	void Append(const TArray<ElementType, OtherAllocator>& Source)
	{
		Append(Source.GetData(), Source.Num());
	}
	// Moves the elements over one by one, so existing ones stay in front. The source ends up empty
	// but keeps its capacity.
	void Append(TArray&& Source)
	{
		Storage.reserve(Storage.size() + Source.Storage.size());
		for (StorageType& Element : Source.Storage)
		{
			Storage.emplace_back(MoveTemp(Element));
		}
		Source.Storage.clear();
	}
	void Append(const ElementType* Ptr, SizeType Count)
	{
		check(Count >= 0);
		Storage.reserve(Storage.size() + Count);
		// With a Count of 0 the pointer is not read, so the null data of an empty array is
		// accepted.
		for (SizeType Index = 0; Index < Count; ++Index)
		{
			Storage.emplace_back(Ptr[Index]);
		}
	}
	void Append(std::initializer_list<ElementType> InitList)
	{
		for (const ElementType& Element : InitList)
		{
			Storage.emplace_back(Element);
		}
	}
	TArray& operator+=(const TArray& Other)
	{
		Append(Other);
		return *this;
	}
	TArray& operator+=(TArray&& Other)
	{
		Append(MoveTemp(Other));
		return *this;
	}
	TArray& operator+=(std::initializer_list<ElementType> InitList)
	{
		Append(InitList);
		return *this;
	}

	void RemoveAt(SizeType Index, SizeType Count = 1, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		// A zero count returns before the range check, so it is accepted with any index.
		if (Count == 0)
		{
			return;
		}
		// With 5 elements, RemoveAt(3, 2) passes since 3 + 2 is 5, while RemoveAt(4, 2) reaches 6
		// and fails the check.
		check(Index >= 0 && Count >= 0 && Index + Count <= Num());
		Storage.erase(Storage.begin() + Index, Storage.begin() + Index + Count);
	}
	void RemoveAt(SizeType Index, SizeType Count, EAllowShrinking AllowShrinking)
	{
		// Either choice gives the same result, because the flag is ignored and erase does not give
		// back capacity.
		RemoveAt(Index, Count, AllowShrinking == EAllowShrinking::Yes);
	}
	SizeType Remove(const ElementType& Item)
	{
		const ElementType Copy = Item; // Item may live in this array.
		return RemoveAll([&Copy](const ElementType& Element) {
			return Element == Copy;
		});
	}
	template <typename PredicateType>
	SizeType RemoveAll(const PredicateType& Predicate)
	{
		const SizeType OldNum = Num();
		// remove_if moves the kept elements forward in their old order and erase cuts off the
		// tail. Removing even numbers from {1, 2, 3, 4} leaves {1, 3} and returns 2. The cast
		// hands the predicate a real bool& for bool arrays.
		Storage.erase(std::remove_if(Storage.begin(), Storage.end(), [&Predicate](StorageType& Element) {
			return (bool)Predicate(reinterpret_cast<ElementType&>(Element));
		}),
			Storage.end());
		return OldNum - Num();
	}

	// Keeps the capacity for refilling, unlike Empty() with no slack, which asks for the memory to
	// be released.
	void Reset(SizeType NewSize = 0)
	{
		Storage.clear();
		if (NewSize > 0)
		{
			Storage.reserve(NewSize);
		}
	}
	void Empty(SizeType Slack = 0)
	{
		Storage.clear();
		if (Slack == 0)
		{
			Storage.shrink_to_fit();
		}
		else
		{
			Storage.reserve(Slack);
		}
	}
	void Reserve(SizeType Number)
	{
		Storage.reserve(Number);
	}
	void SetNum(SizeType NewNum, bool bAllowShrinking = true)
	{
		(void)bAllowShrinking;
		check(NewNum >= 0);
		// Growing adds value-initialised elements at the end; shrinking drops elements from the
		// end.
		Storage.resize(NewNum);
	}
	void SetNumUninitialized(SizeType NewNum, bool bAllowShrinking = true)
	{
		// Elements are value-initialised here too, because this goes through SetNum.
		SetNum(NewNum, bAllowShrinking);
	}
	void Init(const ElementType& Element, SizeType Number)
	{
		// The temporary copy keeps the value intact when Element refers into this array, whose old
		// contents assign overwrites.
		Storage.assign(Number, StorageType(Element));
	}

	// Item keeps its own type, so the search needs only an == between the two types and builds no
	// ElementType.
	template <typename ComparisonType>
	bool Contains(const ComparisonType& Item) const
	{
		for (const ElementType& Element : *this)
		{
			if (Element == Item)
			{
				return true;
			}
		}
		return false;
	}
	template <typename Predicate>
	bool ContainsByPredicate(Predicate Pred) const
	{
		return FindByPredicate(Pred) != nullptr;
	}
	SizeType Find(const ElementType& Item) const
	{
		for (SizeType Index = 0; Index < Num(); ++Index)
		{
			if (GetData()[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool Find(const ElementType& Item, SizeType& Index) const
	{
		// On a miss Index is overwritten with INDEX_NONE, so an earlier value does not survive.
		Index = Find(Item);
		return Index != INDEX_NONE;
	}
	SizeType FindLast(const ElementType& Item) const
	{
		// The countdown ends because SizeType is signed. An empty array starts at -1 and skips the
		// loop.
		for (SizeType Index = Num() - 1; Index >= 0; --Index)
		{
			if (GetData()[Index] == Item)
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	bool FindLast(const ElementType& Item, SizeType& Index) const
	{
		Index = FindLast(Item);
		return Index != INDEX_NONE;
	}
	template <typename Predicate>
	SizeType IndexOfByPredicate(Predicate Pred) const
	{
		for (SizeType Index = 0; Index < Num(); ++Index)
		{
			if (Pred(GetData()[Index]))
			{
				return Index;
			}
		}
		return INDEX_NONE;
	}
	template <typename Predicate>
	ElementType* FindByPredicate(Predicate Pred)
	{
		const SizeType Index = IndexOfByPredicate(Pred);
		// The result points into the storage, so use it before the array is changed.
		return Index == INDEX_NONE ? nullptr : GetData() + Index;
	}
	template <typename Predicate>
	const ElementType* FindByPredicate(Predicate Pred) const
	{
		const SizeType Index = IndexOfByPredicate(Pred);
		return Index == INDEX_NONE ? nullptr : GetData() + Index;
	}
	// Copies the matches in their original order and leaves this array as it was.
	template <typename Predicate>
	TArray FilterByPredicate(Predicate Pred) const
	{
		TArray Result;
		for (const ElementType& Element : *this)
		{
			if (Pred(Element))
			{
				Result.Add(Element);
			}
		}
		return Result;
	}

	void Sort()
	{
		// std::sort may reorder equal elements, and it needs < to be a strict weak ordering.
		std::sort(begin(), end());
	}
	template <typename PredicateType>
	void Sort(const PredicateType& Predicate)
	{
		// The predicate answers whether A goes before B and must be false for equal elements, so
		// use < and not <=.
		std::sort(begin(), end(), [&Predicate](const ElementType& A, const ElementType& B) {
			return (bool)Predicate(A, B);
		});
	}

	bool operator==(const TArray& Other) const
	{
		// Equal lengths make it valid to read Other at the same indices below.
		if (Num() != Other.Num())
		{
			return false;
		}
		for (SizeType Index = 0; Index < Num(); ++Index)
		{
			if (!(GetData()[Index] == Other.GetData()[Index]))
			{
				return false;
			}
		}
		return true;
	}
	bool operator!=(const TArray& Other) const
	{
		return !(*this == Other);
	}

	// Range-based for loops run on these raw pointers, so the loop body must not add or remove
	// elements.
	ElementType* begin()
	{
		return GetData();
	}
	ElementType* end()
	{
		return GetData() + Num();
	}
	const ElementType* begin() const
	{
		return GetData();
	}
	const ElementType* end() const
	{
		return GetData() + Num();
	}

private:
	void CheckIndex(SizeType Index) const
	{
		// Negative indices are tested as well, which is how Last() on an empty array is caught.
		if (UNLIKELY(Index < 0 || Index >= Num()))
		{
			::FDebug::AssertFailed("Index >= 0 && Index < Num()", __FILE__, __LINE__, u"Array index out of bounds");
		}
	}

	std::vector<StorageType> Storage;
};

template <typename T, typename Allocator>
inline uint32 GetTypeHash(const TArray<T, Allocator>& Array)
{
	// Starts from 0, so an empty array hashes to 0. The elements are folded in by position, and
	// equal arrays get equal hashes as long as equal elements do.
	uint32 Hash = 0;
	for (const T& Element : Array)
	{
		Hash = HashCombine(Hash, GetTypeHash(Element));
	}
	return Hash;
}

template <typename T, typename Allocator>
inline int32 GetNum(const TArray<T, Allocator>& Array)
{
	return Array.Num();
}

template <typename T, typename Allocator>
inline T* GetData(TArray<T, Allocator>& Array)
{
	return Array.GetData();
}

template <typename T, typename Allocator>
inline const T* GetData(const TArray<T, Allocator>& Array)
{
	return Array.GetData();
}
