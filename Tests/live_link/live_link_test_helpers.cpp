/*
 * Gets a source factory to the tests by the route of reflection: load the plug-in's library,
 * search the registered factory classes for a display name, and create an object of the class
 * found. The fixture does this around each test and afterwards stops the current source instance,
 * which is shared by the whole process. The log helpers split the captured lines into LogTemp
 * warnings and the rest, so each line lands in exactly one of the two lists.
 */
#include "live_link_test_helpers.h"

#include "HAL/PlatformProcess.h"
#include "kelvimo_source.h"
#include "UObject/Class.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectHash.h"

namespace kelvimo_tests
{
	namespace
	{
		bool IsLogTempWarning(const standin::FLogLine& Line)
		{
			// Verbosity can carry flag bits beside the level, so it is masked before the
			// comparison.
			return standin::to_utf8(Line.Category) == "LogTemp" && (Line.Verbosity & ELogVerbosity::VerbosityMask) == ELogVerbosity::Warning;
		}
	}

	void FLogLines::Clear()
	{
		Capture.Clear();
	}

	std::vector<std::string> FLogLines::WarningsInLogTemp() const
	{
		std::vector<std::string> Result;
		for (const standin::FLogLine& Line : Capture.GetLines())
		{
			if (IsLogTempWarning(Line))
			{
				Result.push_back(standin::to_utf8(Line.Text));
			}
		}
		return Result;
	}

	std::vector<std::string> FLogLines::OtherLines() const
	{
		std::vector<std::string> Result;
		for (const standin::FLogLine& Line : Capture.GetLines())
		{
			if (!IsLogTempWarning(Line))
			{
				Result.push_back(standin::to_utf8(Line.Category) + ": " + standin::to_utf8(Line.Text));
			}
		}
		return Result;
	}

	void LoadPluginModuleFile()
	{
		// Kept loaded for the whole run: the classes it registered stay in the registry.
		static void* const Handle = FPlatformProcess::GetDllHandle(TEXT(KELVIMO_PLUGIN_DIR "/Binaries/Linux/libUnrealEditor-kelvimo.so"));
		ASSERT_NE(Handle, nullptr) << "the plug-in's module file did not load";
	}

	TArray<UClass*> ListedSourceFactoryClasses()
	{
		TArray<UClass*> Derived;
		// The last argument asks for indirect subclasses too.
		GetDerivedClasses(ULiveLinkSourceFactory::StaticClass(), Derived, true);
		TArray<UClass*> Listed;
		for (UClass* Class : Derived)
		{
			if (!Class->HasAnyClassFlags(CLASS_Abstract))
			{
				Listed.Add(Class);
			}
		}
		return Listed;
	}

	UClass* FindListedSourceFactoryClass(const FString& DisplayName)
	{
		for (UClass* Class : ListedSourceFactoryClasses())
		{
			// The name is read from the class default object, so no factory has to be created to
			// search; the first match wins.
			const ULiveLinkSourceFactory* Default = Class->GetDefaultObject<ULiveLinkSourceFactory>();
			if (Default && Default->GetSourceDisplayName().ToString() == DisplayName)
			{
				return Class;
			}
		}
		return nullptr;
	}

	void FKelvimoFactoryTest::SetUpTestSuite()
	{
		LoadPluginModuleFile();
	}

	void FKelvimoFactoryTest::SetUp()
	{
		FactoryClass = FindListedSourceFactoryClass(TEXT("Kelvimo Source"));
		ASSERT_NE(FactoryClass, nullptr) << "Live Link does not list \"Kelvimo Source\"";
		Factory = NewObject<ULiveLinkSourceFactory>(GetTransientPackage(), FactoryClass);
		ASSERT_NE(Factory, nullptr);
		// Live Link keeps its factory objects referenced; so does the test, until it lets go.
		Factory->AddToRoot();
		// Last step, so the test sees no lines logged during loading or setup.
		Log.Clear();
	}

	void FKelvimoFactoryTest::TearDown()
	{
		// Still null when SetUp failed early, as TearDown runs even then.
		if (Factory)
		{
			Factory->RemoveFromRoot();
			Factory = nullptr;
		}
		if (const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Instance = FKelvimoSource::get_instance())
		{
			// Must come before the instance is cleared, while there is still a reference to shut
			// down through.
			EXPECT_TRUE(ShutDown(*Instance));
		}
		FKelvimoSource::SetInstance(nullptr);
	}
}
