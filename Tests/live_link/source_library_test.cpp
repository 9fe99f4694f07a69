// The runtime module's blueprint function that opens a source without the editor: its reflection
// record, and a call through ProcessEvent as a blueprint makes it, with the Live Link client found
// as a modular feature.

#include "CoreMinimal.h"
#include "LiveLinkClient.h"
#include "UObject/UnrealType.h"
#include "kelvimo_source.h"
#include "kelvimo_source_library.h"
#include "live_link_test_helpers.h"
#include "standin/live_link_client_inspection.h"
#include "udp_probe.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
	// Calls the blueprint function by way of its reflection record and checks the record, the
	// opened source and the warnings logged on failure. CallThroughReflection writes the port into
	// raw parameter memory, runs ProcessEvent and reads the result back from the same memory. The
	// fixture's client is the one that receives the source, so the last test, which has no
	// fixture, sees the function without Live Link.
	UFunction* CreateFunction()
	{
		return UKelvimoSourceLibrary::StaticClass()->FindFunctionByName(FName(TEXT("create_kelvimo_source")));
	}

	// As a blueprint calls it: the parameters' memory as the function's properties lay it out.
	bool CallThroughReflection(const int32 Port)
	{
		UFunction* Function = CreateFunction();
		// Four zeroed 64-bit words give 32 aligned bytes, more than the 8 the function needs, and
		// the result starts out false.
		std::vector<uint64> Parms(4, 0);
		*FindFProperty<FIntProperty>(Function, FName(TEXT("Port")))->ContainerPtrToValuePtr<int32>(Parms.data()) = Port;
		// The function is static, so the class default object will do as the target.
		UKelvimoSourceLibrary::StaticClass()->GetDefaultObject()->ProcessEvent(Function, Parms.data());
		return CastField<FBoolProperty>(Function->GetReturnProperty())->GetPropertyValue_InContainer(Parms.data());
	}

	class KelvimoSourceLibrary : public ::testing::Test
	{
	protected:
		// The instance is static and would carry over into the next test, so it is cleared once
		// the client's sources are shut down.
		virtual void TearDown() override
		{
			FString Problem;
			EXPECT_TRUE(standin::shut_down_all_sources(Client, 5.0, Problem)) << standin::to_utf8(Problem);
			FKelvimoSource::SetInstance(nullptr);
		}

		FLiveLinkClient Client;
		kelvimo_tests::FLogLines Log;
	};
}

TEST_F(KelvimoSourceLibrary, TheFunctionIsAStaticBlueprintCallableOfPortAndResult)
{
	UFunction* Function = CreateFunction();
	ASSERT_NE(Function, nullptr);
	// The sum is 0x1 for Final, 0x400 for Native, 0x2000 for Static, 0x20000 for Public and
	// 0x04000000 for BlueprintCallable.
	EXPECT_EQ(uint32(Function->FunctionFlags), 0x04022401u) << "Final, Native, Static, Public, BlueprintCallable";
	EXPECT_EQ(Function->GetMetaData(TEXT("Category")), FString(TEXT("Kelvimo")));
	EXPECT_EQ(Function->NumParms, 2);
	// The int32 port fills bytes 0 to 3 and the bool takes byte 4; alignment to 4 rounds these 5
	// bytes up to 8.
	EXPECT_EQ(Function->ParmsSize, 8);
	const FIntProperty* Port = FindFProperty<FIntProperty>(Function, FName(TEXT("Port")));
	ASSERT_NE(Port, nullptr);
	EXPECT_EQ(uint64(Port->PropertyFlags), 0x0010000000000080ull) << "a parameter";
	const FProperty* Result = Function->GetReturnProperty();
	ASSERT_NE(Result, nullptr);
	EXPECT_TRUE(Result->IsA(FBoolProperty::StaticClass()));
	// In the low part, 0x80 marks a parameter, 0x100 an out parameter and 0x400 the return value.
	EXPECT_EQ(uint64(Result->PropertyFlags), 0x0010000000000580ull) << "the return value";
	EXPECT_EQ(Function->ReturnValueOffset, 4);
}

TEST_F(KelvimoSourceLibrary, OpensASourceAndHandsItToLiveLinkOrSaysWhyNot)
{
	// FreePort closes its own socket before it returns, which leaves the number free for the
	// source.
	const uint16 Port = kelvimo_tests::FreePort();
	ASSERT_TRUE(CallThroughReflection(Port));
	const TArray<FGuid> Sources = Client.GetSources();
	ASSERT_EQ(Sources.Num(), 1);
	EXPECT_EQ(standin::to_utf8(Client.GetSourceStatus(Sources[0]).ToString()), "Waiting for data on port " + std::to_string(Port));
	// The Kelvimo Body Pose node follows it.
	ASSERT_TRUE(FKelvimoSource::get_instance().IsValid());
	EXPECT_EQ(FKelvimoSource::get_instance()->get_port(), Port);

	struct FRow
	{
		const char* What;
		int32 Port;
		std::string Warning;
	};
	// The first row relies on the source opened above still holding Port. The others do not fit in
	// 16 bits: cut down to uint16, 70000 would become 4464 and -1 would become 65535, both of
	// which look like real ports.
	const std::vector<FRow> Rows = {
		{"the port taken", Port, "No Kelvimo source opened on port " + std::to_string(Port) + ": Port " + std::to_string(Port) + " is in use by another program"},
		{"not a port", 70000, "No Kelvimo source opened: 70000 is not a port (0 to 65535)"},
		{"negative", -1, "No Kelvimo source opened: -1 is not a port (0 to 65535)"},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.What);
		Log.Clear();
		EXPECT_FALSE(CallThroughReflection(Row.Port));
		// Comparing the whole list also fails on a second warning.
		EXPECT_EQ(Log.WarningsInLogTemp(), std::vector<std::string>{Row.Warning});
		Client.Tick();
		EXPECT_EQ(Client.GetSources().Num(), 1) << "no source is left behind";
		// A failed call must leave the earlier source as the instance.
		EXPECT_EQ(FKelvimoSource::get_instance()->get_port(), Port);
	}
}

TEST(KelvimoSourceLibraryWithoutLiveLink, SaysLiveLinkIsNotLoaded)
{
	kelvimo_tests::FLogLines Log;
	// 7690 is a valid port, so the range check cannot be what makes the call fail.
	EXPECT_FALSE(UKelvimoSourceLibrary::create_kelvimo_source(7690));
	EXPECT_EQ(Log.WarningsInLogTemp(), std::vector<std::string>{"No Kelvimo source opened on port 7690: Live Link is not loaded (enable the Live Link plug-in)"});
}
