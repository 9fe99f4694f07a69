// Single-cast and multicast delegates.
//
// Delegate names declared with the DECLARE_* macros are typedefs of TDelegate<Signature> /
// TMulticastDelegate<Signature>, so names with the same signature are the same type. SP- and
// UObject-bound delegates hold their object weakly: once it is gone IsBound() is false and
// ExecuteIfBound() does nothing. Raw bindings are not tracked. Payload values are appended after the
// call's own arguments.

#pragma once

#include "CoreTypes.h"
#include "Delegates/IDelegateInstance.h"
#include "Misc/AssertionMacros.h"
#include "Templates/SharedPointer.h"

#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// Lets code store a call, together with its target and extra arguments, and run it later. A
// TDelegate owns at most one heap-allocated instance, whose subclass decides how the target is
// held and whether it can still be called. TMulticastDelegate keeps a list of bound TDelegates in
// shared entries and runs them in the order they were added. The handle made with an instance
// travels with its copies, so what Add returns can later be given to Remove. Execute demands a
// live binding, so callers test IsBound first or use ExecuteIfBound.
class UObject;
template <class T>
struct TWeakObjectPtr;

// Spells a member function pointer type from a class and a plain signature, with bConst selecting
// the const form. As a nested type it also blocks deduction, so an overloaded method name can be
// resolved once the class and payload types are known.
template <bool bConst, class Class, typename FuncType>
struct TMemFunPtrType;
template <class Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<false, Class, RetType(ArgTypes...)>
{
	typedef RetType (Class::*Type)(ArgTypes...);
};
template <class Class, typename RetType, typename... ArgTypes>
struct TMemFunPtrType<true, Class, RetType(ArgTypes...)>
{
	typedef RetType (Class::*Type)(ArgTypes...) const;
};

// An empty tag. The policy is part of a delegate's type, so delegates with equal signatures but
// different policies are different types.
struct FDefaultDelegateUserPolicy
{
};

namespace UE::Delegates::Private
{
	// Hides a type from template deduction. TFuncPtr relies on this: payload types are deduced
	// from the payload values, and the function argument is then converted to the resulting
	// pointer type.
	template <typename T>
	struct TIdentity
	{
		using Type = T;
	};

	template <typename FuncType>
	class IInstance;

	// One stored binding, with the kind of target hidden behind virtual calls. Check
	// IsSafeToExecute before Execute, as the weakly bound subclasses stop the program when their
	// object has gone.
	template <typename RetType, typename... ParamTypes>
	class IInstance<RetType(ParamTypes...)>
	{
	public:
		// Virtual because TDelegate deletes its instance through a pointer to this base.
		virtual ~IInstance() = default;
		virtual RetType Execute(ParamTypes... Params) const = 0;
		virtual bool IsSafeToExecute() const = 0;
		// The object a RemoveAll(UserObject) call matches; null for static functions and lambdas.
		virtual const void* GetObjectForRemoval() const
		{
			return nullptr;
		}
		virtual UObject* GetUObject() const
		{
			return nullptr;
		}
		// Returns a new instance that the caller owns, with the same target, payload and handle.
		// Functors and payload values must therefore be copyable.
		virtual IInstance* Clone() const = 0;

		// Generated when an instance is first built and carried over by the copy constructor that
		// Clone uses. TMulticastDelegate depends on this: it stores a copy but returns the handle
		// of the delegate it was given.
		FDelegateHandle Handle{FDelegateHandle::GenerateNewHandle};
	};

	// Calls the target with the call's own arguments first and the payload after them: with a
	// payload of "x", a call with 7 becomes Callable(7, "x"). For methods the object is passed as
	// the first of Params, which std::invoke uses as the target of the member pointer.
	template <typename RetType, typename CallableType, typename PayloadType, typename... ParamTypes>
	RetType CallWithPayload(CallableType&& Callable, PayloadType& Payload, ParamTypes&&... Params)
	{
		// Unpacks the tuple into separate arguments. They arrive as non-const lvalues, so a
		// functor that takes one by reference changes the stored value, and the change lasts into
		// the next call.
		return std::apply(
			[&](auto&... PayloadValues) -> RetType {
				if constexpr (std::is_void_v<RetType>)
				{
					std::invoke(Callable, std::forward<ParamTypes>(Params)..., PayloadValues...);
				}
				else
				{
					return std::invoke(Callable, std::forward<ParamTypes>(Params)..., PayloadValues...);
				}
			},
			Payload);
	}

	template <typename FuncType, typename... VarTypes>
	class TStaticInstance;
	// Binds a free or static function. There is no object to lose, so the binding can run for as
	// long as it exists.
	template <typename RetType, typename... ParamTypes, typename... VarTypes>
	class TStaticInstance<RetType(ParamTypes...), VarTypes...> final : public IInstance<RetType(ParamTypes...)>
	{
	public:
		using FFuncPtr = RetType (*)(ParamTypes..., VarTypes...);
		template <typename... InVarTypes>
		TStaticInstance(FFuncPtr InFunc, InVarTypes&&... Vars)
			: Func(InFunc)
			, Payload(std::forward<InVarTypes>(Vars)...)
		{
			check(Func != nullptr);
		}
		RetType Execute(ParamTypes... Params) const override
		{
			// Forwarding lets arguments that were received by value be moved on to the target
			// instead of copied again.
			return CallWithPayload<RetType>(Func, Payload, std::forward<ParamTypes>(Params)...);
		}
		bool IsSafeToExecute() const override
		{
			return true;
		}
		IInstance<RetType(ParamTypes...)>* Clone() const override
		{
			return new TStaticInstance(*this);
		}

	private:
		FFuncPtr Func;
		// Mutable because Execute is const, while CallWithPayload takes the payload by non-const
		// reference.
		mutable std::tuple<VarTypes...> Payload;
	};

	template <typename FuncType, typename FunctorType, typename... VarTypes>
	class TFunctorInstance;
	// Holds its own copy of a lambda or other callable. Things captured by pointer or reference
	// are not tracked, so they have to outlive the binding.
	template <typename RetType, typename... ParamTypes, typename FunctorType, typename... VarTypes>
	class TFunctorInstance<RetType(ParamTypes...), FunctorType, VarTypes...> final : public IInstance<RetType(ParamTypes...)>
	{
	public:
		template <typename InFunctorType, typename... InVarTypes>
		TFunctorInstance(InFunctorType&& InFunctor, InVarTypes&&... Vars)
			: Functor(std::forward<InFunctorType>(InFunctor))
			, Payload(std::forward<InVarTypes>(Vars)...)
		{
		}
		RetType Execute(ParamTypes... Params) const override
		{
			return CallWithPayload<RetType>(Functor, Payload, std::forward<ParamTypes>(Params)...);
		}
		bool IsSafeToExecute() const override
		{
			return true;
		}
		IInstance<RetType(ParamTypes...)>* Clone() const override
		{
			// Here *this is const, which makes the copy constructor a better match than the
			// forwarding constructor template; a non-const argument would be taken for a functor.
			return new TFunctorInstance(*this);
		}

	private:
		// Mutable so that a lambda declared mutable can run from the const Execute. Its state
		// belongs to this instance, and clones go their own way from the moment of copying.
		mutable FunctorType Functor;
		mutable std::tuple<VarTypes...> Payload;
	};

	template <typename FuncType, typename UserClass, typename MethodPtrType, typename... VarTypes>
	class TRawInstance;
	// Binds a method to a plain pointer. Nothing here can tell whether the object still exists, so
	// whoever binds it must remove the binding before the object is destroyed.
	template <typename RetType, typename... ParamTypes, typename UserClass, typename MethodPtrType, typename... VarTypes>
	class TRawInstance<RetType(ParamTypes...), UserClass, MethodPtrType, VarTypes...> final : public IInstance<RetType(ParamTypes...)>
	{
	public:
		template <typename... InVarTypes>
		TRawInstance(UserClass* InObject, MethodPtrType InMethod, InVarTypes&&... Vars)
			: Object(InObject)
			, Method(InMethod)
			, Payload(std::forward<InVarTypes>(Vars)...)
		{
			check(Object != nullptr && Method != nullptr);
		}
		RetType Execute(ParamTypes... Params) const override
		{
			return CallWithPayload<RetType>(Method, Payload, Object, std::forward<ParamTypes>(Params)...);
		}
		bool IsSafeToExecute() const override
		{
			return true;
		}
		const void* GetObjectForRemoval() const override
		{
			// Removal compares addresses, so a pointer to another base class of the same object
			// may not match.
			return Object;
		}
		IInstance<RetType(ParamTypes...)>* Clone() const override
		{
			return new TRawInstance(*this);
		}

	private:
		UserClass* Object;
		MethodPtrType Method;
		mutable std::tuple<VarTypes...> Payload;
	};

	template <typename FuncType, typename UserClass, ESPMode Mode, typename MethodPtrType, typename... VarTypes>
	class TSPInstance;
	// Binds a method to an object owned by shared pointers without extending its life. The weak
	// pointer tells whether the object is alive.
	template <typename RetType, typename... ParamTypes, typename UserClass, ESPMode Mode, typename MethodPtrType, typename... VarTypes>
	class TSPInstance<RetType(ParamTypes...), UserClass, Mode, MethodPtrType, VarTypes...> final : public IInstance<RetType(ParamTypes...)>
	{
	public:
		template <typename... InVarTypes>
		TSPInstance(const TSharedRef<UserClass, Mode>& InObject, MethodPtrType InMethod, InVarTypes&&... Vars)
			: Object(InObject)
			, RawObject(&InObject.Get())
			, Method(InMethod)
			, Payload(std::forward<InVarTypes>(Vars)...)
		{
			check(Method != nullptr);
		}
		RetType Execute(ParamTypes... Params) const override
		{
			// Holds a shared reference for the length of the call, so the object survives even if
			// the method drops the last outside reference.
			const TSharedPtr<UserClass, Mode> Pinned = Object.Pin();
			checkf(Pinned.IsValid(), TEXT("Executing a delegate whose shared object is gone"));
			return CallWithPayload<RetType>(Method, Payload, Pinned.Get(), std::forward<ParamTypes>(Params)...);
		}
		bool IsSafeToExecute() const override
		{
			return Object.IsValid();
		}
		const void* GetObjectForRemoval() const override
		{
			// Still returned after the object has gone, so RemoveAll can find the dead binding by
			// its old address.
			return RawObject;
		}
		IInstance<RetType(ParamTypes...)>* Clone() const override
		{
			return new TSPInstance(*this);
		}

	private:
		TWeakPtr<UserClass, Mode> Object;
		// An identity for comparison, not a way to reach the object, as it may outlast it.
		const void* RawObject;
		MethodPtrType Method;
		mutable std::tuple<VarTypes...> Payload;
	};

	template <typename FuncType, typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	class TSPLambdaInstance;
	// Like TFunctorInstance, but tied to the life of a shared object. The functor does not receive
	// the object and has to capture what it needs.
	template <typename RetType, typename... ParamTypes, typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	class TSPLambdaInstance<RetType(ParamTypes...), UserClass, Mode, FunctorType, VarTypes...> final : public IInstance<RetType(ParamTypes...)>
	{
	public:
		template <typename InFunctorType, typename... InVarTypes>
		TSPLambdaInstance(const TSharedRef<UserClass, Mode>& InObject, InFunctorType&& InFunctor, InVarTypes&&... Vars)
			: Object(InObject)
			, RawObject(&InObject.Get())
			, Functor(std::forward<InFunctorType>(InFunctor))
			, Payload(std::forward<InVarTypes>(Vars)...)
		{
		}
		RetType Execute(ParamTypes... Params) const override
		{
			// The functor may have captured the object by plain pointer, so Pinned must stay in
			// scope until the call returns, although the call itself does not use it.
			const TSharedPtr<UserClass, Mode> Pinned = Object.Pin();
			checkf(Pinned.IsValid(), TEXT("Executing a delegate whose shared object is gone"));
			return CallWithPayload<RetType>(Functor, Payload, std::forward<ParamTypes>(Params)...);
		}
		bool IsSafeToExecute() const override
		{
			return Object.IsValid();
		}
		const void* GetObjectForRemoval() const override
		{
			return RawObject;
		}
		IInstance<RetType(ParamTypes...)>* Clone() const override
		{
			return new TSPLambdaInstance(*this);
		}

	private:
		TWeakPtr<UserClass, Mode> Object;
		const void* RawObject;
		mutable FunctorType Functor;
		mutable std::tuple<VarTypes...> Payload;
	};

	// UserClass is the object's class without const; TWeakObjectPtr comes from CoreUObject.
	template <typename FuncType, typename UserClass, typename MethodPtrType, typename... VarTypes>
	class TUObjectInstance;
	// Binds a method to a UObject through a weak pointer, so the binding does not keep the object
	// alive.
	template <typename RetType, typename... ParamTypes, typename UserClass, typename MethodPtrType, typename... VarTypes>
	class TUObjectInstance<RetType(ParamTypes...), UserClass, MethodPtrType, VarTypes...> final : public IInstance<RetType(ParamTypes...)>
	{
	public:
		template <typename... InVarTypes>
		TUObjectInstance(UserClass* InObject, MethodPtrType InMethod, InVarTypes&&... Vars)
			: Object(InObject)
			, Method(InMethod)
			, Payload(std::forward<InVarTypes>(Vars)...)
		{
			check(InObject != nullptr && Method != nullptr);
		}
		RetType Execute(ParamTypes... Params) const override
		{
			UserClass* Target = Object.Get();
			checkf(Target != nullptr, TEXT("Executing a delegate whose object is gone"));
			return CallWithPayload<RetType>(Method, Payload, Target, std::forward<ParamTypes>(Params)...);
		}
		bool IsSafeToExecute() const override
		{
			return Object.Get() != nullptr;
		}
		const void* GetObjectForRemoval() const override
		{
			// Null once the object has gone, unlike in the shared-pointer instances, so RemoveAll
			// no longer matches the entry; Broadcast passes over it because IsBound is false.
			return Object.Get();
		}
		UObject* GetUObject() const override
		{
			return Object.Get();
		}
		IInstance<RetType(ParamTypes...)>* Clone() const override
		{
			return new TUObjectInstance(*this);
		}

	private:
		TWeakObjectPtr<UserClass> Object;
		MethodPtrType Method;
		mutable std::tuple<VarTypes...> Payload;
	};

	template <typename FuncType, typename UserClass, typename FunctorType, typename... VarTypes>
	class TWeakLambdaInstance;
	// Pairs a functor with a UObject that decides whether it may run. The functor gets the call's
	// arguments and the payload, not the object.
	template <typename RetType, typename... ParamTypes, typename UserClass, typename FunctorType, typename... VarTypes>
	class TWeakLambdaInstance<RetType(ParamTypes...), UserClass, FunctorType, VarTypes...> final : public IInstance<RetType(ParamTypes...)>
	{
	public:
		template <typename InFunctorType, typename... InVarTypes>
		TWeakLambdaInstance(UserClass* InObject, InFunctorType&& InFunctor, InVarTypes&&... Vars)
			: Object(InObject)
			, Functor(std::forward<InFunctorType>(InFunctor))
			, Payload(std::forward<InVarTypes>(Vars)...)
		{
		}
		RetType Execute(ParamTypes... Params) const override
		{
			checkf(Object.Get() != nullptr, TEXT("Executing a delegate whose object is gone"));
			return CallWithPayload<RetType>(Functor, Payload, std::forward<ParamTypes>(Params)...);
		}
		bool IsSafeToExecute() const override
		{
			return Object.Get() != nullptr;
		}
		const void* GetObjectForRemoval() const override
		{
			return Object.Get();
		}
		UObject* GetUObject() const override
		{
			return Object.Get();
		}
		IInstance<RetType(ParamTypes...)>* Clone() const override
		{
			return new TWeakLambdaInstance(*this);
		}

	private:
		TWeakObjectPtr<UserClass> Object;
		mutable FunctorType Functor;
		mutable std::tuple<VarTypes...> Payload;
	};
}

template <typename DelegateSignature, typename UserPolicy = FDefaultDelegateUserPolicy>
class TDelegate;

// Copying clones the instance, and moving hands it over and leaves the source unbound. Functor and
// payload state is therefore separate in each copy, while the handle is the same.
template <typename InRetValType, typename... ParamTypes, typename UserPolicy>
class TDelegate<InRetValType(ParamTypes...), UserPolicy>
{
	using FuncType = InRetValType(ParamTypes...);
	using IInstanceType = UE::Delegates::Private::IInstance<FuncType>;

	// Payload types are decayed because the instance stores values: passing an int32 variable
	// deduces int32&, yet the tuple holds, and the function must take, an int32.
	template <typename... VarTypes>
	using TFuncPtr = typename UE::Delegates::Private::TIdentity<InRetValType (*)(ParamTypes..., std::decay_t<VarTypes>...)>::Type;
	template <bool bConst, typename UserClass, typename... VarTypes>
	using TMethodPtr = typename TMemFunPtrType<bConst, std::remove_const_t<UserClass>, InRetValType(ParamTypes..., std::decay_t<VarTypes>...)>::Type;

public:
	typedef InRetValType RetValType;

	TDelegate() = default;
	// Lets nullptr stand for an unbound delegate in assignments and arguments.
	TDelegate(TYPE_OF_NULLPTR)
	{
	}
	TDelegate(const TDelegate& Other)
		: Instance(Other.Instance ? Other.Instance->Clone() : nullptr)
	{
	}
	TDelegate(TDelegate&& Other) noexcept = default;
	TDelegate& operator=(const TDelegate& Other)
	{
		if (this != &Other)
		{
			// The clone is made before reset destroys the old instance. Assigning an unbound
			// delegate unbinds this one.
			Instance.reset(Other.Instance ? Other.Instance->Clone() : nullptr);
		}
		return *this;
	}
	TDelegate& operator=(TDelegate&& Other) noexcept = default;

	// Creation

	template <typename... VarTypes>
	[[nodiscard]] static TDelegate CreateStatic(TFuncPtr<VarTypes...> InFunc, VarTypes&&... Vars)
	{
		using InstanceType = UE::Delegates::Private::TStaticInstance<FuncType, std::decay_t<VarTypes>...>;
		return TDelegate(new InstanceType(InFunc, std::forward<VarTypes>(Vars)...));
	}

	// A named functor is copied into the instance and a temporary is moved, so the delegate does
	// not refer back to the caller's variable.
	template <typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		using InstanceType = UE::Delegates::Private::TFunctorInstance<FuncType, std::decay_t<FunctorType>, std::decay_t<VarTypes>...>;
		return TDelegate(new InstanceType(std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...));
	}

	// Takes non-const methods. The requires clause removes this overload for a const object,
	// leaving the one for const methods.
	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>)
		[[nodiscard]] static TDelegate CreateRaw(UserClass* InUserObject, TMethodPtr<false, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		using InstanceType = UE::Delegates::Private::TRawInstance<FuncType, UserClass, TMethodPtr<false, UserClass, VarTypes...>, std::decay_t<VarTypes>...>;
		return TDelegate(new InstanceType(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}
	// Takes const methods on const and non-const objects alike; the instance stores a pointer to
	// const in both cases.
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateRaw(UserClass* InUserObject, TMethodPtr<true, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		using InstanceType = UE::Delegates::Private::TRawInstance<FuncType, const UserClass, TMethodPtr<true, UserClass, VarTypes...>, std::decay_t<VarTypes>...>;
		return TDelegate(new InstanceType(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}

	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	requires(!std::is_const_v<UserClass>)
		[[nodiscard]] static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, TMethodPtr<false, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		using InstanceType = UE::Delegates::Private::TSPInstance<FuncType, UserClass, Mode, TMethodPtr<false, UserClass, VarTypes...>, std::decay_t<VarTypes>...>;
		return TDelegate(new InstanceType(InUserObjectRef, InFunc, std::forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, TMethodPtr<true, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		using InstanceType = UE::Delegates::Private::TSPInstance<FuncType, const UserClass, Mode, TMethodPtr<true, UserClass, VarTypes...>, std::decay_t<VarTypes>...>;
		return TDelegate(new InstanceType(InUserObjectRef, InFunc, std::forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>)
		[[nodiscard]] static TDelegate CreateSP(UserClass* InUserObject, TMethodPtr<false, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		// AsShared may return a reference to a base type, so it is cast back to UserClass for the
		// method pointer to fit. The object must already be owned by a shared reference.
		return CreateSP(StaticCastSharedRef<UserClass>(InUserObject->AsShared()), InFunc, std::forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSP(UserClass* InUserObject, TMethodPtr<true, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		// Going through a pointer to const selects the const AsShared, so the cast below works
		// whether or not UserClass is const.
		const UserClass* ConstObject = InUserObject;
		return CreateSP(StaticCastSharedRef<const std::remove_const_t<UserClass>>(ConstObject->AsShared()), InFunc, std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, ESPMode Mode, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSPLambda(const TSharedRef<UserClass, Mode>& InUserObjectRef, FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		using InstanceType = UE::Delegates::Private::TSPLambdaInstance<FuncType, UserClass, Mode, std::decay_t<FunctorType>, std::decay_t<VarTypes>...>;
		return TDelegate(new InstanceType(InUserObjectRef, std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename FunctorType, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateSPLambda(UserClass* InUserObject, FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		// The result of AsShared is used without a cast, since no method is called on the object.
		return CreateSPLambda(InUserObject->AsShared(), std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...);
	}

	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>)
		[[nodiscard]] static TDelegate CreateUObject(UserClass* InUserObject, TMethodPtr<false, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		using InstanceType = UE::Delegates::Private::TUObjectInstance<FuncType, UserClass, TMethodPtr<false, UserClass, VarTypes...>, std::decay_t<VarTypes>...>;
		return TDelegate(new InstanceType(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	[[nodiscard]] static TDelegate CreateUObject(UserClass* InUserObject, TMethodPtr<true, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		using InstanceType = UE::Delegates::Private::TUObjectInstance<FuncType, std::remove_const_t<UserClass>, TMethodPtr<true, UserClass, VarTypes...>, std::decay_t<VarTypes>...>;
		// The weak pointer is declared for the non-const class, so const is cast away for storage;
		// the method itself is const, so the call still treats the object as const.
		return TDelegate(new InstanceType(const_cast<std::remove_const_t<UserClass>*>(InUserObject), InFunc, std::forward<VarTypes>(Vars)...));
	}

	// Binding in place

	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>) void BindRaw(UserClass* InUserObject, TMethodPtr<false, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		*this = CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
	}
	template <typename UserClass, typename... VarTypes>
	void BindRaw(UserClass* InUserObject, TMethodPtr<true, UserClass, VarTypes...> InFunc, VarTypes&&... Vars)
	{
		*this = CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...);
	}
	// Destroys the instance, and with it whatever the functor and payload were holding.
	void Unbind()
	{
		Instance.reset();
	}

	// Execution

	// Calling an unbound delegate is a bug: it stops the program.
	RetValType Execute(ParamTypes... Params) const
	{
		checkf(Instance != nullptr && Instance->IsSafeToExecute(), TEXT("Execute called on an unbound delegate"));
		return Instance->Execute(std::forward<ParamTypes>(Params)...);
	}
	// Offered for void signatures only, because an unbound delegate would have no value to return
	// for the others. The result tells whether the target was called.
	bool ExecuteIfBound(ParamTypes... Params) const
		requires std::is_void_v<InRetValType>
	{
		if (IsBound())
		{
			Instance->Execute(std::forward<ParamTypes>(Params)...);
			return true;
		}
		return false;
	}

	// True when bound and the weakly held object (if any) is still alive.
	bool IsBound() const
	{
		return Instance != nullptr && Instance->IsSafeToExecute();
	}
	bool IsBoundToObject(const void* InUserObject) const
	{
		// A null argument is rejected first. Otherwise it would equal the null reported by static
		// functions and lambdas, and RemoveAll(nullptr) would drop them.
		return InUserObject && Instance && Instance->GetObjectForRemoval() == InUserObject;
	}
	UObject* GetUObject() const
	{
		return Instance ? Instance->GetUObject() : nullptr;
	}
	FDelegateHandle GetHandle() const
	{
		return Instance ? Instance->Handle : FDelegateHandle();
	}

private:
	explicit TDelegate(IInstanceType* InInstance)
		: Instance(InInstance)
	{
	}

	// Null means unbound. A non-null instance can still be uncallable when its object has gone,
	// which is why IsBound tests both.
	std::unique_ptr<IInstanceType> Instance;
};

template <typename DelegateSignature, typename UserPolicy = FDefaultDelegateUserPolicy>
class TMulticastDelegate;

// Defined for void signatures, as a broadcast to several targets has no single result to return.
template <typename... ParamTypes, typename UserPolicy>
class TMulticastDelegate<void(ParamTypes...), UserPolicy>
{
public:
	typedef TDelegate<void(ParamTypes...), UserPolicy> FDelegate;

	TMulticastDelegate() = default;
	TMulticastDelegate(const TMulticastDelegate& Other)
	{
		CopyFrom(Other);
	}
	TMulticastDelegate& operator=(const TMulticastDelegate& Other)
	{
		if (this != &Other)
		{
			CopyFrom(Other);
		}
		return *this;
	}
	TMulticastDelegate(TMulticastDelegate&&) = default;
	TMulticastDelegate& operator=(TMulticastDelegate&&) = default;

	// Stores a copy and returns its handle. A delegate that is unbound, or whose object has
	// already gone, is not stored and yields a default handle. Adding the same delegate twice
	// makes two entries with one handle: both are called, and one Remove drops just the first.
	FDelegateHandle Add(const FDelegate& InNewDelegate)
	{
		if (!InNewDelegate.IsBound())
		{
			return FDelegateHandle();
		}
		auto Entry = std::make_shared<FEntry>();
		Entry->Delegate = InNewDelegate;
		Entries.push_back(Entry);
		return InNewDelegate.GetHandle();
	}
	FDelegateHandle Add(FDelegate&& InNewDelegate)
	{
		// The named local is an lvalue, so the next call picks the const overload instead of this
		// one again. The caller's delegate ends up unbound even if it was not added.
		const FDelegate Copy = std::move(InNewDelegate);
		return Add(Copy);
	}
	template <typename FunctorType, typename... VarTypes>
	FDelegateHandle AddLambda(FunctorType&& InFunctor, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateLambda(std::forward<FunctorType>(InFunctor), std::forward<VarTypes>(Vars)...));
	}
	// The method type is written out because TDelegate's alias for it is private. Its constness is
	// settled here, so CreateRaw resolves to the matching overload.
	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>)
		FDelegateHandle AddRaw(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddRaw(UserClass* InUserObject, typename TMemFunPtrType<true, std::remove_const_t<UserClass>, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateRaw(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	requires(!std::is_const_v<UserClass>)
		FDelegateHandle AddSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, std::forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, ESPMode Mode, typename... VarTypes>
	FDelegateHandle AddSP(const TSharedRef<UserClass, Mode>& InUserObjectRef, typename TMemFunPtrType<true, std::remove_const_t<UserClass>, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObjectRef, InFunc, std::forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	requires(!std::is_const_v<UserClass>)
		FDelegateHandle AddSP(UserClass* InUserObject, typename TMemFunPtrType<false, UserClass, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}
	template <typename UserClass, typename... VarTypes>
	FDelegateHandle AddSP(UserClass* InUserObject, typename TMemFunPtrType<true, std::remove_const_t<UserClass>, void(ParamTypes..., std::decay_t<VarTypes>...)>::Type InFunc, VarTypes&&... Vars)
	{
		return Add(FDelegate::CreateSP(InUserObject, InFunc, std::forward<VarTypes>(Vars)...));
	}

	bool Remove(FDelegateHandle Handle)
	{
		if (!Handle.IsValid())
		{
			return false;
		}
		for (auto It = Entries.begin(); It != Entries.end(); ++It)
		{
			if ((*It)->Delegate.GetHandle() == Handle)
			{
				(*It)->bRemoved = true;
				// The flag is set before erase invalidates the iterator. A running Broadcast holds
				// the same entry in its snapshot and sees the flag, so the binding is not called
				// later in that round.
				Entries.erase(It);
				return true;
			}
		}
		return false;
	}
	// Removes the bindings made with this object and returns their number. Static functions and
	// plain lambdas carry no object and have to be removed by handle.
	int32 RemoveAll(const void* InUserObject)
	{
		int32 Removed = 0;
		for (auto It = Entries.begin(); It != Entries.end();)
		{
			if ((*It)->Delegate.IsBoundToObject(InUserObject))
			{
				(*It)->bRemoved = true;
				// The iterator already points to the next entry after erase; advancing it here as
				// well would skip one.
				It = Entries.erase(It);
				++Removed;
			}
			else
			{
				++It;
			}
		}
		return Removed;
	}
	void Clear()
	{
		for (const auto& Entry : Entries)
		{
			// Emptying the list alone would not stop a broadcast in progress, which works from its
			// own copy.
			Entry->bRemoved = true;
		}
		Entries.clear();
	}

	// One live binding is enough, so a list with nothing but bindings to vanished objects counts
	// as unbound.
	bool IsBound() const
	{
		for (const auto& Entry : Entries)
		{
			if (Entry->Delegate.IsBound())
			{
				return true;
			}
		}
		return false;
	}
	bool IsBoundToObject(const void* InUserObject) const
	{
		for (const auto& Entry : Entries)
		{
			if (Entry->Delegate.IsBoundToObject(InUserObject))
			{
				return true;
			}
		}
		return false;
	}

	// Bindings removed during the broadcast are not called; bindings added during it are not
	// called until the next one.
	void Broadcast(ParamTypes... Params) const
	{
		// Copies the shared pointers, not the delegates. Targets may add or remove bindings while
		// they run, which could invalidate iterators into Entries, and an entry removed by its own
		// target stays alive until the loop ends.
		const std::vector<std::shared_ptr<FEntry>> Snapshot = Entries;
		for (const auto& Entry : Snapshot)
		{
			if (!Entry->bRemoved && Entry->Delegate.IsBound())
			{
				// Passed on without forwarding, because a first target that moved from the
				// arguments would leave nothing for the next.
				Entry->Delegate.Execute(Params...);
			}
		}
	}

private:
	// Held by shared_ptr so that the list and a broadcast's snapshot look at the same bRemoved.
	struct FEntry
	{
		FDelegate Delegate;
		bool bRemoved = false;
	};

	// Makes new entries instead of sharing pointers, so that removing a binding from one list does
	// not mark it removed in the other. A handle from the source also works on the copy. Other
	// must not be this object, as Entries is cleared first; operator= tests for that.
	void CopyFrom(const TMulticastDelegate& Other)
	{
		Entries.clear();
		for (const auto& Entry : Other.Entries)
		{
			auto Copy = std::make_shared<FEntry>();
			Copy->Delegate = Entry->Delegate;
			Entries.push_back(Copy);
		}
	}

	std::vector<std::shared_ptr<FEntry>> Entries;
};

#include "Delegates/DelegateCombinations.h"

// The macros come from the header included just above. It follows the two templates because the
// typedefs it declares name them.
DECLARE_DELEGATE(FSimpleDelegate);
DECLARE_MULTICAST_DELEGATE(FSimpleMulticastDelegate);
