/*
 * Keeps a list of Live Link sources and drives them from joining to shutdown. AddSource gives a
 * source its guid and settings object, Update passes the frame on, and RemoveAllSources asks each
 * to stop before letting go of it. The destructor does the same, so it may block while a source is
 * slow.
 */
#include "live_link_client.h"

#include "ILiveLinkSource.h"
#include "LiveLinkSourceFactory.h"
#include "LiveLinkSourceSettings.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "text_conversion.h"

#include <chrono>
#include <thread>

namespace HeadlessEditor
{
	namespace
	{
		// Live Link asks a source again and again; a source with a thread should agree quickly.
		constexpr std::chrono::milliseconds ShutdownPatience{5000};
		constexpr std::chrono::milliseconds ShutdownPoll{5};
	}

	FHeadlessLiveLinkClient::~FHeadlessLiveLinkClient()
	{
		std::string Ignored;
		RemoveAllSources(Ignored);
	}

	FGuid FHeadlessLiveLinkClient::AddSource(TSharedPtr<ILiveLinkSource> Source, UClass* FactoryClass, const FString& ConnectionString)
	{
		FSourceEntry Entry;
		Entry.Guid = FGuid::NewGuid();
		Entry.Source = Source;

		UClass* SettingsClass = Source->GetSettingsClass().Get();
		if (SettingsClass == nullptr)
		{
			SettingsClass = ULiveLinkSourceSettings::StaticClass();
		}
		Entry.Settings = NewObject<ULiveLinkSourceSettings>(GetTransientPackage(), SettingsClass);
		// The collector cannot see pointers held in a plain std::vector, so without rooting it
		// could destroy the settings while they are in use.
		Entry.Settings->AddToRoot();
		Entry.Settings->ConnectionString = ConnectionString;
		Entry.Settings->Factory = FactoryClass;

		// Listed before ReceiveClient, so a source that calls back from there is already in
		// GetSources.
		Sources.push_back(Entry);
		Source->ReceiveClient(this, Entry.Guid);
		Source->InitializeSettings(Entry.Settings);
		return Entry.Guid;
	}

	void FHeadlessLiveLinkClient::Update()
	{
		for (const FSourceEntry& Entry : Sources)
		{
			Entry.Source->Update();
		}
	}

	bool FHeadlessLiveLinkClient::RemoveAllSources(std::string& OutProblem)
	{
		bool bAllStopped = true;
		for (FSourceEntry& Entry : Sources)
		{
			// The deadline is set anew for each source, so two stubborn ones can take ten seconds
			// together.
			const auto GiveUpAt = std::chrono::steady_clock::now() + ShutdownPatience;
			bool bStopped = Entry.Source->RequestSourceShutdown();
			while (!bStopped && std::chrono::steady_clock::now() < GiveUpAt)
			{
				std::this_thread::sleep_for(ShutdownPoll);
				bStopped = Entry.Source->RequestSourceShutdown();
			}
			if (!bStopped)
			{
				bAllStopped = false;
				OutProblem += (OutProblem.empty() ? "" : ", ") + ToStd(Entry.Source->GetSourceType()) + " did not shut down in time";
			}
			// Released and forgotten even when the source never agreed to stop.
			Entry.Settings->RemoveFromRoot();
		}
		Sources.clear();
		return bAllStopped;
	}
}
