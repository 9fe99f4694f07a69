// TFunction, TUniqueFunction and TFunctionRef.

#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

// Wraps callables of one signature in three ways: TFunction builds on the copyable std::function,
// TUniqueFunction owns its functor on the heap behind a virtual call, and TFunctionRef only points
// at a functor that someone else owns. The primary templates are declared without a body, so only
// the Ret(ParamTypes...) form can be used. The constraints on the converting constructors keep
// them from competing with copy and move, and turn away functors whose call does not fit the
// signature. TFunction and TUniqueFunction may be empty and check for that on each call;
// TFunctionRef has no empty state.
template <typename FuncType>
class TFunction;

template <typename Ret, typename... ParamTypes>
class TFunction<Ret(ParamTypes...)> : public std::function<Ret(ParamTypes...)>
{
	using Super = std::function<Ret(ParamTypes...)>;

public:
	TFunction() = default;
	TFunction(TYPE_OF_NULLPTR)
	{
	}
	template <typename FunctorType>
	requires(!std::is_same_v<std::decay_t<FunctorType>, TFunction> && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>)
		TFunction(FunctorType&& Functor)
		: Super(std::forward<FunctorType>(Functor))
	{
	}
	bool IsSet() const
	{
		return (bool)*this;
	}
	void Reset()
	{
		Super::operator=(nullptr);
	}
	Ret operator()(ParamTypes... Params) const
	{
		// Checked before the base call, which would throw std::bad_function_call when empty.
		UE_CHECK_WITH_TEXT(IsSet(), TEXT("Attempting to call an unbound TFunction!"));
		return Super::operator()(std::forward<ParamTypes>(Params)...);
	}
};

template <typename FuncType>
class TUniqueFunction;

// A move-only callable wrapper: it accepts functors that cannot be copied.
template <typename Ret, typename... ParamTypes>
class TUniqueFunction<Ret(ParamTypes...)>
{
	// Hides the functor's type from TUniqueFunction; the virtual destructor lets Holder destroy
	// the right THolder through this base.
	struct FHolderBase
	{
		virtual ~FHolderBase() = default;
		virtual Ret Call(ParamTypes... Params) = 0;
	};
	template <typename FunctorType>
	struct THolder : FHolderBase
	{
		explicit THolder(FunctorType&& InFunctor)
			: Functor(std::move(InFunctor))
		{
		}
		// Used when the functor is passed as an lvalue, which is copied; being instantiated only
		// on use, it does not stop move-only functors from being held.
		explicit THolder(const FunctorType& InFunctor)
			: Functor(InFunctor)
		{
		}
		Ret Call(ParamTypes... Params) override
		{
			return std::invoke(Functor, std::forward<ParamTypes>(Params)...);
		}
		FunctorType Functor;
	};

public:
	TUniqueFunction() = default;
	TUniqueFunction(TYPE_OF_NULLPTR)
	{
	}
	template <typename FunctorType>
	requires(!std::is_same_v<std::decay_t<FunctorType>, TUniqueFunction> && std::is_invocable_r_v<Ret, std::decay_t<FunctorType>&, ParamTypes...>)
		TUniqueFunction(FunctorType&& Functor)
	{
		// A null function pointer leaves Holder empty, so IsSet() reports false instead of a later
		// call jumping to null. Other functors skip the test, as they need not convert to bool.
		if constexpr (std::is_pointer_v<std::decay_t<FunctorType>>)
		{
			if (!Functor)
			{
				return;
			}
		}
		Holder = std::make_unique<THolder<std::decay_t<FunctorType>>>(std::forward<FunctorType>(Functor));
	}
	TUniqueFunction(TUniqueFunction&&) = default;
	TUniqueFunction& operator=(TUniqueFunction&&) = default;
	TUniqueFunction(const TUniqueFunction&) = delete;
	TUniqueFunction& operator=(const TUniqueFunction&) = delete;

	bool IsSet() const
	{
		return Holder != nullptr;
	}
	explicit operator bool() const
	{
		return Holder != nullptr;
	}
	void Reset()
	{
		Holder.reset();
	}
	// Const applies to the Holder pointer and not to the functor behind it, so a call may still
	// change the functor's own state.
	Ret operator()(ParamTypes... Params) const
	{
		UE_CHECK_WITH_TEXT(IsSet(), TEXT("Attempting to call an unbound TUniqueFunction!"));
		return Holder->Call(std::forward<ParamTypes>(Params)...);
	}

private:
	std::unique_ptr<FHolderBase> Holder;
};

template <typename FuncType>
class TFunctionRef;

// A non-owning reference to a callable; the callable must outlive it.
template <typename Ret, typename... ParamTypes>
class TFunctionRef<Ret(ParamTypes...)>
{
public:
	// Only the address is kept. A lambda written directly as a call argument lives until that full
	// expression ends, so the callee may use the reference but must not store it.
	template <typename FunctorType>
	requires(!std::is_same_v<std::decay_t<FunctorType>, TFunctionRef> && std::is_invocable_r_v<Ret, FunctorType&, ParamTypes...>)
		TFunctionRef(FunctorType&& Functor)
		: Object((void*)std::addressof(Functor))
		, Invoker([](void* Obj, ParamTypes... Params) -> Ret {
			// The lambda captures nothing, so it converts to the plain Invoker pointer; the
			// functor's type, including const, survives only in this cast.
			return std::invoke(*static_cast<std::remove_reference_t<FunctorType>*>(Obj), std::forward<ParamTypes>(Params)...);
		})
	{
	}
	TFunctionRef(const TFunctionRef&) = default;

	Ret operator()(ParamTypes... Params) const
	{
		return Invoker(Object, std::forward<ParamTypes>(Params)...);
	}

private:
	void* Object;
	Ret (*Invoker)(void*, ParamTypes...);
};
