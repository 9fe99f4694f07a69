// TOptional: a value that may be unset.

#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/TypeHash.h"

#include <optional>
#include <utility>

// Wraps std::optional in an interface with a checked GetValue(), and uses FNullOpt as the tag for
// "no value". The tag has no default constructor and its int constructor is explicit, so neither
// {} nor a plain number turns into it by accident.
struct FNullOpt
{
	explicit constexpr FNullOpt(int)
	{
	}
};

template <typename OptionalType>
class TOptional
{
public:
	using ElementType = OptionalType;

	constexpr TOptional() = default;
	// Not explicit, so that the tag can be returned or assigned where a TOptional is expected.
	constexpr TOptional(FNullOpt)
	{
	}
	TOptional(const OptionalType& InValue)
		: Value(InValue)
	{
	}
	TOptional(OptionalType&& InValue)
		: Value(std::move(InValue))
	{
	}
	template <typename... ArgTypes>
	explicit TOptional(EInPlace, ArgTypes&&... Args)
		: Value(std::in_place, std::forward<ArgTypes>(Args)...)
	{
	}

	TOptional& operator=(const OptionalType& InValue)
	{
		Value = InValue;
		return *this;
	}
	TOptional& operator=(OptionalType&& InValue)
	{
		Value = std::move(InValue);
		return *this;
	}

	template <typename... ArgTypes>
	OptionalType& Emplace(ArgTypes&&... Args)
	{
		// Destroys a value already held before building the new one, so earlier references to it
		// become invalid.
		return Value.emplace(std::forward<ArgTypes>(Args)...);
	}
	void Reset()
	{
		Value.reset();
	}

	bool IsSet() const
	{
		return Value.has_value();
	}
	explicit operator bool() const
	{
		// Tells whether a value is present, not what it is: a TOptional<bool> holding false still
		// converts to true.
		return Value.has_value();
	}

	OptionalType& GetValue()
	{
		UE_CHECK_WITH_TEXT(IsSet(), TEXT("It is an error to call GetValue() on an unset TOptional. Please either check IsSet() or use Get(DefaultValue) instead."));
		return *Value;
	}
	const OptionalType& GetValue() const
	{
		UE_CHECK_WITH_TEXT(IsSet(), TEXT("It is an error to call GetValue() on an unset TOptional. Please either check IsSet() or use Get(DefaultValue) instead."));
		return *Value;
	}
	OptionalType* operator->()
	{
		return &GetValue();
	}
	const OptionalType* operator->() const
	{
		return &GetValue();
	}
	OptionalType& operator*()
	{
		return GetValue();
	}
	const OptionalType& operator*() const
	{
		return GetValue();
	}
	// Returns a copy, so passing a temporary as the default is fine.
	OptionalType Get(const OptionalType& DefaultValue) const
	{
		return IsSet() ? *Value : DefaultValue;
	}

	friend bool operator==(const TOptional& Lhs, const TOptional& Rhs)
	{
		if (Lhs.IsSet() != Rhs.IsSet())
		{
			return false;
		}
		// Two unset optionals are equal; the values are compared only when both are set.
		return !Lhs.IsSet() || *Lhs.Value == *Rhs.Value;
	}
	friend bool operator!=(const TOptional& Lhs, const TOptional& Rhs)
	{
		return !(Lhs == Rhs);
	}

private:
	std::optional<OptionalType> Value;
};

template <typename T>
inline uint32 GetTypeHash(const TOptional<T>& Optional)
{
	// Unset hashes to 0. A value whose hash is 0 merely collides with it, and operator== still
	// tells them apart.
	return Optional.IsSet() ? GetTypeHash(*Optional) : 0;
}
