// A source outlives the module that asked for it: Live Link keeps its sources until they are removed,
// which may be after the editor module was shut down and its file closed. And the companion lets go
// of its current source when it shuts down, not in the static destructors at exit, when the engine's
// socket subsystem has already gone.

#include "CoreMinimal.h"
#include "ILiveLinkSource.h"
#include "LiveLinkSourceFactory.h"
#include "Modules/ModuleManager.h"
#include "UObject/GarbageCollection.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "kelvimo_source.h"
#include "editor_module_fixture.h"

#include <gtest/gtest.h>

namespace
{
	class PluginLifetimes : public kelvimo_tests::FLoadedPluginTest
	{
	protected:
		virtual void TearDown() override
		{
			FKelvimoSource::SetInstance(nullptr);
			FLoadedPluginTest::TearDown();
		}

		// A source made as Live Link re-creates a saved one: through the editor module's factory.
		TSharedPtr<ILiveLinkSource> make_source_through_the_factory()
		{
			UClass* FactoryClass = FindObject<UClass>(nullptr, TEXT("/Script/kelvimo.KelvimoSourceFactory"));
			EXPECT_NE(FactoryClass, nullptr);
			if (FactoryClass == nullptr)
			{
				return nullptr;
			}
			ULiveLinkSourceFactory* Factory = NewObject<ULiveLinkSourceFactory>(GetTransientPackage(), FactoryClass);
			TSharedPtr<ILiveLinkSource> Source = Factory->CreateSource(TEXT("Name=\"kelvimo\""));
			CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
			return Source;
		}
	};

	TEST_F(PluginLifetimes, ASourceOutlivesTheEditorModulesCode)
	{
		TSharedPtr<ILiveLinkSource> Held = make_source_through_the_factory();
		ASSERT_TRUE(Held.IsValid());
		FKelvimoSource::SetInstance(nullptr);
		// Shut down and its file closed, as when the plug-in's editor module is unloaded in a session.
		ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("kelvimo")));
		// The last reference goes; what runs now must not be code of the closed file.
		TWeakPtr<ILiveLinkSource> Watch = Held;
		Held.Reset();
		EXPECT_FALSE(Watch.IsValid());
	}

	TEST_F(PluginLifetimes, TheCompanionLetsGoOfItsCurrentSourceWhenItShutsDown)
	{
		TWeakPtr<ILiveLinkSource> Watch = make_source_through_the_factory();
		ASSERT_TRUE(Watch.IsValid());
		EXPECT_TRUE(FKelvimoSource::get_instance().IsValid());
		ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("kelvimo")));
		// The companion's code stays mapped here (the test links it); its module shuts down.
		ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("kelvimo_runtime")));
		EXPECT_FALSE(FKelvimoSource::get_instance().IsValid());
		EXPECT_FALSE(Watch.IsValid());
	}
}
