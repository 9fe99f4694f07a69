// Cast<T>: checked downcasts of objects through their class (never through RTTI).

#pragma once

#include "UObject/Class.h"
#include "UObject/ObjectPtr.h"

#include <type_traits>

COREUOBJECT_API void CastLogError(const TCHAR* FromType, const TCHAR* ToType);

template<class To, class From>
To* Cast(From* Src)
{
	static_assert(std::is_base_of_v<UObject, std::remove_const_t<To>>, "Cast only works on UObjects");
	if (Src && ((const UObject*)Src)->IsA(std::remove_const_t<To>::StaticClass()))
	{
		return (To*)Src;
	}
	return nullptr;
}

template<class To, class From>
const To* Cast(const From* Src)
{
	return Cast<const To>(Src);
}

template<class To, class From>
To* Cast(const TObjectPtr<From>& Src)
{
	return Cast<To>(Src.Get());
}

template<class To, class From>
To* ExactCast(From* Src)
{
	return Src && ((const UObject*)Src)->GetClass() == To::StaticClass() ? (To*)Src : nullptr;
}

template<class To, class From>
To* CastChecked(From* Src)
{
	To* Result = Cast<To>(Src);
	if (!Result)
	{
		CastLogError(Src ? *((const UObject*)Src)->GetClass()->GetName() : TEXT("nullptr"), *To::StaticClass()->GetName());
	}
	return Result;
}

template<class To, class From>
To* CastChecked(const TObjectPtr<From>& Src)
{
	return CastChecked<To>(Src.Get());
}
