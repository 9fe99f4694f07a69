// GetTypeHash for the basic types, and hash combining.

#pragma once

#include "CoreTypes.h"

#include <type_traits>

// Reduces numbers, enums and pointers to 32-bit hashes under the rule that equal values hash
// alike, and mixes two hashes into one in a way that depends on their order.
constexpr uint32 HashCombine(uint32 A, uint32 C)
{
	uint32 B = 0x9e3779b9;
	A += B;
	A -= B;
	A -= C;
	A ^= (C >> 13);
	B -= C;
	B -= A;
	B ^= (A << 8);
	C -= A;
	C -= B;
	C ^= (B >> 13);
	A -= B;
	A -= C;
	A ^= (C >> 12);
	B -= C;
	B -= A;
	B ^= (A << 16);
	C -= A;
	C -= B;
	C ^= (B >> 5);
	A -= B;
	A -= C;
	A ^= (C >> 3);
	B -= C;
	B -= A;
	B ^= (A << 10);
	C -= A;
	C -= B;
	C ^= (B >> 15);
	return C;
}

constexpr uint32 HashCombineFast(uint32 A, uint32 B)
{
	return A ^ (B + 0x9e3779b9 + (A << 6) + (A >> 2));
}

inline uint32 PointerHash(const void* Key)
{
	// Drops the low four bits, so addresses within one 16-byte block hash alike: 0x1230 and 0x1238
	// both give 0x123.
	const uint64 Value = (uint64)(UPTRINT)Key >> 4;
	return (uint32)Value ^ (uint32)(Value >> 32);
}

template <typename T>
requires(std::is_integral_v<T> || std::is_enum_v<T>) constexpr uint32 GetTypeHash(T Value)
{
	if constexpr (sizeof(T) > 4)
	{
		// Folds the high half in: 0x0000000200000005 gives 5 + 2 * 23 = 51.
		return (uint32)(uint64)Value + ((uint32)((uint64)Value >> 32) * 23);
	}
	else
	{
		return (uint32)Value;
	}
}

inline uint32 GetTypeHash(float Value)
{
	uint32 Bits = 0;
	static_assert(sizeof(Bits) == sizeof(Value));
	__builtin_memcpy(&Bits, &Value, sizeof(Bits));
	// 0.0 and -0.0 compare equal but differ in their bits, so both must hash to 0.
	return Value == 0.0f ? 0u : Bits;
}

inline uint32 GetTypeHash(double Value)
{
	uint64 Bits = 0;
	__builtin_memcpy(&Bits, &Value, sizeof(Bits));
	return Value == 0.0 ? 0u : GetTypeHash(Bits);
}

template <typename T>
inline uint32 GetTypeHash(T* Value)
{
	return PointerHash(Value);
}
