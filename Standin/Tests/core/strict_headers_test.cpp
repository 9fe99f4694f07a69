// Core's headers and macros expand cleanly under the plug-in's flags (-Wshadow -Wundef -fno-rtti),
// in the plug-in's own idiom.

#include "CoreMinimal.h"
#include "Misc/Parse.h"
#include "Misc/Paths.h"
#include "Misc/ScopeExit.h"
#include "Misc/ScopeLock.h"
#include "standin/call_trace.h"
#include "standin/log_testing.h"
#include "standin/unsupported.h"

#include <gtest/gtest.h>

// LOCTEXT reads this macro where it is used, so it must be defined before the first LOCTEXT and is
// undefined at the end of the file.
#define LOCTEXT_NAMESPACE "StrictHeaders"

DECLARE_LOG_CATEGORY_EXTERN(LogStrictHeaders, Log, All);
DEFINE_LOG_CATEGORY(LogStrictHeaders);
DECLARE_DELEGATE_OneParam(FOnStrictValue, int32);
DECLARE_MULTICAST_DELEGATE_TwoParams(FOnStrictPair, const FString&, int32);

namespace
{
	// Target for the delegates below. Deriving from TSharedFromThis is what lets CreateSP accept a
	// plain object pointer as well as a shared reference.
	class FStrictWidget : public TSharedFromThis<FStrictWidget>
	{
	public:
		void Handle(int32 Value)
		{
			Sum += Value;
		}
		void HandleConst(int32 Value) const
		{
			// Overwrites instead of adding, and Seen is mutable so that a const handler can leave
			// a trace.
			Seen = Value;
		}
		void Pair(const FString& Text, int32 Value, float Extra)
		{
			// Extra is not part of the delegate's signature; it arrives as a payload stored at
			// binding time.
			Sum += Text.Len() + Value + (int32)Extra;
		}
		int32 Sum = 0;
		mutable int32 Seen = 0;
	};

	TEST(StrictHeaders, MacrosAndTemplatesExpandInPluginStyleCode)
	{
		FString Text = TEXT("abc");
		Text += TEXT("def");
		UE_LOG(LogStrictHeaders, Verbose, TEXT("%s %d %f"), *Text, 3, 2.0);
		// Text holds "abcdef" here, so the condition is false and the line only has to compile.
		UE_CLOG(Text.IsEmpty(), LogStrictHeaders, Warning, TEXT("never"));
		check(Text.Len() == 6);
		checkf(Text.Len() == 6, TEXT("length %d"), Text.Len());
		EXPECT_TRUE(ensure(Text.Len() == 6));
		EXPECT_TRUE(ensureMsgf(Text.Len() == 6, TEXT("length %d"), Text.Len()));

		const FText Loc = LOCTEXT("Key", "Hello {Name}");
		FFormatNamedArguments Args;
		Args.Add(TEXT("Name"), FText::FromName(FName(TEXT("bone_2"))));
		EXPECT_TRUE(FText::Format(Loc, Args).ToString().Equals(TEXT("Hello bone_2")));
		EXPECT_TRUE(INVTEXT("inv").IsCultureInvariant());

		TSharedRef<FStrictWidget> Widget = MakeShared<FStrictWidget>();
		FOnStrictValue Sp = FOnStrictValue::CreateSP(Widget, &FStrictWidget::Handle);
		// Binds a const method through a plain pointer, the second overload of CreateSP that has
		// to expand.
		FOnStrictValue SpConst = FOnStrictValue::CreateSP(&Widget.Get(), &FStrictWidget::HandleConst);
		FOnStrictValue Raw;
		Raw.BindRaw(&Widget.Get(), &FStrictWidget::Handle);
		FOnStrictValue Static = FOnStrictValue::CreateStatic([](int32) {
		});
		Sp.ExecuteIfBound(1);
		SpConst.ExecuteIfBound(5);
		Raw.ExecuteIfBound(2);
		Static.ExecuteIfBound(3);
		FOnStrictPair Pair;
		// The payload 1.0f is passed after the two broadcast arguments, so Pair receives "xy", 4
		// and 1.0f.
		const FDelegateHandle Handle = Pair.AddSP(Widget, &FStrictWidget::Pair, 1.0f);
		Pair.Broadcast(TEXT("xy"), 4);
		Pair.Remove(Handle);
		// Sp adds 1, Raw adds 2, and the broadcast adds 2 for the length of "xy", 4 for the value
		// and 1 for the payload, 10 in all. SpConst and Static leave Sum alone.
		EXPECT_EQ(Widget->Sum, 1 + 2 + 2 + 4 + 1);
		EXPECT_EQ(Widget->Seen, 5);

		TMap<FName, TArray<FString>> Map;
		Map.FindOrAdd(FName(TEXT("key"))).Add(Text);
		for (const TPair<FName, TArray<FString>>& Entry : Map)
		{
			EXPECT_EQ(Entry.Value.Num(), 1);
		}
		TOptional<int32> Optional;
		// An unset optional gives back the fallback passed to Get.
		EXPECT_EQ(Optional.Get(4), 4);
		FString Value;
		EXPECT_TRUE(FParse::Value(TEXT("Name=x"), TEXT("Name="), Value, true, nullptr));
		FCriticalSection Section;
		{
			FScopeLock Lock(&Section);
			// Declared after the lock, so it runs before the lock is released: locals are
			// destroyed in reverse order.
			ON_SCOPE_EXIT
			{
				Value.Reset();
			};
		}
		EXPECT_TRUE(Value.IsEmpty());
		EXPECT_TRUE(FPaths::Combine(TEXT("a"), Text).Equals(TEXT("a/abcdef")));
		TFunction<int32(int32)> Function = [](int32 In) {
			return In + 1;
		};
		EXPECT_EQ(Function(1), 2);
		EXPECT_EQ(FVector2D(1.0, 2.0) + FVector2D(1.0, 1.0), FVector2D(2.0, 3.0));
		EXPECT_EQ(FLinearColor::White.ToFColor(true), FColor::White);
	}
}

#undef LOCTEXT_NAMESPACE
