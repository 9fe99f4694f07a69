// TArray: references handed back by the adding calls stay good when adding makes the array grow.

#include "Containers/Array.h"
#include "Containers/UnrealString.h"

#include <gtest/gtest.h>

namespace
{
	TEST(Array, AddAndEmplaceGetRefReturnTheNewElementEvenWhenTheArrayGrows)
	{
		// Sixty-four adds grow the storage several times, each time moving the elements.
		const struct
		{
			const char* Label;
			FString& (*AddOne)(TArray<FString>&, int32);
		} Cases[] = {
			{"Add_GetRef(const&)", [](TArray<FString>& Array, int32 Value) -> FString& {
				 const FString Item = FString::Printf(TEXT("%d"), Value);
				 return Array.Add_GetRef(Item);
			 }},
			{"Add_GetRef(&&)", [](TArray<FString>& Array, int32 Value) -> FString& {
				 return Array.Add_GetRef(FString::Printf(TEXT("%d"), Value));
			 }},
			{"Emplace_GetRef", [](TArray<FString>& Array, int32 Value) -> FString& {
				 return Array.Emplace_GetRef(FString::Printf(TEXT("%d"), Value));
			 }},
		};
		for (const auto& Case : Cases)
		{
			TArray<FString> Array;
			for (int32 Value = 0; Value < 64; ++Value)
			{
				FString& Added = Case.AddOne(Array, Value);
				ASSERT_EQ(&Added, &Array.Last()) << Case.Label << " after " << Value << " elements";
				Added += TEXT("!");
				EXPECT_EQ(Array.Last(), FString::Printf(TEXT("%d"), Value) + TEXT("!")) << Case.Label;
			}
		}
	}
}
