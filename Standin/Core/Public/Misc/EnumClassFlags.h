// Bitwise operators for enum classes used as flag sets.

#pragma once

#include <type_traits>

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

#define FRIEND_ENUM_CLASS_FLAGS(Enum)                       \
	friend constexpr Enum& operator|=(Enum& Lhs, Enum Rhs); \
	friend constexpr Enum& operator&=(Enum& Lhs, Enum Rhs); \
	friend constexpr Enum& operator^=(Enum& Lhs, Enum Rhs); \
	friend constexpr Enum operator|(Enum Lhs, Enum Rhs);    \
	friend constexpr Enum operator&(Enum Lhs, Enum Rhs);    \
	friend constexpr Enum operator^(Enum Lhs, Enum Rhs);    \
	friend constexpr bool operator!(Enum E);                \
	friend constexpr Enum operator~(Enum E);

template <typename Enum>
constexpr bool EnumHasAllFlags(Enum Flags, Enum Contains)
{
	using Underlying = std::underlying_type_t<Enum>;
	return ((Underlying)Flags & (Underlying)Contains) == (Underlying)Contains;
}

template <typename Enum>
constexpr bool EnumHasAnyFlags(Enum Flags, Enum Contains)
{
	using Underlying = std::underlying_type_t<Enum>;
	return ((Underlying)Flags & (Underlying)Contains) != 0;
}

template <typename Enum>
void EnumAddFlags(Enum& Flags, Enum FlagsToAdd)
{
	using Underlying = std::underlying_type_t<Enum>;
	Flags = (Enum)((Underlying)Flags | (Underlying)FlagsToAdd);
}

template <typename Enum>
void EnumRemoveFlags(Enum& Flags, Enum FlagsToRemove)
{
	using Underlying = std::underlying_type_t<Enum>;
	Flags = (Enum)((Underlying)Flags & ~(Underlying)FlagsToRemove);
}
