// TAttribute: a value that is either fixed, unset, or read from a getter each time it is asked for.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Delegates/Delegate.h"
#include "Templates/SharedPointer.h"
#include "Templates/UnrealTemplate.h"

#include <type_traits>

template <typename ObjectType>
class TAttribute
{
public:
	/** The delegate that a bound attribute calls to read its value. */
	using FGetter = TDelegate<ObjectType()>;

	/** An unset attribute: IsSet() is false and Get() returns a default value. */
	TAttribute()
		: Value()
		, bIsSet(false)
		, Getter()
	{
	}

	/** A fixed value; anything convertible to the attribute's type is accepted. */
	template <typename OtherType, typename = std::enable_if_t<!std::is_same_v<std::decay_t<OtherType>, TAttribute>>>
	TAttribute(const OtherType& InInitialValue)
		: Value(static_cast<ObjectType>(InInitialValue))
		, bIsSet(true)
		, Getter()
	{
	}

	/** A fixed value taken by move. */
	TAttribute(ObjectType&& InInitialValue)
		: Value(MoveTemp(InInitialValue))
		, bIsSet(true)
		, Getter()
	{
	}

	/** Binds to a const member function of a shared object; the object is held weakly, through AsShared. */
	template <typename SourceType>
	TAttribute(SourceType* InUserObject, std::type_identity_t<ObjectType (SourceType::*)() const> InMethod)
		: Value()
		, bIsSet(true)
		, Getter(FGetter::CreateSP(InUserObject, InMethod))
	{
	}

	/** Binds to a const member function of the object a shared reference holds; the object is held weakly. */
	template <typename SourceType, ESPMode Mode>
	TAttribute(const TSharedRef<SourceType, Mode>& InUserObject, std::type_identity_t<ObjectType (SourceType::*)() const> InMethod)
		: Value()
		, bIsSet(true)
		, Getter(FGetter::CreateSP(InUserObject, InMethod))
	{
	}

	/** An attribute that reads its value from the given getter. */
	static TAttribute Create(const FGetter& InGetter)
	{
		TAttribute Attribute;
		Attribute.bIsSet = true;
		Attribute.Getter = InGetter;
		return Attribute;
	}

	static TAttribute Create(FGetter&& InGetter)
	{
		TAttribute Attribute;
		Attribute.bIsSet = true;
		Attribute.Getter = MoveTemp(InGetter);
		return Attribute;
	}

	/** An attribute that calls a function object (a lambda) each time its value is read. */
	template <typename FunctorType, typename = std::enable_if_t<std::is_invocable_r_v<ObjectType, FunctorType&>>>
	static TAttribute Create(FunctorType&& InFunctor)
	{
		return Create(FGetter::CreateLambda(Forward<FunctorType>(InFunctor)));
	}

	/** Binds to a const member function of a shared object, held weakly. */
	template <typename SourceType, typename... VarTypes>
	static TAttribute CreateSP(SourceType* InUserObject, std::type_identity_t<ObjectType (SourceType::*)(VarTypes...) const> InMethod, VarTypes... Vars)
	{
		return Create(FGetter::CreateSP(InUserObject, InMethod, Vars...));
	}

	template <typename SourceType, ESPMode Mode, typename... VarTypes>
	static TAttribute CreateSP(const TSharedRef<SourceType, Mode>& InUserObject, std::type_identity_t<ObjectType (SourceType::*)(VarTypes...) const> InMethod, VarTypes... Vars)
	{
		return Create(FGetter::CreateSP(InUserObject, InMethod, Vars...));
	}

	/** Binds to a const member function of an object that the attribute does not track. */
	template <typename SourceType, typename... VarTypes>
	static TAttribute CreateRaw(const SourceType* InUserObject, std::type_identity_t<ObjectType (SourceType::*)(VarTypes...) const> InMethod, VarTypes... Vars)
	{
		return Create(FGetter::CreateRaw(const_cast<SourceType*>(InUserObject), InMethod, Vars...));
	}

	/** Binds to a const member function of a UObject, held weakly. */
	template <typename SourceType, typename... VarTypes>
	static TAttribute CreateUObject(SourceType* InUserObject, std::type_identity_t<ObjectType (SourceType::*)(VarTypes...) const> InMethod, VarTypes... Vars)
	{
		return Create(FGetter::CreateUObject(InUserObject, InMethod, Vars...));
	}

	/** Binds to a free function. */
	template <typename... VarTypes>
	static TAttribute CreateStatic(std::type_identity_t<ObjectType (*)(VarTypes...)> InFunction, VarTypes... Vars)
	{
		return Create(FGetter::CreateStatic(InFunction, Vars...));
	}

	/** Replaces whatever the attribute held with a fixed value. */
	void Set(const ObjectType& InNewValue)
	{
		Getter.Unbind();
		Value = InNewValue;
		bIsSet = true;
	}

	void Set(ObjectType&& InNewValue)
	{
		Getter.Unbind();
		Value = MoveTemp(InNewValue);
		bIsSet = true;
	}

	/** True when the attribute holds a value or a getter. */
	bool IsSet() const
	{
		return bIsSet;
	}

	/** True when the attribute reads its value from a getter. */
	bool IsBound() const
	{
		return Getter.IsBound();
	}

	/**
	 * The current value: the getter's result when bound (read now, not cached from an earlier call),
	 * the fixed value otherwise. A getter whose object has gone leaves the last value read.
	 */
	const ObjectType& Get() const
	{
		if (Getter.IsBound())
		{
			Value = Getter.Execute();
		}
		return Value;
	}

	/** The current value, or DefaultValue when the attribute is unset. */
	ObjectType Get(const ObjectType& DefaultValue) const
	{
		return bIsSet ? Get() : DefaultValue;
	}

	void Bind(const FGetter& InGetter)
	{
		bIsSet = true;
		Getter = InGetter;
	}

	void Bind(FGetter&& InGetter)
	{
		bIsSet = true;
		Getter = MoveTemp(InGetter);
	}

	template <typename SourceType>
	void Bind(SourceType* InUserObject, ObjectType (SourceType::*InMethod)() const)
	{
		bIsSet = true;
		Getter = FGetter::CreateSP(InUserObject, InMethod);
	}

	template <typename SourceType>
	void BindRaw(const SourceType* InUserObject, ObjectType (SourceType::*InMethod)() const)
	{
		bIsSet = true;
		Getter = FGetter::CreateRaw(const_cast<SourceType*>(InUserObject), InMethod);
	}

private:
	mutable ObjectType Value;
	bool bIsSet;
	FGetter Getter;
};

/** An attribute bound to a const member function of a shared object, held weakly. */
template <typename T, typename SourceType, typename SourceTypeOrBase, typename... MethodArgTypes, typename... PayloadTypes>
TAttribute<T> MakeAttributeSP(SourceType* InUserObject, T (SourceTypeOrBase::*InMethod)(MethodArgTypes...) const, PayloadTypes&&... Payload)
{
	return TAttribute<T>::Create(TDelegate<T()>::CreateSP(InUserObject, InMethod, Forward<PayloadTypes>(Payload)...));
}

template <typename T, typename SourceType, ESPMode Mode, typename SourceTypeOrBase, typename... MethodArgTypes, typename... PayloadTypes>
TAttribute<T> MakeAttributeSP(const TSharedRef<SourceType, Mode>& InUserObject, T (SourceTypeOrBase::*InMethod)(MethodArgTypes...) const, PayloadTypes&&... Payload)
{
	return TAttribute<T>::Create(TDelegate<T()>::CreateSP(InUserObject, InMethod, Forward<PayloadTypes>(Payload)...));
}

/** An attribute bound to a const member function of an object it does not track. */
template <typename T, typename SourceType, typename SourceTypeOrBase, typename... MethodArgTypes, typename... PayloadTypes>
TAttribute<T> MakeAttributeRaw(const SourceType* InUserObject, T (SourceTypeOrBase::*InMethod)(MethodArgTypes...) const, PayloadTypes&&... Payload)
{
	return TAttribute<T>::Create(TDelegate<T()>::CreateRaw(const_cast<SourceType*>(InUserObject), InMethod, Forward<PayloadTypes>(Payload)...));
}

/** An attribute that calls the given function object each time its value is read. */
template <typename LambdaType>
auto MakeAttributeLambda(LambdaType&& InLambda) -> TAttribute<std::decay_t<decltype(InLambda())>>
{
	using T = std::decay_t<decltype(InLambda())>;
	return TAttribute<T>::Create(TDelegate<T()>::CreateLambda(Forward<LambdaType>(InLambda)));
}
