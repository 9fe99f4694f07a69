// Shared pointers in both thread modes: counts, weak expiry, conversions, AsShared.

#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

namespace
{
	// The base class names the same thread mode that the tests later use for their pointers, since
	// a shared-from-this object is tied to one mode.
	struct FTracked : public TSharedFromThis<FTracked, ESPMode::ThreadSafe>
	{
		explicit FTracked(int32* InDestroyed)
			: Destroyed(InDestroyed)
		{
		}
		virtual ~FTracked()
		{
			// The counter belongs to the test, not to the object, so it can still be read after
			// the object is gone.
			++*Destroyed;
		}
		int32* Destroyed;
	};

	// Twin of FTracked that differs only in its thread mode, so the typed tests run each check
	// once per mode.
	struct FTrackedFast : public TSharedFromThis<FTrackedFast, ESPMode::NotThreadSafe>
	{
		explicit FTrackedFast(int32* InDestroyed)
			: Destroyed(InDestroyed)
		{
		}
		virtual ~FTrackedFast()
		{
			++*Destroyed;
		}
		int32* Destroyed;
	};

	template <typename T>
	class SharedPointerModes : public ::testing::Test
	{
	};
	using FModes = ::testing::Types<FTracked, FTrackedFast>;
	TYPED_TEST_SUITE(SharedPointerModes, FModes);

	template <typename T>
	constexpr ESPMode ModeOf()
	{
		// The mode has to match the one in the TSharedFromThis base of T. Everything except
		// FTracked maps to NotThreadSafe, so a third tracked type would need its own case here.
		return std::is_same_v<T, FTracked> ? ESPMode::ThreadSafe : ESPMode::NotThreadSafe;
	}

	TYPED_TEST(SharedPointerModes, CountsReferencesAndDestroysWithTheLastOne)
	{
		constexpr ESPMode Mode = ModeOf<TypeParam>();
		int32 Destroyed = 0;
		{
			TSharedRef<TypeParam, Mode> Ref = MakeShared<TypeParam, Mode>(&Destroyed);
			EXPECT_TRUE(Ref.IsUnique());
			// A pointer made from a reference joins the same count, which goes from 1 to 2 and
			// makes both of them non-unique.
			TSharedPtr<TypeParam, Mode> Ptr = Ref;
			EXPECT_EQ(Ref.GetSharedReferenceCount(), 2);
			EXPECT_FALSE(Ptr.IsUnique());
			EXPECT_TRUE(Ptr == Ref);
			Ptr.Reset();
			EXPECT_EQ(Ref.GetSharedReferenceCount(), 1);
			EXPECT_EQ(Destroyed, 0);
		}
		EXPECT_EQ(Destroyed, 1);
	}

	TYPED_TEST(SharedPointerModes, WeakPointerExpiresWithItsObject)
	{
		constexpr ESPMode Mode = ModeOf<TypeParam>();
		int32 Destroyed = 0;
		TWeakPtr<TypeParam, Mode> Weak;
		{
			TSharedPtr<TypeParam, Mode> Ptr = MakeShared<TypeParam, Mode>(&Destroyed);
			Weak = Ptr;
			EXPECT_TRUE(Weak.IsValid());
			TSharedPtr<TypeParam, Mode> Pinned = Weak.Pin();
			EXPECT_EQ(Pinned.Get(), Ptr.Get());
			// Ptr and Pinned hold the two references; Weak adds none, so the object dies at the
			// end of this block although Weak lives on.
			EXPECT_EQ(Ptr.GetSharedReferenceCount(), 2);
		}
		EXPECT_EQ(Destroyed, 1);
		EXPECT_FALSE(Weak.IsValid());
		EXPECT_FALSE(Weak.Pin().IsValid());
	}

	TYPED_TEST(SharedPointerModes, AsSharedJoinsTheOwningReference)
	{
		constexpr ESPMode Mode = ModeOf<TypeParam>();
		int32 Destroyed = 0;
		TSharedRef<TypeParam, Mode> Ref = MakeShared<TypeParam, Mode>(&Destroyed);
		TSharedRef<TypeParam, Mode> Again = Ref->AsShared();
		EXPECT_EQ(&Again.Get(), &Ref.Get());
		EXPECT_EQ(Ref.GetSharedReferenceCount(), 2);
		TSharedPtr<TypeParam, Mode> Raw(new TypeParam(&Destroyed));
		// Raw is the first reference and the temporary that AsShared returns is the second.
		EXPECT_EQ(Raw->AsShared().GetSharedReferenceCount(), 2) << "objects given to a pointer directly can share too";
	}

	TEST(SharedPointer, AsSharedWithoutOwnerStops)
	{
		int32 Destroyed = 0;
		// The object lives on the stack and no shared pointer owns it, so AsShared has no count to
		// join.
		FTracked Unowned(&Destroyed);
		EXPECT_DEATH(Unowned.AsShared(), "AsShared");
	}

	TEST(SharedPointer, ToSharedRefOfNullStops)
	{
		TSharedPtr<int32> Null;
		EXPECT_DEATH(Null.ToSharedRef(), "null");
	}

	TEST(SharedPointer, CastsAndMakeShareable)
	{
		struct FBase
		{
			virtual ~FBase() = default;
		};
		struct FDerived : FBase
		{
			int32 Value = 7;
		};
		TSharedRef<FBase> Base = MakeShareable(new FDerived());
		TSharedRef<FDerived> Derived = StaticCastSharedRef<FDerived>(Base);
		EXPECT_EQ(Derived->Value, 7);
		TSharedPtr<const FDerived> Const = Derived;
		TSharedPtr<FDerived> Mutable = ConstCastSharedPtr<FDerived>(Const);
		EXPECT_EQ(Mutable.Get(), &Derived.Get());
		// Base, Derived, Const and Mutable each hold one reference: both casts share the original
		// count instead of starting a new one.
		EXPECT_EQ(Base.GetSharedReferenceCount(), 4);
		static_assert(std::is_same_v<TSharedPtr<int32>, TSharedPtr<int32, ESPMode::ThreadSafe>>, "thread-safe is the default mode");
	}
}
