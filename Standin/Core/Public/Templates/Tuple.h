// TPair (key and value) and a small TTuple.

#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <tuple>
#include <utility>

// Joins a key and a value into one type whose equality, order and hash each use both members, so
// pairs with the same key but different values compare as different.
template <typename KeyType, typename ValueType>
struct TPair
{
	KeyType Key;
	ValueType Value;

	TPair() = default;
	template <typename K, typename V>
	TPair(K&& InKey, V&& InValue)
		: Key(static_cast<K&&>(InKey))
		, Value(static_cast<V&&>(InValue))
	{
	}
	bool operator==(const TPair& Other) const
	{
		return Key == Other.Key && Value == Other.Value;
	}
	bool operator!=(const TPair& Other) const
	{
		return !(*this == Other);
	}
	bool operator<(const TPair& Other) const
	{
		// Value only breaks ties between equivalent keys: (1, 5) comes before (1, 7), and both
		// come before (2, 0).
		return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value);
	}
	template <int Index>
	decltype(auto) Get()
	{
		if constexpr (Index == 0)
		{
			// The parentheses make decltype(auto) yield a reference to the member; without them a
			// copy would be returned.
			return (Key);
		}
		else
		{
			return (Value);
		}
	}
	template <int Index>
	decltype(auto) Get() const
	{
		if constexpr (Index == 0)
		{
			return (Key);
		}
		else
		{
			return (Value);
		}
	}
};

template <typename KeyType, typename ValueType>
inline uint32 GetTypeHash(const TPair<KeyType, ValueType>& Pair)
{
	return HashCombine(GetTypeHash(Pair.Key), GetTypeHash(Pair.Value));
}
