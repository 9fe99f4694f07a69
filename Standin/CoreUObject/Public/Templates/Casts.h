// Cast<T>: checked downcasts of objects through their class (never through RTTI).

#pragma once

#include "UObject/Object.h"
#include "UObject/ObjectPtr.h"

#include <type_traits>

COREUOBJECT_API void CastLogError(const TCHAR* FromType, const TCHAR* ToType);
/** Stops with the names of the object's class and the target class. */
COREUOBJECT_API void CastCheckedFailed(const UObject* Src, UClass* Target);

/** The object as a To when its class is To or derives from it, else null; const stays const. */
template <class To, class From>
std::conditional_t<std::is_const_v<From>, const To, To>* Cast(From* Src)
{
	static_assert(std::is_base_of_v<UObject, std::remove_const_t<To>>, "Cast only works on UObjects");
	using ResultType = std::conditional_t<std::is_const_v<From>, const To, To>;
	if (Src && ((const UObject*)Src)->IsA(std::remove_const_t<To>::StaticClass()))
	{
		return (ResultType*)Src;
	}
	return nullptr;
}

template <class To, class From>
To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

template <class To, class From>
To* ExactCast(From* Src)
{
	return Src && ((const UObject*)Src)->GetClass() == To::StaticClass() ? (To*)Src : nullptr;
}

template <class To, class From>
std::conditional_t<std::is_const_v<From>, const To, To>* CastChecked(From* Src)
{
	auto* Result = Cast<To>(Src);
	if (!Result)
	{
		CastCheckedFailed((const UObject*)Src, To::StaticClass());
	}
	return Result;
}

template <class To, class From>
To* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}
