// The engine's ways to look at reflection from editor code: FindFProperty, FindPackage, the metadata
// maps of UMetaData and FField, and GLog handing lines on with their time.

#include "CoreMinimal.h"
#include "Misc/OutputDevice.h"
#include "Misc/OutputDeviceRedirector.h"
#include "UObject/MetaData.h"
#include "UObject/Package.h"
#include "UObject/UnrealType.h"
#include "standin/utf8.h"
#include "uobject_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace
{
	// Looks up properties, packages and metadata by name, then checks what output devices receive
	// from the global log. The map helper turns engine names and strings into standard ones, so
	// that entries can be compared with plain literals; a null map becomes an empty one, so tests
	// that care about null look at the pointer itself. The two devices in the second half each
	// override a different form of Serialize and remember the last line they were given.
	std::map<std::string, std::string> AsStdMap(const TMap<FName, FString>* Map)
	{
		std::map<std::string, std::string> Out;
		if (Map != nullptr)
		{
			for (const TPair<FName, FString>& Pair : *Map)
			{
				Out[standin::to_utf8(Pair.Key.ToString())] = standin::to_utf8(Pair.Value);
			}
		}
		return Out;
	}
}

TEST(ReflectionHelpers, FindFPropertyFindsByNameAndType)
{
	UClass* const Class = UFixtureNode::StaticClass();

	FStructProperty* const Settings = FindFProperty<FStructProperty>(Class, TEXT("settings_"));
	ASSERT_NE(Settings, nullptr);
	EXPECT_EQ(Settings->Struct, FFixtureSettings::StaticStruct());
	// Asking for the base type matches any kind of property, so the same object comes back as with
	// the exact type above.
	EXPECT_EQ(FindFProperty<FProperty>(Class, TEXT("SETTINGS_")), Settings) << "names compare without case";
	EXPECT_NE(FindFProperty<FObjectProperty>(Class, TEXT("target")), nullptr);
	EXPECT_NE(FindFProperty<FIntProperty>(FFixtureSettings::StaticStruct(), TEXT("Count")), nullptr);

	// The name exists, as shown above, but as a struct property; a match on the name alone is not
	// enough.
	EXPECT_EQ(FindFProperty<FIntProperty>(Class, TEXT("settings_")), nullptr) << "a property of another type is not it";
	EXPECT_EQ(FindFProperty<FProperty>(Class, TEXT("handled")), nullptr) << "a member without UPROPERTY is not reflected";
	EXPECT_EQ(FindFProperty<FProperty>(Class, NAME_None), nullptr);
	EXPECT_EQ(FindFProperty<FProperty>(nullptr, TEXT("settings_")), nullptr);
}

TEST(ReflectionHelpers, FindPackageFindsOnlyPackagesInMemory)
{
	UPackage* const Package = FindPackage(nullptr, TEXT("/Script/uobject_tests"));
	ASSERT_NE(Package, nullptr);
	EXPECT_EQ(UFixtureNode::StaticClass()->GetOuter(), Package);
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Script/no_such_module")), nullptr);
	// The path does name an object in memory, so the null comes from its type and not from a
	// failed lookup.
	EXPECT_EQ(FindPackage(nullptr, TEXT("/Script/uobject_tests.FixtureNode")), nullptr) << "a class is not a package";
}

TEST(ReflectionHelpers, MetaDataMapsOfClassesAndProperties)
{
	const std::map<std::string, std::string> ClassMeta = AsStdMap(UMetaData::GetMapForObject(UFixtureNode::StaticClass()));
	// The at function throws for a missing key, which fails the test, where the index operator
	// would quietly add an empty entry.
	EXPECT_EQ(ClassMeta.at("Keywords"), "Fixture Node");
	EXPECT_EQ(ClassMeta.at("IncludePath"), "uobject_fixture.h");

	const FProperty* const Count = FindFProperty<FProperty>(FFixtureSettings::StaticStruct(), TEXT("Count"));
	ASSERT_NE(Count, nullptr);
	EXPECT_EQ(AsStdMap(Count->GetMetaDataMap()).at("Category"), "Numbers");

	// Null, not an empty map, when there is nothing: a property without specifiers, an object that
	// is not a field.
	const FProperty* const Label = FindFProperty<FProperty>(FFixtureSettings::StaticStruct(), TEXT("Label"));
	ASSERT_NE(Label, nullptr);
	const TMap<FName, FString>* LabelMeta = Label->GetMetaDataMap();
	// Either result passes: no map at all, or a map that holds other entries but no category.
	if (LabelMeta != nullptr)
	{
		EXPECT_EQ(AsStdMap(LabelMeta).count("Category"), 0u);
	}
	EXPECT_EQ(UMetaData::GetMapForObject(FindPackage(nullptr, TEXT("/Script/uobject_tests"))), nullptr);
	EXPECT_EQ(UMetaData::GetMapForObject(nullptr), nullptr);
}

namespace
{
	// Overrides only the timed form, as engine devices that print timestamps do.
	class FTimedDevice : public FOutputDevice
	{
	public:
		using FOutputDevice::Serialize;
		// Forwards to the timed form with a negative time, so a line that came in without a time
		// can be told from a stamped one.
		void Serialize(const TCHAR* V, ELogVerbosity::Type Verbosity, const FName& Category) override
		{
			Serialize(V, Verbosity, Category, -1.0);
		}
		void Serialize(const TCHAR* V, ELogVerbosity::Type, const FName&, const double Time) override
		{
			Text = V;
			LastTime = Time;
		}
		FString Text;
		// Differs from the -1.0 of the untimed form, so three cases stay apart: -2.0 for no call,
		// -1.0 for an untimed line, and zero or more for a real time.
		double LastTime = -2.0;
	};

	// Overrides only the plain form: the timed one reaches it.
	class FPlainDevice : public FOutputDevice
	{
	public:
		using FOutputDevice::Serialize;
		// An override hides the other overloads of the same name. The using declaration above
		// brings the timed one back, and the direct call at the end of the test needs it.
		void Serialize(const TCHAR* V, ELogVerbosity::Type, const FName&) override
		{
			Text = V;
		}
		FString Text;
	};
}

TEST(ReflectionHelpers, LogHandsEachDeviceTheLineWithItsTime)
{
	FTimedDevice Timed;
	FPlainDevice Plain;
	GLog->AddOutputDevice(&Timed);
	GLog->AddOutputDevice(&Plain);
	UE_LOG(LogTemp, Display, TEXT("stamped"));
	// The log holds plain pointers to these local devices, so both are removed before they leave
	// scope and before the checks log or print anything.
	GLog->RemoveOutputDevice(&Timed);
	GLog->RemoveOutputDevice(&Plain);

	EXPECT_EQ(Timed.Text, FString(TEXT("stamped")));
	EXPECT_GE(Timed.LastTime, 0.0) << "GLog passes the time since start, not the untimed form";
	EXPECT_EQ(Plain.Text, FString(TEXT("stamped")));

	// Calls the inherited timed form without the log in between. The 12.5 is dropped on the way,
	// since the plain form has no parameter for it.
	Plain.Serialize(TEXT("direct"), ELogVerbosity::Log, NAME_None, 12.5);
	EXPECT_EQ(Plain.Text, FString(TEXT("direct"))) << "the timed form forwards to the plain one by default";
}
