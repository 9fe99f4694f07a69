// TSubclassOf: a class reference that reads as a class only when it derives from T.

#pragma once

#include "Misc/AssertionMacros.h"
#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

#include <type_traits>

template <typename T>
class TSubclassOf;

namespace UE::Standin::Private
{
	template <typename U>
	struct TIsClassReference : std::false_type
	{
	};
	template <typename U>
	struct TIsClassReference<TSubclassOf<U>> : std::true_type
	{
	};
	template <typename U>
	struct TIsClassReference<TObjectPtr<U>> : std::true_type
	{
	};
} // namespace UE::Standin::Private

template <typename T>
class TSubclassOf
{
	template <typename U>
	friend class TSubclassOf;

public:
	using ElementType = T;

	TSubclassOf() = default;
	TSubclassOf(TYPE_OF_NULLPTR)
	{
	}
	TSubclassOf(UClass* From)
		: Class(From)
	{
	}
	template <typename U,
		typename = std::enable_if_t<std::is_convertible_v<U, UClass*> && !std::is_same_v<std::decay_t<U>, UClass*> &&
			!UE::Standin::Private::TIsClassReference<std::decay_t<U>>::value>>
	TSubclassOf(U&& From)
		: Class((UClass*)From)
	{
	}
	template <typename OtherT, typename = std::enable_if_t<std::is_convertible_v<OtherT*, T*>>>
	TSubclassOf(const TSubclassOf<OtherT>& Other)
		: Class(Other.Class)
	{
	}
	explicit TSubclassOf(const TObjectPtr<UClass>& From)
		: Class(From)
	{
	}

	TSubclassOf& operator=(UClass* From)
	{
		Class = From;
		return *this;
	}
	template <typename OtherT, typename = std::enable_if_t<std::is_convertible_v<OtherT*, T*>>>
	TSubclassOf& operator=(const TSubclassOf<OtherT>& Other)
	{
		Class = Other.Class;
		return *this;
	}

	/** The class, resolved on the first read; null unless it is T or derives from it. */
	UClass* Get() const
	{
		UClass* Result = Class.Get();
		if (!Result || !Result->IsChildOf(T::StaticClass()))
		{
			return nullptr;
		}
		return Result;
	}
	UClass* operator*() const
	{
		return Get();
	}
	UClass* operator->() const
	{
		return Get();
	}
	operator UClass*() const
	{
		return Get();
	}

	/** The class default object, read without the child test; it must be a T. */
	T* GetDefaultObject() const
	{
		UClass* Result = Class.Get();
		if (!Result)
		{
			return nullptr;
		}
		UObject* Default = Result->GetDefaultObject();
		check(Default->IsA(T::StaticClass()));
		return (T*)(void*)Default;
	}

	TObjectPtr<UClass>& GetGCPtr()
	{
		return Class;
	}
	const TObjectPtr<UClass>& GetGCPtr() const
	{
		return Class;
	}

private:
	TObjectPtr<UClass> Class;
};
