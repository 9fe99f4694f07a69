// Bitwise operators for enum classes used as flag sets.

#pragma once

#include <type_traits>

// Gives a scoped enum the bitwise operators it lacks by casting to the underlying integer and
// back, while the two templates below test flags without needing the macro. Use it after the
// enum's definition and in the enum's own namespace, so that argument-dependent lookup finds the
// operators. A scoped enum still doesn't convert to bool: !(Flags & X) compiles, but if (Flags &
// X) doesn't. Operator ~ also sets bits that have no enumerator: for a uint8 enum, ~0x01 is 0xFE,
// which is meant for masking with &.
#define ENUM_CLASS_FLAGS(Enum)                                                                      \
	inline constexpr Enum& operator|=(Enum& Lhs, Enum Rhs)                                          \
	{                                                                                               \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs); \
	}                                                                                               \
	inline constexpr Enum& operator&=(Enum& Lhs, Enum Rhs)                                          \
	{                                                                                               \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs); \
	}                                                                                               \
	inline constexpr Enum& operator^=(Enum& Lhs, Enum Rhs)                                          \
	{                                                                                               \
		return Lhs = (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs); \
	}                                                                                               \
	inline constexpr Enum operator|(Enum Lhs, Enum Rhs)                                             \
	{                                                                                               \
		return (Enum)((std::underlying_type_t<Enum>)Lhs | (std::underlying_type_t<Enum>)Rhs);       \
	}                                                                                               \
	inline constexpr Enum operator&(Enum Lhs, Enum Rhs)                                             \
	{                                                                                               \
		return (Enum)((std::underlying_type_t<Enum>)Lhs & (std::underlying_type_t<Enum>)Rhs);       \
	}                                                                                               \
	inline constexpr Enum operator^(Enum Lhs, Enum Rhs)                                             \
	{                                                                                               \
		return (Enum)((std::underlying_type_t<Enum>)Lhs ^ (std::underlying_type_t<Enum>)Rhs);       \
	}                                                                                               \
	inline constexpr bool operator!(Enum E)                                                         \
	{                                                                                               \
		return !(std::underlying_type_t<Enum>)E;                                                    \
	}                                                                                               \
	inline constexpr Enum operator~(Enum E)                                                         \
	{                                                                                               \
		return (Enum) ~(std::underlying_type_t<Enum>)E;                                             \
	}

// True when each bit of Contains is set in Flags. With Flags 5 and Contains 6, the common bits are
// 4, which isn't 6, so the result is false. An empty Contains gives true.
template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	using Underlying = std::underlying_type_t<Enum>;
	return ((Underlying)Flags & (Underlying)Contains) == (Underlying)Contains;
}

// True when at least one bit is shared: 5 and 6 share 4, so the result is true. An empty Contains
// gives false, the opposite of EnumHasAllFlags, so a zero "none" value can't be tested for this
// way.
template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	using Underlying = std::underlying_type_t<Enum>;
	return ((Underlying)Flags & (Underlying)Contains) != 0;
}
