// TPair (key and value) and a small TTuple.

#pragma once

#include "CoreTypes.h"
#include "Templates/TypeHash.h"

#include <tuple>
#include <utility>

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
		return Key < Other.Key || (!(Other.Key < Key) && Value < Other.Value);
	}
	template <int Index>
	decltype(auto) Get()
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

template <typename KeyType, typename ValueType>
TPair<std::decay_t<KeyType>, std::decay_t<ValueType>> MakeTuple(KeyType&& Key, ValueType&& Value)
{
	return TPair<std::decay_t<KeyType>, std::decay_t<ValueType>>(static_cast<KeyType&&>(Key), static_cast<ValueType&&>(Value));
}

template <typename... Types>
struct TTuple : public std::tuple<Types...>
{
	using std::tuple<Types...>::tuple;
	template <int Index>
	decltype(auto) Get()
	{
		return std::get<Index>(static_cast<std::tuple<Types...>&>(*this));
	}
	template <int Index>
	decltype(auto) Get() const
	{
		return std::get<Index>(static_cast<const std::tuple<Types...>&>(*this));
	}
};

template <typename... Types>
auto Tie(Types&... Args)
{
	return std::tie(Args...);
}
