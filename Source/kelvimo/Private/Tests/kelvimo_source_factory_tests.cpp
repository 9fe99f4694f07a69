// Copyright kelvimo. All Rights Reserved.

#include "Misc/AutomationTest.h"

#if WITH_DEV_AUTOMATION_TESTS

#include "ILiveLinkSource.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "kelvimo_source.h"
#include "kelvimo_source_factory.h"

// Checks how the factory makes a source from a saved string and that it offers a creation panel.
// The current source is global state shared with the running editor, so each test saves it first
// and puts it back afterwards.
BEGIN_DEFINE_SPEC(FkelvimoSourceFactoryTest, "kelvimo.SourceFactory", EAutomationTestFlags::EditorContext | EAutomationTestFlags::EngineFilter)
	UKelvimoSourceFactory* Factory = nullptr;
	TSharedPtr<ILiveLinkSource> Source;
	TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> PreviousCurrent;
END_DEFINE_SPEC(FkelvimoSourceFactoryTest)

void FkelvimoSourceFactoryTest::Define()
{
	BeforeEach([this]() {
		// Has to be read before a test calls CreateSource, which replaces the current source.
		PreviousCurrent = FKelvimoSource::get_instance();
		Factory = NewObject<UKelvimoSourceFactory>(GetTransientPackage());
		TestNotNull(TEXT("the factory"), Factory);
	});

	AfterEach([this]() {
		// The editor's own current source comes back; a source that never met a client has no thread
		// or socket yet, so dropping it is all it needs.
		FKelvimoSource::SetInstance(PreviousCurrent);
		PreviousCurrent.Reset();
		// The spec object outlives the single test, so its references are released here and do not
		// keep the test's source alive into the next one.
		Source.Reset();
		Factory = nullptr;
	});

	Describe("CreateSource", [this]() {
		It("re-creates a saved source as the current one, on the default port", [this]() {
			Source = Factory->CreateSource(TEXT("Name=\"kelvimo\""));
			if (TestValid(TEXT("the source"), Source))
			{
				const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Current = FKelvimoSource::get_instance();
				// Compares the addresses, so an equal but separate source would not pass.
				TestTrue(TEXT("the new source is the current one"), Current.Get() == Source.Get());
				// The cast down to FKelvimoSource is needed to reach get_port, which is called
				// here on the concrete type.
				TestEqual(TEXT("the source's port"), int32(StaticCastSharedPtr<FKelvimoSource>(Source)->get_port()), int32(FKelvimoSource::default_port));
			}
		});

		It("makes no source from a string that names none", [this]() {
			// The string lacks the Name= entry that the test above supplies, and the factory must
			// answer with an invalid pointer.
			Source = Factory->CreateSource(TEXT("127.0.0.1:47713"));
			TestInvalid(TEXT("the source"), Source);
		});
	});

	Describe("BuildCreationPanel", [this]() {
		It("gives Live Link a panel to show", [this]() {
			// The delegate is left unbound, since the test only builds the panel and creates no
			// source through it.
			TestValid(TEXT("the creation panel"), Factory->BuildCreationPanel(ULiveLinkSourceFactory::FOnLiveLinkSourceCreated()));
		});
	});
}

#endif
