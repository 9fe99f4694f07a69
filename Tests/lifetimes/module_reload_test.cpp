// A module unloaded and loaded again, as the engine has it: unloaded at shut-down or without its
// code, its file stays mapped and its classes stay registered; unloaded with its code, its classes
// go with the file and the new mapping registers them again. Either way Live Link still offers
// "Kelvimo Source" once the module is back.

#include "CoreMinimal.h"
#include "ILiveLinkSource.h"
#include "LiveLinkSourceFactory.h"
#include "Modules/ModuleManager.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/UObjectHash.h"
#include "kelvimo_source.h"
#include "editor_module_fixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <string>

namespace
{
	const TCHAR* const FactoryPath = TEXT("/Script/kelvimo.KelvimoSourceFactory");

	bool IsFileMapped(const FName Module)
	{
		const std::string File = standin::to_utf8(FModuleManager::Get().GetModuleFilename(Module));
		void* Handle = dlopen(File.c_str(), RTLD_LAZY | RTLD_NOLOAD);
		if (Handle == nullptr)
		{
			return false;
		}
		dlclose(Handle);
		return true;
	}

	// The factory classes whose source type is "Kelvimo Source", as Live Link's add-source menu
	// finds them: every concrete subclass of the factory class.
	TArray<UClass*> KelvimoSourceTypes()
	{
		TArray<UClass*> Derived;
		GetDerivedClasses(ULiveLinkSourceFactory::StaticClass(), Derived);
		TArray<UClass*> Found;
		for (UClass* Class : Derived)
		{
			if (Class->HasAnyClassFlags(CLASS_Abstract))
			{
				continue;
			}
			ULiveLinkSourceFactory* Factory = NewObject<ULiveLinkSourceFactory>(GetTransientPackage(), Class);
			if (Factory->GetSourceDisplayName().ToString() == TEXT("Kelvimo Source"))
			{
				Found.Add(Class);
			}
			Factory->MarkAsGarbage();
		}
		CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
		return Found;
	}

	class ModuleReload : public kelvimo_tests::FLoadedPluginTest
	{
	protected:
		virtual void TearDown() override
		{
			FKelvimoSource::SetInstance(nullptr);
			FLoadedPluginTest::TearDown();
		}

		// Loaded again, Live Link offers the source type once, and its factory makes a source.
		void ExpectKelvimoSourceOffered()
		{
			const TArray<UClass*> Types = KelvimoSourceTypes();
			ASSERT_EQ(Types.Num(), 1) << "\"Kelvimo Source\" among Live Link's source types, once";
			EXPECT_EQ(Types[0], FindObject<UClass>(nullptr, FactoryPath));
			ULiveLinkSourceFactory* Factory = NewObject<ULiveLinkSourceFactory>(GetTransientPackage(), Types[0]);
			TSharedPtr<ILiveLinkSource> Source = Factory->CreateSource(TEXT("Name=\"kelvimo\""));
			EXPECT_TRUE(Source.IsValid());
			Source.Reset();
			FKelvimoSource::SetInstance(nullptr);
			Factory->MarkAsGarbage();
			CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
		}
	};

	TEST_F(ModuleReload, TheEditorModuleComesBackWithItsSourceTypeHoweverItWasUnloaded)
	{
		const struct
		{
			const char* Name;
			bool bIsShutdown;
			bool bAllowUnloadCode;
			bool bStaysMapped;
		} Cases[] = {
			{"with its code", false, true, false},
			{"keeping its code", false, false, true},
			{"at shut-down", true, true, true},
		};
		for (const auto& Case : Cases)
		{
			SCOPED_TRACE(Case.Name);
			ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("kelvimo"), Case.bIsShutdown, Case.bAllowUnloadCode));
			EXPECT_EQ(IsFileMapped(TEXT("kelvimo")), Case.bStaysMapped);
			// No class may point into unmapped code; mapped code keeps its classes, as the engine does.
			EXPECT_EQ(FindObject<UClass>(nullptr, FactoryPath) != nullptr, Case.bStaysMapped);

			ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("kelvimo")), nullptr);
			ExpectKelvimoSourceOffered();
		}
	}

	TEST_F(ModuleReload, ShutDownLeavesBothFilesMappedAndBothModulesLoadAgain)
	{
		FModuleManager::Get().UnloadModulesAtShutdown();
		EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("kelvimo")));
		EXPECT_FALSE(FModuleManager::Get().IsModuleLoaded(TEXT("kelvimo_runtime")));
		EXPECT_TRUE(IsFileMapped(TEXT("kelvimo")));
		EXPECT_TRUE(IsFileMapped(TEXT("kelvimo_runtime")));
		EXPECT_NE(FindObject<UClass>(nullptr, FactoryPath), nullptr);

		ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("kelvimo_runtime")), nullptr);
		ASSERT_NE(FModuleManager::Get().LoadModule(TEXT("kelvimo")), nullptr);
		ExpectKelvimoSourceOffered();
		// Unloaded with its code now, the file really goes.
		ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("kelvimo")));
		EXPECT_FALSE(IsFileMapped(TEXT("kelvimo")));
	}
}
