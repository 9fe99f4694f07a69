// TSharedRef, TSharedPtr, TWeakPtr and TSharedFromThis over std::shared_ptr.
//
// Both modes count references atomically here; the mode only changes the type, as pointers of
// different modes do not convert into each other in the engine either.

#pragma once

#include "CoreTypes.h"
#include "Misc/AssertionMacros.h"
#include "Templates/SharedPointerFwd.h"
#include "Templates/TypeHash.h"

#include <memory>
#include <type_traits>
#include <utility>

namespace SharedPointerInternals
{
	// Lets the pointer types reach each other's std pointers without widening their public surface.
	struct FAccess
	{
		// Works through the friend declaration in each pointer class, which keeps Std private to
		// everyone else.
		template <typename PointerType>
		static auto& Std(PointerType& Pointer)
		{
			return Pointer.Std;
		}
		template <typename PointerType>
		static const auto& Std(const PointerType& Pointer)
		{
			return Pointer.Std;
		}
		// Fills a default-constructed pointer without a null check, so it suits the types that may
		// be empty; TSharedRef is built through FromStd instead.
		template <typename PointerType, typename StdType>
		static PointerType Make(StdType&& Std)
		{
			PointerType Result;
			Result.Std = std::forward<StdType>(Std);
			return Result;
		}
	};

	// Carries a raw pointer from MakeShareable to the TSharedRef or TSharedPtr that takes it over.
	// It owns nothing: a proxy that is never converted leaks the object, and one converted twice
	// gives the object two separate counts and a double delete.
	template <typename ObjectType>
	struct TRawPtrProxy
	{
		ObjectType* Object;
	};

	template <typename ObjectType, typename DeleterType>
	struct TRawPtrProxyWithDeleter
	{
		ObjectType* Object;
		DeleterType Deleter;
	};

	// Being noreturn, it lets the operators of TSharedPtr treat the code after their null test as
	// reached only with an object.
	[[noreturn]] DLLEXPORT void NullDereference(const char* What);
}

// A shared owner with no nullptr constructor and no Reset; construction from a raw pointer, a
// proxy or FromStd checks for null. Mode is part of the type, so the converting constructors
// accept only the same Mode.
template <class ObjectType, ESPMode Mode>
class TSharedRef
{
	friend struct SharedPointerInternals::FAccess;
	template <class, ESPMode>
	friend class TSharedRef;

public:
	using ElementType = ObjectType;
	static constexpr ESPMode Mode_ = Mode;

	// The engine's TSharedRef default-constructs its object.
	TSharedRef() requires std::is_default_constructible_v<ObjectType>
		: Std(std::make_shared<ObjectType>())
	{
	}
	// The object must not have an owner yet, since this starts a new count. Std is given the
	// OtherType pointer, so the object is later deleted as OtherType even if ObjectType has no
	// virtual destructor.
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedRef(OtherType* InObject)
		: Std(InObject)
	{
		UE_CHECK_WITH_TEXT(InObject != nullptr, TEXT("TSharedRef needs a non-null object"));
	}
	// Deleter replaces delete and runs when the last strong reference goes.
	template <typename OtherType, typename DeleterType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(OtherType* InObject, DeleterType&& Deleter)
		: Std(InObject, std::forward<DeleterType>(Deleter))
	{
		UE_CHECK_WITH_TEXT(InObject != nullptr, TEXT("TSharedRef needs a non-null object"));
	}
	// Not explicit, so the result of MakeShareable can be assigned or returned directly where a
	// TSharedRef is expected.
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(SharedPointerInternals::TRawPtrProxy<OtherType> const& Proxy)
		: Std(Proxy.Object)
	{
		UE_CHECK_WITH_TEXT(Proxy.Object != nullptr, TEXT("TSharedRef needs a non-null object"));
	}
	template <typename OtherType, typename DeleterType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(SharedPointerInternals::TRawPtrProxyWithDeleter<OtherType, DeleterType> const& Proxy)
		: Std(Proxy.Object, Proxy.Deleter)
	{
		UE_CHECK_WITH_TEXT(Proxy.Object != nullptr, TEXT("TSharedRef needs a non-null object"));
	}
	TSharedRef(const TSharedRef&) = default;
	TSharedRef(TSharedRef&&) = default;
	// Shares the count of Other, for instance when a reference to a derived class is passed as one
	// to its base.
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedRef(const TSharedRef<OtherType, Mode>& Other)
		: Std(Other.Std)
	{
	}
	TSharedRef& operator=(const TSharedRef&) = default;
	TSharedRef& operator=(TSharedRef&& Other)
	{
		// A moved-from reference would be null; keep both valid, as the engine does.
		Std = Other.Std;
		return *this;
	}

	ObjectType& Get() const
	{
		return *Std;
	}
	ObjectType& operator*() const
	{
		return *Std;
	}
	ObjectType* operator->() const
	{
		return Std.get();
	}
	// Counts strong references only. Other threads can change the number as soon as it is read, so
	// use it for diagnostics and not for decisions between threads.
	int32 GetSharedReferenceCount() const
	{
		return (int32)Std.use_count();
	}
	bool IsUnique() const
	{
		return Std.use_count() == 1;
	}
	// Always true; kept for code that checks.
	bool IsValid() const
	{
		return Std != nullptr;
	}

private:
	// Private because it takes the pointer unchecked; FromStd is the checked way in.
	explicit TSharedRef(std::shared_ptr<ObjectType> InStd)
		: Std(std::move(InStd))
	{
	}
	std::shared_ptr<ObjectType> Std;

public:
	// Used by the stand-in's helpers to build a reference from an already owned object.
	static TSharedRef FromStd(std::shared_ptr<ObjectType> InStd)
	{
		UE_CHECK_WITH_TEXT(InStd != nullptr, TEXT("TSharedRef needs a non-null object"));
		return TSharedRef(std::move(InStd));
	}
};

// The counterpart of TSharedRef that may be empty. A TSharedRef converts to it implicitly, while
// the way back needs ToSharedRef, which checks for null.
template <class ObjectType, ESPMode Mode>
class TSharedPtr
{
	friend struct SharedPointerInternals::FAccess;
	template <class, ESPMode>
	friend class TSharedPtr;

public:
	using ElementType = ObjectType;

	TSharedPtr() = default;
	TSharedPtr(TYPE_OF_NULLPTR)
	{
	}
	// With a null InObject the result is not valid, yet std::shared_ptr still creates a count for
	// it, so GetSharedReferenceCount() gives 1 where a default-constructed pointer gives 0.
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	explicit TSharedPtr(OtherType* InObject)
		: Std(InObject)
	{
	}
	// The deleter is called even when InObject is null, so it has to cope with that.
	template <typename OtherType, typename DeleterType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(OtherType* InObject, DeleterType&& Deleter)
		: Std(InObject, std::forward<DeleterType>(Deleter))
	{
	}
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(SharedPointerInternals::TRawPtrProxy<OtherType> const& Proxy)
		: Std(Proxy.Object)
	{
	}
	template <typename OtherType, typename DeleterType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(SharedPointerInternals::TRawPtrProxyWithDeleter<OtherType, DeleterType> const& Proxy)
		: Std(Proxy.Object, Proxy.Deleter)
	{
	}
	TSharedPtr(const TSharedPtr&) = default;
	TSharedPtr(TSharedPtr&&) = default;
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const TSharedPtr<OtherType, Mode>& Other)
		: Std(Other.Std)
	{
	}
	// Takes over the reference of Other without touching the count and leaves Other null.
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(TSharedPtr<OtherType, Mode>&& Other)
		: Std(std::move(Other.Std))
	{
	}
	// Goes through FAccess because TSharedRef does not make TSharedPtr a friend.
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TSharedPtr(const TSharedRef<OtherType, Mode>& Other)
		: Std(SharedPointerInternals::FAccess::Std(Other))
	{
	}
	TSharedPtr& operator=(const TSharedPtr&) = default;
	TSharedPtr& operator=(TSharedPtr&&) = default;
	TSharedPtr& operator=(TYPE_OF_NULLPTR)
	{
		Std.reset();
		return *this;
	}

	// Copies Std, so the count rises by one and this pointer keeps its own share.
	TSharedRef<ObjectType, Mode> ToSharedRef() const
	{
		UE_CHECK_WITH_TEXT(IsValid(), TEXT("ToSharedRef called on a null TSharedPtr"));
		return TSharedRef<ObjectType, Mode>::FromStd(Std);
	}
	ObjectType* Get() const
	{
		return Std.get();
	}
	explicit operator bool() const
	{
		return Std != nullptr;
	}
	bool IsValid() const
	{
		return Std != nullptr;
	}
	ObjectType& operator*() const
	{
		// Dereferencing an empty std::shared_ptr is undefined behaviour, so null is caught here
		// and reported with the operator's name.
		if (!Std)
		{
			SharedPointerInternals::NullDereference("TSharedPtr::operator*");
		}
		return *Std;
	}
	ObjectType* operator->() const
	{
		if (!Std)
		{
			SharedPointerInternals::NullDereference("TSharedPtr::operator->");
		}
		return Std.get();
	}
	void Reset()
	{
		Std.reset();
	}
	int32 GetSharedReferenceCount() const
	{
		return (int32)Std.use_count();
	}
	// False for an empty pointer too, whose count is 0.
	bool IsUnique() const
	{
		return Std.use_count() == 1;
	}

private:
	std::shared_ptr<ObjectType> Std;
};

// Watches an object without keeping it alive, which lets objects refer back to their owners
// without forming a cycle that never frees. The object is reached by calling Pin.
template <class ObjectType, ESPMode Mode>
class TWeakPtr
{
	friend struct SharedPointerInternals::FAccess;
	template <class, ESPMode>
	friend class TWeakPtr;

public:
	using ElementType = ObjectType;

	TWeakPtr() = default;
	TWeakPtr(TYPE_OF_NULLPTR)
	{
	}
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TSharedRef<OtherType, Mode>& Ref)
		: Std(SharedPointerInternals::FAccess::Std(Ref))
	{
	}
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TSharedPtr<OtherType, Mode>& Ptr)
		: Std(SharedPointerInternals::FAccess::Std(Ptr))
	{
	}
	template <typename OtherType>
	requires std::is_convertible_v<OtherType*, ObjectType*>
	TWeakPtr(const TWeakPtr<OtherType, Mode>& Other)
		: Std(Other.Std)
	{
	}
	TWeakPtr(const TWeakPtr&) = default;
	TWeakPtr(TWeakPtr&&) = default;
	TWeakPtr& operator=(const TWeakPtr&) = default;
	TWeakPtr& operator=(TWeakPtr&&) = default;
	TWeakPtr& operator=(TYPE_OF_NULLPTR)
	{
		Std.reset();
		return *this;
	}

	// lock() tests and takes a strong reference in one atomic step, so the result is either null
	// or keeps the object alive while it is held. Pin once and test the result, rather than
	// calling IsValid first.
	TSharedPtr<ObjectType, Mode> Pin() const
	{
		return SharedPointerInternals::FAccess::Make<TSharedPtr<ObjectType, Mode>>(Std.lock());
	}
	// With other threads about, true may be out of date at once; false is final until this pointer
	// is reassigned.
	bool IsValid() const
	{
		return !Std.expired();
	}
	void Reset()
	{
		Std.reset();
	}
	// Compares owners and not addresses, so two weak pointers to one object stay equal after it
	// dies. An expired pointer does not equal an empty one, although both pin to null.
	bool operator==(const TWeakPtr& Other) const
	{
		return !Std.owner_before(Other.Std) && !Other.Std.owner_before(Std);
	}
	bool operator!=(const TWeakPtr& Other) const
	{
		return !(*this == Other);
	}

private:
	std::weak_ptr<ObjectType> Std;
};

// Objects that can hand out shared references to themselves. Derive publicly.
template <class ObjectType, ESPMode Mode>
class TSharedFromThis : public std::enable_shared_from_this<ObjectType>
{
public:
	TSharedRef<ObjectType, Mode> AsShared()
	{
		// std::shared_ptr fills in the weak self-reference when it first takes ownership, so this
		// works for each way of creating the owner. It no longer locks in the object's destructor,
		// when the strong count is already zero.
		std::shared_ptr<ObjectType> Self = this->weak_from_this().lock();
		UE_CHECK_WITH_TEXT(Self != nullptr, TEXT("AsShared called on an object that no TSharedRef owns (in its constructor, or not made with MakeShared/MakeShareable)"));
		return TSharedRef<ObjectType, Mode>::FromStd(std::move(Self));
	}
	TSharedRef<const ObjectType, Mode> AsShared() const
	{
		std::shared_ptr<const ObjectType> Self = this->weak_from_this().lock();
		UE_CHECK_WITH_TEXT(Self != nullptr, TEXT("AsShared called on an object that no TSharedRef owns (in its constructor, or not made with MakeShared/MakeShareable)"));
		return TSharedRef<const ObjectType, Mode>::FromStd(std::move(Self));
	}
	// Lets a caller find out beforehand whether AsShared would pass its check.
	bool DoesSharedInstanceExist() const
	{
		return !this->weak_from_this().expired();
	}

protected:
	TSharedFromThis() = default;
	// A copy is a new object with no owner yet, so it starts with an empty self-reference instead
	// of the source's.
	TSharedFromThis(const TSharedFromThis&)
	{
	}
	// Assignment copies contents, not ownership: the target keeps its own self-reference.
	TSharedFromThis& operator=(const TSharedFromThis&)
	{
		return *this;
	}
	// Protected and not virtual, so objects cannot be deleted through a pointer to this base.
	~TSharedFromThis() = default;
};

// make_shared normally puts object and counts in one allocation, so the memory is returned only
// when the last weak pointer has gone too, though the destructor runs with the last strong one.
// The constructor must be accessible to the standard library; for a private one, call new yourself
// and use MakeShareable.
template <typename ObjectType, ESPMode Mode = ESPMode::ThreadSafe, typename... ArgTypes>
TSharedRef<ObjectType, Mode> MakeShared(ArgTypes&&... Args)
{
	return TSharedRef<ObjectType, Mode>::FromStd(std::make_shared<ObjectType>(std::forward<ArgTypes>(Args)...));
}

// Returns a proxy so that the receiving pointer decides the Mode and whether it is a TSharedRef or
// a TSharedPtr.
template <typename ObjectType>
SharedPointerInternals::TRawPtrProxy<ObjectType> MakeShareable(ObjectType* InObject)
{
	return SharedPointerInternals::TRawPtrProxy<ObjectType>{InObject};
}

// For a deleter passed as an lvalue, DeleterType is a reference, so the proxy refers to the
// caller's object until the conversion copies it; that object must live until then.
template <typename ObjectType, typename DeleterType>
SharedPointerInternals::TRawPtrProxyWithDeleter<ObjectType, DeleterType> MakeShareable(ObjectType* InObject, DeleterType&& InDeleter)
{
	return SharedPointerInternals::TRawPtrProxyWithDeleter<ObjectType, DeleterType>{InObject, std::forward<DeleterType>(InDeleter)};
}

// Nothing is checked at run time: the caller must know that the object really is a CastToType. The
// result shares the count of InRef.
template <class CastToType, class CastFromType, ESPMode Mode>
TSharedRef<CastToType, Mode> StaticCastSharedRef(const TSharedRef<CastFromType, Mode>& InRef)
{
	return TSharedRef<CastToType, Mode>::FromStd(std::static_pointer_cast<CastToType>(SharedPointerInternals::FAccess::Std(InRef)));
}

template <class CastToType, class CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> StaticCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InPtr)
{
	// Built with Make and not FromStd, so a null InPtr gives a null result instead of failing a
	// check.
	return SharedPointerInternals::FAccess::Make<TSharedPtr<CastToType, Mode>>(std::static_pointer_cast<CastToType>(SharedPointerInternals::FAccess::Std(InPtr)));
}

// Can remove const, and the result shares the count of InPtr; writing through it is valid only if
// the object was not created const.
template <class CastToType, class CastFromType, ESPMode Mode>
TSharedPtr<CastToType, Mode> ConstCastSharedPtr(const TSharedPtr<CastFromType, Mode>& InPtr)
{
	return SharedPointerInternals::FAccess::Make<TSharedPtr<CastToType, Mode>>(std::const_pointer_cast<CastToType>(SharedPointerInternals::FAccess::Std(InPtr)));
}

// Comparisons are by object address.
template <class A, class B, ESPMode Mode>
bool operator==(const TSharedRef<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs)
{
	return &Lhs.Get() == &Rhs.Get();
}
template <class A, class B, ESPMode Mode>
bool operator!=(const TSharedRef<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs)
{
	return !(Lhs == Rhs);
}
// Two null pointers compare equal, even of different but related types.
template <class A, class B, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& Lhs, const TSharedPtr<B, Mode>& Rhs)
{
	return Lhs.Get() == Rhs.Get();
}
template <class A, class B, ESPMode Mode>
bool operator!=(const TSharedPtr<A, Mode>& Lhs, const TSharedPtr<B, Mode>& Rhs)
{
	return !(Lhs == Rhs);
}
template <class A, class B, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs)
{
	return Lhs.Get() == &Rhs.Get();
}
template <class A, class B, ESPMode Mode>
bool operator==(const TSharedRef<A, Mode>& Lhs, const TSharedPtr<B, Mode>& Rhs)
{
	return &Lhs.Get() == Rhs.Get();
}
template <class A, class B, ESPMode Mode>
bool operator!=(const TSharedPtr<A, Mode>& Lhs, const TSharedRef<B, Mode>& Rhs)
{
	return !(Lhs == Rhs);
}
template <class A, class B, ESPMode Mode>
bool operator!=(const TSharedRef<A, Mode>& Lhs, const TSharedPtr<B, Mode>& Rhs)
{
	return !(Lhs == Rhs);
}
template <class A, ESPMode Mode>
bool operator==(const TSharedPtr<A, Mode>& Lhs, TYPE_OF_NULLPTR)
{
	return !Lhs.IsValid();
}
template <class A, ESPMode Mode>
bool operator==(TYPE_OF_NULLPTR, const TSharedPtr<A, Mode>& Rhs)
{
	return !Rhs.IsValid();
}
template <class A, ESPMode Mode>
bool operator!=(const TSharedPtr<A, Mode>& Lhs, TYPE_OF_NULLPTR)
{
	return Lhs.IsValid();
}
template <class A, ESPMode Mode>
bool operator!=(TYPE_OF_NULLPTR, const TSharedPtr<A, Mode>& Rhs)
{
	return Rhs.IsValid();
}
// Orders by address, which suits sorted containers, but the order can differ from run to run.
template <class A, class B, ESPMode Mode>
bool operator<(const TSharedPtr<A, Mode>& Lhs, const TSharedPtr<B, Mode>& Rhs)
{
	return Lhs.Get() < Rhs.Get();
}

template <class ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedRef<ObjectType, Mode>& Ref)
{
	return PointerHash(&Ref.Get());
}
// Hashes the address just as the TSharedRef overload does, so a reference and a pointer holding
// the same address get the same hash; null pointers all hash alike.
template <class ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TSharedPtr<ObjectType, Mode>& Ptr)
{
	return PointerHash(Ptr.Get());
}
template <class ObjectType, ESPMode Mode>
uint32 GetTypeHash(const TWeakPtr<ObjectType, Mode>& Weak)
{
	// The pinned temporary keeps the object alive until PointerHash returns. An expired pointer
	// hashes as null, so the value changes when the object dies.
	return PointerHash(Weak.Pin().Get());
}
