// Insertion-ordered hashed storage shared by TSet and TMap.

#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Templates/TypeHash.h"

#include <unordered_map>
#include <vector>

namespace UE::Core::Private
{
	// Elements keep their insertion order (as the engine's sets do while nothing is removed); an
	// index from key hash to position makes lookups cheap.
	template <typename ElementType, typename KeyOf>
	class THashedStorage
	{
	public:
		int32 Num() const
		{
			return (int32)Elements.size();
		}

		// Different keys can share a hash, so each candidate's key is compared too. Key may be of
		// another type if its hash and == agree with those of the stored key.
		template <typename KeyType>
		int32 IndexOf(const KeyType& Key) const
		{
			const uint32 Hash = GetTypeHash(Key);
			auto Range = Index.equal_range(Hash);
			for (auto It = Range.first; It != Range.second; ++It)
			{
				if (KeyOf::Get(Elements[It->second]) == Key)
				{
					return It->second;
				}
			}
			return INDEX_NONE;
		}

		// Does not look for an existing key. Callers must try IndexOf first, as TMap::Emplace
		// does, or the key is stored twice.
		template <typename... ArgTypes>
		int32 EmplaceNew(ArgTypes&&... Args)
		{
			Elements.emplace_back(static_cast<ArgTypes&&>(Args)...);
			const int32 NewIndex = (int32)Elements.size() - 1;
			Index.emplace(GetTypeHash(KeyOf::Get(Elements.back())), NewIndex);
			return NewIndex;
		}

		void RemoveAtIndex(int32 Position)
		{
			Elements.erase(Elements.begin() + Position);
			// Erasing shifts later elements down: removing position 1 of 4 moves 2 and 3 to 1 and
			// 2. The index is rebuilt to match, so each removal costs time linear in the size.
			Rehash();
		}

		template <typename Predicate>
		int32 RemoveIf(Predicate Pred)
		{
			const int32 OldNum = Num();
			std::erase_if(Elements, Pred);
			// Positions change only if something was removed, so otherwise the index is still
			// right.
			if (OldNum != Num())
			{
				Rehash();
			}
			return OldNum - Num();
		}

		void Rehash()
		{
			Index.clear();
			for (int32 Position = 0; Position < (int32)Elements.size(); ++Position)
			{
				Index.emplace(GetTypeHash(KeyOf::Get(Elements[Position])), Position);
			}
		}

		// A positive Slack keeps the memory and reserves at least that much; otherwise release is
		// requested.
		void Clear(int32 Slack)
		{
			Elements.clear();
			Index.clear();
			if (Slack > 0)
			{
				Elements.reserve(Slack);
			}
			else
			{
				Elements.shrink_to_fit();
			}
		}

		void Reserve(int32 Number)
		{
			Elements.reserve(Number);
		}

		// Each element needs one Index entry, from its key's hash to its position. Code that
		// reorders elements or changes keys directly must call Rehash.
		std::vector<ElementType> Elements;
		std::unordered_multimap<uint32, int32> Index;
	};

	// Iterator that can remove the current element while walking, as the engine's iterators can.
	template <typename ContainerType, typename ElementType, typename StorageType>
	class THashedIterator
	{
	public:
		THashedIterator(StorageType& InStorage, int32 InPosition = 0)
			: Storage(&InStorage)
			, Position(InPosition)
		{
		}
		THashedIterator& operator++()
		{
			// A removal slides the next element into Position, so moving on would skip it. Only
			// the flag is cleared.
			if (bRemovedCurrent)
			{
				bRemovedCurrent = false;
			}
			else
			{
				++Position;
			}
			return *this;
		}
		explicit operator bool() const
		{
			return Position < Storage->Num();
		}
		bool operator!() const
		{
			return !(bool)*this;
		}
		ElementType& operator*() const
		{
			return Storage->Elements[Position];
		}
		ElementType* operator->() const
		{
			return &Storage->Elements[Position];
		}
		bool operator==(const THashedIterator& Other) const
		{
			// Compares positions only, so it has meaning just for iterators over the same storage.
			return Position == Other.Position;
		}
		bool operator!=(const THashedIterator& Other) const
		{
			return Position != Other.Position;
		}

	protected:
		StorageType* Storage;
		int32 Position;
		bool bRemovedCurrent = false;
	};
}
