// Pressing Connect in the creation panel: the factory makes a source for the port shown, makes it
// the companion's instance and hands it to Live Link with the connection string.

#include "kelvimo_source.h"
#include "live_link_test_helpers.h"
#include "standin/widget_inspection.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Clicks through creation panels built by the factory and checks what each press leaves
	// behind. A test builds a panel, may type a port into its field, presses the button, then
	// looks at two places: Handed, which the callback fills, and the companion's static instance,
	// which tells the port. Because that instance is replaced by each new source, a port has to be
	// read before the next press. Sources in Handed are shut down when the test ends; one obtained
	// any other way is the test's own to shut down.
	struct FHandedSource
	{
		TSharedPtr<ILiveLinkSource> Source;
		std::string ConnectionString;
	};

	class PortSelected : public kelvimo_tests::FKelvimoFactoryTest
	{
	protected:
		// Shuts down what was handed over before dropping the pointers and running the base
		// clean-up. A source that a test has already shut down comes through here again, so a
		// second ShutDown has to succeed too.
		virtual void TearDown() override
		{
			for (FHandedSource& Each : Handed)
			{
				EXPECT_TRUE(kelvimo_tests::ShutDown(*Each.Source));
			}
			Handed.clear();
			kelvimo_tests::FKelvimoFactoryTest::TearDown();
		}

		// What Live Link passes to BuildCreationPanel: a callback that keeps what it is handed.
		ULiveLinkSourceFactory::FOnLiveLinkSourceCreated LiveLinkCallback()
		{
			// The lambda captures the fixture itself, so a panel built with it must not be pressed
			// after the fixture is gone.
			return ULiveLinkSourceFactory::FOnLiveLinkSourceCreated::CreateLambda(
				[this](TSharedPtr<ILiveLinkSource> Source, FString ConnectionString) {
				Handed.push_back({Source, standin::to_utf8(ConnectionString)});
			});
		}

		// The reference stays good after Found goes out of scope only because the panel's tree
		// holds the widget, so the caller keeps Panel alive while using it.
		static SWidget& Button(const TSharedPtr<SWidget>& Panel)
		{
			const TSharedPtr<SWidget> Found = standin::find_first(Panel.ToSharedRef(), "SButton");
			EXPECT_TRUE(Found.IsValid());
			return *Found;
		}

		static SWidget& Field(const TSharedPtr<SWidget>& Panel)
		{
			const TSharedPtr<SWidget> Found = standin::find_first(Panel.ToSharedRef(), "SNumericEntryBox<uint16>");
			EXPECT_TRUE(Found.IsValid());
			return *Found;
		}

		// Works only for the source made last, as a newer one takes its place as the instance.
		// With no instance it returns 0, which is also a port under test, but for a valid Source
		// the pointer comparison has then already failed.
		static uint16 PortOf(const TSharedPtr<ILiveLinkSource>& Source)
		{
			// Every source the factory makes is also the companion's instance, which knows its port.
			const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Instance = FKelvimoSource::get_instance();
			EXPECT_EQ(static_cast<ILiveLinkSource*>(Instance.Get()), Source.Get());
			return Instance.IsValid() ? Instance->get_port() : 0;
		}

		std::vector<FHandedSource> Handed;
	};
}

TEST_F(PortSelected, ConnectHandsLiveLinkASourceForTheShownPort)
{
	const struct
	{
		const char* Label;
		// Null leaves the field untouched, so the panel's initial value is what gets used.
		const char* Typed;
		uint16 Port;
	} Cases[] = {
		{"nothing typed: the panel's own 7690", nullptr, 7690},
		{"another port", "9000", 9000},
		{"port 0: no range is checked", "0", 0},
		{"largest port", "65535", 65535},
	};
	for (const auto& Case : Cases)
	{
		SCOPED_TRACE(Case.Label);
		const TSharedPtr<SWidget> Panel = Factory->BuildCreationPanel(LiveLinkCallback());
		ASSERT_TRUE(Panel.IsValid());
		if (Case.Typed)
		{
			ASSERT_TRUE(standin::type_into(Field(Panel), Case.Typed));
		}
		Handed.clear();
		// Drops anything logged while building and typing, so the log checks below cover the press
		// alone.
		Log.Clear();

		EXPECT_TRUE(standin::click(Button(Panel)).IsEventHandled());

		ASSERT_EQ(Handed.size(), 1u);
		ASSERT_TRUE(Handed[0].Source.IsValid());
		EXPECT_EQ(PortOf(Handed[0].Source), Case.Port);
		EXPECT_EQ(Handed[0].ConnectionString, "Name=\"kelvimo\"");
		// Five characters for Name=, two quotes and seven letters make 14. No port is among them.
		EXPECT_EQ(Handed[0].ConnectionString.size(), 14u);
		EXPECT_TRUE(Log.WarningsInLogTemp().empty());
		EXPECT_TRUE(Log.OtherLines().empty());
		EXPECT_TRUE(kelvimo_tests::ShutDown(*Handed[0].Source));
	}
}

TEST_F(PortSelected, TheStoredStringMakesASourceForTheDefaultPortAgain)
{
	const TSharedPtr<SWidget> Panel = Factory->BuildCreationPanel(LiveLinkCallback());
	ASSERT_TRUE(standin::type_into(Field(Panel), "9000"));
	standin::click(Button(Panel));
	ASSERT_EQ(Handed.size(), 1u);

	// The string carries only the name, so the typed 9000 is lost and the new source falls back to
	// 7690.
	const TSharedPtr<ILiveLinkSource> Again = Factory->CreateSource(FString(Handed[0].ConnectionString.c_str()));
	ASSERT_TRUE(Again.IsValid());
	EXPECT_NE(Again.Get(), Handed[0].Source.Get());
	EXPECT_EQ(PortOf(Again), 7690);
	// This source never went through the callback, so TearDown does not know it.
	EXPECT_TRUE(kelvimo_tests::ShutDown(*Again));
}

TEST_F(PortSelected, EveryPressMakesAnotherSource)
{
	const TSharedPtr<SWidget> Panel = Factory->BuildCreationPanel(LiveLinkCallback());
	ASSERT_TRUE(standin::type_into(Field(Panel), "8000"));
	standin::click(Button(Panel));
	// Taken between the presses, because the second one replaces the instance.
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> FirstInstance = FKelvimoSource::get_instance();
	standin::click(Button(Panel));

	ASSERT_EQ(Handed.size(), 2u);
	EXPECT_NE(Handed[0].Source.Get(), Handed[1].Source.Get());
	EXPECT_EQ(static_cast<ILiveLinkSource*>(FirstInstance.Get()), Handed[0].Source.Get());
	EXPECT_EQ(PortOf(Handed[1].Source), 8000);
	EXPECT_EQ(Handed[0].ConnectionString, Handed[1].ConnectionString);
}

TEST_F(PortSelected, WithoutALiveLinkCallbackTheSourceIsStillMadeButHandedToNobody)
{
	const TSharedPtr<SWidget> Panel = Factory->BuildCreationPanel(ULiveLinkSourceFactory::FOnLiveLinkSourceCreated());
	ASSERT_TRUE(standin::type_into(Field(Panel), "9100"));

	EXPECT_TRUE(standin::click(Button(Panel)).IsEventHandled());

	// This local pointer is one of the two references counted below; the companion's is the other.
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Instance = FKelvimoSource::get_instance();
	ASSERT_TRUE(Instance.IsValid());
	EXPECT_EQ(Instance->get_port(), 9100);
	// Only the companion holds it.
	EXPECT_EQ(Instance.GetSharedReferenceCount(), 2);
	EXPECT_TRUE(Log.OtherLines().empty());
}

TEST_F(PortSelected, ThePanelIsLiveLinksAloneAndHoldsTheFactoryOnlyWeakly)
{
	TSharedPtr<SWidget> Panel = Factory->BuildCreationPanel(LiveLinkCallback());
	EXPECT_TRUE(Panel.IsUnique());

	// The factory object goes away while the panel is still shown.
	TWeakObjectPtr<ULiveLinkSourceFactory> WeakFactory = Factory;
	// A rooted object survives collection, so it has to leave the root set first. The weak pointer
	// then proves that it is really gone; otherwise the press below would show nothing.
	Factory->RemoveFromRoot();
	Factory = nullptr;
	CollectGarbage(GARBAGE_COLLECTION_KEEPFLAGS);
	ASSERT_FALSE(WeakFactory.IsValid());

	// A known instance makes a change visible: if the press still made a source, this marker would
	// have been replaced.
	const TSharedPtr<FKelvimoSource, ESPMode::ThreadSafe> Marker = MakeShared<FKelvimoSource, ESPMode::ThreadSafe>(uint16(1));
	FKelvimoSource::SetInstance(Marker);

	EXPECT_TRUE(standin::click(Button(Panel)).IsEventHandled());

	EXPECT_TRUE(Handed.empty());
	EXPECT_EQ(FKelvimoSource::get_instance(), Marker);
}
