// Type traits under the engine's names, backed by the standard library.

#pragma once

#include "CoreTypes.h"

#include <type_traits>

template <typename A, typename B>
struct TIsSame : std::is_same<A, B>
{
};
template <typename T>
struct TIsPointer : std::is_pointer<T>
{
};
template <typename T>
struct TIsEnum : std::is_enum<T>
{
};
template <typename T>
struct TIsArithmetic : std::is_arithmetic<T>
{
};
template <typename T>
struct TIsIntegral : std::is_integral<T>
{
};
template <typename T>
struct TIsFloatingPoint : std::is_floating_point<T>
{
};
template <typename From, typename To>
struct TIsDerivedFrom
{
	static constexpr bool Value = std::is_base_of_v<To, From>;
	static constexpr bool value = Value;
};
template <typename T>
struct TRemoveReference
{
	using Type = std::remove_reference_t<T>;
};
template <typename T>
struct TDecay
{
	using Type = std::decay_t<T>;
};
template <bool Predicate, typename Result = void>
struct TEnableIf
{
};
template <typename Result>
struct TEnableIf<true, Result>
{
	using Type = Result;
};
template <typename T>
using TRemoveCV = std::remove_cv<T>;
template <typename T>
struct TIsTriviallyDestructible : std::is_trivially_destructible<T>
{
};
