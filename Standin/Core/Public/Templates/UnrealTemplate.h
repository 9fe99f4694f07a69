// Move/forward helpers and small utility templates.

#pragma once

#include "CoreTypes.h"
#include "Templates/UnrealTypeTraits.h"

#include <type_traits>
#include <utility>

// Supplies the casts behind moving and perfect forwarding, a guard that changes a variable for one
// scope, and a base class that forbids copying.
template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTemp(T&& Obj) noexcept
{
	static_assert(!std::is_const_v<std::remove_reference_t<T>>, "MoveTemp called on a const object");
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

// Unlike MoveTemp this accepts const objects; the result is then a const rvalue, which normally
// ends up being copied.
template <typename T>
FORCEINLINE constexpr std::remove_reference_t<T>&& MoveTempIfPossible(T&& Obj) noexcept
{
	return static_cast<std::remove_reference_t<T>&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

template <typename T>
FORCEINLINE constexpr T&& Forward(std::remove_reference_t<T>&& Obj) noexcept
{
	return static_cast<T&&>(Obj);
}

// Restores a variable's value when the scope ends.
template <typename RefType, typename AssignedType = RefType>
struct TGuardValue
{
	// The old value is saved before the new one is written. The variable must outlive the guard,
	// and AssignedType must be able to hold the old value unchanged.
	TGuardValue(RefType& ReferenceValue, const AssignedType& NewValue)
		: RefValue(ReferenceValue)
		, OldValue(ReferenceValue)
	{
		RefValue = NewValue;
	}
	~TGuardValue()
	{
		RefValue = OldValue;
	}
	TGuardValue(const TGuardValue&) = delete;
	TGuardValue& operator=(const TGuardValue&) = delete;

private:
	RefType& RefValue;
	AssignedType OldValue;
};

// Derived classes lose implicit moving along with copying, since the declared copy operations
// suppress the implicit moves.
class FNoncopyable
{
protected:
	FNoncopyable() = default;
	~FNoncopyable() = default;

public:
	FNoncopyable(const FNoncopyable&) = delete;
	FNoncopyable& operator=(const FNoncopyable&) = delete;
};
