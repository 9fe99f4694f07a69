// TAttribute: fixed values, unset attributes and getters that are read again on every Get.

#include "Misc/Attribute.h"
#include "Misc/Optional.h"

#include "Templates/SharedPointer.h"

#include <gtest/gtest.h>

namespace
{
	// Deriving from TSharedFromThis is what lets the SP bindings below start from a plain pointer
	// and still hold the object weakly.
	class FCounterSource : public TSharedFromThis<FCounterSource>
	{
	public:
		int32 GetCount() const
		{
			++Reads;
			return Count;
		}

		// Factor is supplied by the binding's payload, not by whoever calls Get. This getter
		// leaves Reads alone.
		int32 GetScaled(int32 Factor) const
		{
			return Count * Factor;
		}

		int32 Count = 0;
		// Mutable so that the const getter can count its own calls; a test uses it to show that a
		// replaced getter is not run.
		mutable int32 Reads = 0;
	};
}

TEST(Attribute, UnsetFixedAndSetStates)
{
	TAttribute<int32> Unset;
	EXPECT_FALSE(Unset.IsSet());
	EXPECT_FALSE(Unset.IsBound());
	// The argument of Get is a fallback for the unset state only. The fixed attribute below is
	// given the same 5 and still answers 42.
	EXPECT_EQ(Unset.Get(5), 5);

	TAttribute<int32> Fixed(42);
	EXPECT_TRUE(Fixed.IsSet());
	EXPECT_FALSE(Fixed.IsBound());
	EXPECT_EQ(Fixed.Get(), 42);
	EXPECT_EQ(Fixed.Get(5), 42);

	// A value of another type converts, as `.MaxSliderValue(65535)` relies on.
	TAttribute<TOptional<uint16>> Converted(65535);
	// 65535 is the largest uint16, so the int literal passes through the optional without loss.
	ASSERT_TRUE(Converted.Get().IsSet());
	EXPECT_EQ(Converted.Get().GetValue(), 65535);

	Unset.Set(9);
	EXPECT_TRUE(Unset.IsSet());
	EXPECT_EQ(Unset.Get(), 9);
}

// Runs every way of binding a getter through the same steps; a getter counts as set and as bound.
TEST(Attribute, GettersReadTheLiveValueOnEveryGet)
{
	TSharedRef<FCounterSource> Source = MakeShared<FCounterSource>();

	struct FCase
	{
		const char* Name;
		TAttribute<int32> Attribute;
	};
	std::vector<FCase> Cases;
	Cases.push_back({"SP constructor", TAttribute<int32>(&Source.Get(), &FCounterSource::GetCount)});
	Cases.push_back({"CreateSP", TAttribute<int32>::CreateSP(&Source.Get(), &FCounterSource::GetCount)});
	Cases.push_back({"CreateRaw", TAttribute<int32>::CreateRaw(&Source.Get(), &FCounterSource::GetCount)});
	Cases.push_back({"MakeAttributeSP", MakeAttributeSP(&Source.Get(), &FCounterSource::GetCount)});
	Cases.push_back({"MakeAttributeRaw", MakeAttributeRaw(&Source.Get(), &FCounterSource::GetCount)});
	// The lambda captures the local Source by reference. Source is declared before Cases and so is
	// destroyed after it.
	Cases.push_back({"MakeAttributeLambda", MakeAttributeLambda([&Source]() {
						 return Source->GetCount();
					 })});

	for (FCase& Case : Cases)
	{
		SCOPED_TRACE(Case.Name);
		EXPECT_TRUE(Case.Attribute.IsSet());
		EXPECT_TRUE(Case.Attribute.IsBound());
		Source->Count = 3;
		EXPECT_EQ(Case.Attribute.Get(), 3);
		// Changing the count between two reads exposes an attribute that kept the earlier 3.
		Source->Count = 11;
		EXPECT_EQ(Case.Attribute.Get(), 11);
	}
}

TEST(Attribute, PayloadIsPassedAfterTheCallArguments)
{
	TSharedRef<FCounterSource> Source = MakeShared<FCounterSource>();
	Source->Count = 4;
	// Get passes no arguments of its own, so the payload 10 becomes Factor and the result is 4 *
	// 10 = 40.
	TAttribute<int32> Scaled = TAttribute<int32>::CreateSP(&Source.Get(), &FCounterSource::GetScaled, 10);
	EXPECT_EQ(Scaled.Get(), 40);
}

TEST(Attribute, SharedGetterStopsReadingOnceItsObjectIsGone)
{
	// Declared outside the block so that it outlives the object it is bound to.
	TAttribute<int32> Attribute;
	{
		TSharedRef<FCounterSource> Source = MakeShared<FCounterSource>();
		Source->Count = 8;
		Attribute = TAttribute<int32>::CreateSP(&Source.Get(), &FCounterSource::GetCount);
		// This read matters beyond its own check: it leaves 8 as the last value, which the
		// attribute still gives after the object has gone.
		EXPECT_EQ(Attribute.Get(), 8);
	}
	// Held weakly: no call into the destroyed object; the last value read stays.
	EXPECT_FALSE(Attribute.IsBound());
	EXPECT_EQ(Attribute.Get(), 8);
}

TEST(Attribute, SetReplacesABinding)
{
	TSharedRef<FCounterSource> Source = MakeShared<FCounterSource>();
	TAttribute<int32> Attribute = TAttribute<int32>::CreateSP(&Source.Get(), &FCounterSource::GetCount);
	Attribute.Set(5);
	Source->Count = 99;
	EXPECT_FALSE(Attribute.IsBound());
	EXPECT_EQ(Attribute.Get(), 5);
	// Zero reads show that the getter ran neither when it was bound nor when Set replaced it.
	EXPECT_EQ(Source->Reads, 0);
}
