// Delegates: weak SP binding, payload order, unbound calls, multicast removal, one type per signature.

#include "Delegates/Delegate.h"

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

// The declared delegate types are first compared at compile time and then bound to raw pointers,
// shared pointers and lambdas. Executing or broadcasting passes the call arguments first and any
// payload stored at binding after them. FListener records what reaches it, which shows whether
// unbound, removed or expired bindings are left out.
DECLARE_DELEGATE(FFirstSimple);
DECLARE_DELEGATE(FSecondSimple);
DECLARE_DELEGATE_RetVal(bool, FFirstCheck);
DECLARE_DELEGATE_RetVal(bool, FSecondCheck);
DECLARE_DELEGATE_TwoParams(FOnTwo, int32, const FString&);
DECLARE_DELEGATE_RetVal_OneParam(int32, FOnDouble, int32);
DECLARE_MULTICAST_DELEGATE_OneParam(FOnNumber, int32);

// Each macro names a type fixed by the signature alone, so delegates declared under different
// names can be assigned to one another.
static_assert(std::is_same_v<FFirstSimple, FSecondSimple>, "same signature, same type");
static_assert(std::is_same_v<FFirstSimple, FSimpleDelegate>);
static_assert(std::is_same_v<FSimpleMulticastDelegate::FDelegate, FSimpleDelegate>);
static_assert(std::is_same_v<FFirstCheck, FSecondCheck>);
static_assert(std::is_same_v<FOnNumber::FDelegate, TDelegate<void(int32)>>);

namespace
{
	// Deriving from TSharedFromThis lets CreateSP accept a plain pointer to an object that is
	// already owned by a shared pointer.
	struct FListener : public TSharedFromThis<FListener>
	{
		void OnTwo(int32 Value, const FString& Text, int32 PayloadA, FString PayloadB)
		{
			Calls.Add(FString::Printf(TEXT("%d %s %d %s"), Value, *Text, PayloadA, *PayloadB));
		}
		void OnNumber(int32 Value)
		{
			Calls.Add(FString::FromInt(Value));
		}
		int32 Doubled(int32 Value) const
		{
			return Value * 2;
		}
		TArray<FString> Calls;
	};

	TEST(Delegate, PayloadFollowsTheCallArguments)
	{
		FListener Listener;
		// A raw binding does not track the object's lifetime. The listener is declared first, so
		// it outlives the delegate.
		FOnTwo Delegate = FOnTwo::CreateRaw(&Listener, &FListener::OnTwo, 7, FString(TEXT("payload")));
		Delegate.Execute(1, TEXT("call"));
		ASSERT_EQ(Listener.Calls.Num(), 1);
		EXPECT_TRUE(Listener.Calls[0].Equals(TEXT("1 call 7 payload")));

		int32 Seen = 0;
		FOnTwo Lambda = FOnTwo::CreateLambda([&Seen](int32 Value, const FString&, int32 Extra) {
			Seen = Value * 10 + Extra;
		},
			3);
		Lambda.Execute(4, TEXT(""));
		// The call passes 4 and the payload is 3, so 4 * 10 + 3 = 43. Swapped arguments would give
		// 34.
		EXPECT_EQ(Seen, 43);
	}

	TEST(Delegate, SharedPointerBindingIsWeak)
	{
		TSharedPtr<FListener> Listener = MakeShared<FListener>();
		FOnTwo Delegate = FOnTwo::CreateSP(Listener.ToSharedRef(), &FListener::OnTwo, 0, FString());
		// Binds a const method through the plain pointer, which must take the same weak form as
		// the shared reference above.
		FOnDouble Const = FOnDouble::CreateSP(Listener.Get(), &FListener::Doubled);
		EXPECT_EQ(Listener.GetSharedReferenceCount(), 1) << "the delegate must not keep its object alive";
		EXPECT_TRUE(Delegate.IsBound());
		EXPECT_EQ(Const.Execute(21), 42);
		EXPECT_TRUE(Delegate.IsBoundToObject(Listener.Get()));

		// This was the only strong reference, so the listener is destroyed here and both delegates
		// become unbound.
		Listener.Reset();
		EXPECT_FALSE(Delegate.IsBound());
		EXPECT_FALSE(Const.IsBound());
		EXPECT_FALSE(Delegate.ExecuteIfBound(1, TEXT("late")));
	}

	TEST(Delegate, UnboundDelegates)
	{
		FSimpleDelegate Empty;
		EXPECT_FALSE(Empty.IsBound());
		EXPECT_FALSE(Empty.ExecuteIfBound());
		EXPECT_DEATH(Empty.Execute(), "unbound delegate");

		int32 Count = 0;
		FSimpleDelegate Bound = FSimpleDelegate::CreateLambda([&Count] {
			++Count;
		});
		// The copy has its own binding, so unbinding the original leaves it able to run.
		FSimpleDelegate Copy = Bound;
		Bound.Unbind();
		EXPECT_FALSE(Bound.IsBound());
		EXPECT_TRUE(Copy.ExecuteIfBound());
		EXPECT_EQ(Count, 1);
	}

	TEST(MulticastDelegate, RemovesByHandleAndByObject)
	{
		FListener First;
		FListener Second;
		FOnNumber Event;
		const FDelegateHandle FirstHandle = Event.AddRaw(&First, &FListener::OnNumber);
		Event.AddRaw(&Second, &FListener::OnNumber);
		Event.AddRaw(&Second, &FListener::OnNumber);
		Event.Broadcast(1);
		EXPECT_EQ(First.Calls.Num(), 1);
		EXPECT_EQ(Second.Calls.Num(), 2);

		// A handle removes one binding and only once, so the second attempt returns false.
		// RemoveAll goes by object and returns how many bindings it dropped, here both of
		// Second's.
		EXPECT_TRUE(Event.Remove(FirstHandle));
		EXPECT_FALSE(Event.Remove(FirstHandle));
		EXPECT_EQ(Event.RemoveAll(&Second), 2);
		EXPECT_FALSE(Event.IsBound());
		Event.Broadcast(2);
		EXPECT_EQ(First.Calls.Num(), 1);
		EXPECT_EQ(Second.Calls.Num(), 2);
	}

	// The first lambda removes the second while the broadcast is running, so Order holds only 1.
	// This also needs bindings to run in the order they were added, or the second would already
	// have run.
	TEST(MulticastDelegate, SkipsBindingsRemovedDuringBroadcastAndExpiredObjects)
	{
		FOnNumber Event;
		TArray<int32> Order;
		// Declared before the lambda that captures it by reference, because the handle gets its
		// value only when the second binding is added.
		FDelegateHandle Later;
		Event.AddLambda([&](int32) {
			Order.Add(1);
			Event.Remove(Later);
		});
		Later = Event.AddLambda([&](int32) {
			Order.Add(2);
		});
		TSharedPtr<FListener> Gone = MakeShared<FListener>();
		Event.AddSP(Gone.ToSharedRef(), &FListener::OnNumber);
		// The event holds only a weak reference, so the listener is gone before the broadcast,
		// which must pass over its binding.
		Gone.Reset();
		Event.Broadcast(0);
		EXPECT_EQ(Order, TArray<int32>({1}));
	}
}
