// Who added a menu entry: a pointer (usually a module object) or a name.

#pragma once

#include "CoreMinimal.h"

struct TOOLMENUS_API FToolMenuOwner
{
	FToolMenuOwner()
		: Pointer(nullptr)
		, Name(NAME_None)
		, ValueType(EValueType::None)
	{
	}

	// Not const: a const member function's `this` does not make an owner.
	FToolMenuOwner(void* InPointer)
		: Pointer(InPointer)
		, Name(NAME_None)
		, ValueType(EValueType::Pointer)
	{
	}

	FToolMenuOwner(const WIDECHAR* InValue)
		: Pointer(nullptr)
		, Name(InValue)
		, ValueType(EValueType::Name)
	{
	}

	FToolMenuOwner(const ANSICHAR* InValue)
		: Pointer(nullptr)
		, Name(InValue)
		, ValueType(EValueType::Name)
	{
	}

	FToolMenuOwner(const FName InValue)
		: Pointer(nullptr)
		, Name(InValue)
		, ValueType(EValueType::Name)
	{
	}

	bool operator==(const FToolMenuOwner& Other) const
	{
		if (ValueType != Other.ValueType)
		{
			return false;
		}
		switch (ValueType)
		{
		case EValueType::Pointer:
			return Pointer == Other.Pointer;
		case EValueType::Name:
			return Name == Other.Name;
		default:
			return true;
		}
	}

	bool operator!=(const FToolMenuOwner& Other) const
	{
		return !(*this == Other);
	}

	bool IsSet() const
	{
		return ValueType != EValueType::None;
	}

private:
	enum class EValueType : uint8
	{
		None,
		Name,
		Pointer,
	};

	void* Pointer;
	FName Name;
	EValueType ValueType;
};
