/*
 * Queues what sources push, applies it to subjects once per tick and serves evaluations from a
 * snapshot. Pushes only fill the pending queues under PendingLock; Tick swaps those queues out,
 * turns their content into subjects and ordered frames under SubjectsLock, updates the sources,
 * then picks one frame per enabled subject. The two locks are taken one after the other and not
 * nested, and sources are called with neither held. The source list has no lock, so adding,
 * removing and looking up sources belongs on the game thread. Removal is a mark that a later tick
 * acts on, except in shut_down_all_sources, which empties the list at once.
 */
#include "LiveLinkClient.h"

#include "Features/IModularFeatures.h"
#include "HAL/CriticalSection.h"
#include "HAL/PlatformProcess.h"
#include "HAL/PlatformTime.h"
#include "Misc/ScopeLock.h"
#include "UObject/Package.h"
#include "UObject/UObjectGlobals.h"
#include "standin/live_link_client_inspection.h"
#include "standin/unsupported.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <vector>

DEFINE_LOG_CATEGORY_STATIC(LogLiveLink, Log, All);

namespace
{
	// How far back the receive rate looks.
	constexpr double RateWindowSeconds = 1.0;

	// What one tick takes in at most (LiveLink.Client.MaxNewStaticDataPerUpdate and
	// MaxNewFrameDataPerUpdate): frames queued beyond that push out the oldest, static data beyond
	// that is thrown away, so a source that pushes faster than the client ticks never grows it.
	constexpr std::size_t MaxNewStaticDataPerUpdate = 256;
	constexpr std::size_t MaxNewFrameDataPerUpdate = 2048;

	// Static data waiting for the next tick. The role travels with it, because the subject may not
	// exist yet or may have another role.
	struct FPendingStaticData
	{
		FLiveLinkSubjectKey Key;
		TSubclassOf<ULiveLinkRole> Role;
		FLiveLinkStaticDataStruct Data;
	};

	// A frame waiting for the next tick. It carries no role: it is checked against the role its
	// subject has when it is applied.
	struct FPendingFrameData
	{
		FLiveLinkSubjectKey Key;
		FLiveLinkFrameDataStruct Data;
	};

	// A source the client holds. Settings is a raw pointer kept alive by the root set, so whoever
	// drops an entry must also call RemoveFromRoot.
	struct FSourceEntry
	{
		FGuid Guid;
		TSharedPtr<ILiveLinkSource> Source;
		ULiveLinkSourceSettings* Settings = nullptr;
		// Set by RemoveSource. The entry stays, and stays findable by guid, until the source
		// agrees to shut down.
		bool bPendingKill = false;
	};

	// A subject's live buffer, which the tick changes, beside the snapshot that evaluations read.
	// Guarded by SubjectsLock as a whole.
	struct FSubject
	{
		FLiveLinkSubjectKey Key;
		TSubclassOf<ULiveLinkRole> Role;
		FLiveLinkStaticDataStruct StaticData;
		// Oldest first, ordered by the frames' source time.
		std::deque<FLiveLinkFrameDataStruct> Frames;
		// Lookups by name see only enabled subjects, while lookups by key also find disabled ones.
		bool bEnabled = false;
		bool bPendingKill = false;
		// Keeps a stream of bad frames to one error; new static data clears it.
		bool bInvalidFrameReported = false;

		// What evaluations copy until the next tick.
		FLiveLinkStaticDataStruct SnapshotStaticData;
		FLiveLinkFrameDataStruct SnapshotFrameData;

		int64 FramesReceived = 0;
		// In order of arrival, not sorted, so the statistics search for the oldest and newest time
		// themselves.
		std::deque<double> RecentFrameTimes;
		// Negative until a frame is accepted, which the statistics read as no age to report.
		double LastFrameTime = -1.0;
	};

	// The role's class default object, on which the validity checks are called; null for an unset
	// or abstract role, so callers must test it.
	ULiveLinkRole* RoleObject(const TSubclassOf<ULiveLinkRole>& Role)
	{
		UClass* Class = Role.Get();
		if (Class == nullptr || Class->HasAnyClassFlags(CLASS_Abstract))
		{
			return nullptr;
		}
		return Role.GetDefaultObject();
	}
}

// Everything the client holds, split by who may touch it: the queues under PendingLock, the
// subjects under SubjectsLock, the rest without a lock.
struct FLiveLinkClient::FState
{
	// Guards the queues the pushing threads fill.
	FCriticalSection PendingLock;
	std::vector<FPendingStaticData> PendingStaticData;
	std::deque<FPendingFrameData> PendingFrameData;
	bool bStaticDataOverflowReported = false;

	// Guards the subjects, which evaluations read from any thread while the tick changes them.
	mutable FCriticalSection SubjectsLock;
	// Held by pointer so that a subject's address survives growth of the vector.
	std::vector<std::unique_ptr<FSubject>> Subjects;

	// Game thread only.
	std::vector<FSourceEntry> Sources;
	FSimpleMulticastDelegate OnTicked;
	FLiveLinkFrameIdentifier NextFrameId = 0;

	// The caller must hold SubjectsLock and may use the result only while holding it, since a tick
	// can erase the subject afterwards. A subject marked for removal counts as gone.
	FSubject* FindSubject(const FLiveLinkSubjectKey& Key) const
	{
		for (const std::unique_ptr<FSubject>& Subject : Subjects)
		{
			if (!Subject->bPendingKill && Subject->Key == Key)
			{
				return Subject.get();
			}
		}
		return nullptr;
	}

	FSubject* FindEnabledSubject(const FLiveLinkSubjectName& Name) const
	{
		for (const std::unique_ptr<FSubject>& Subject : Subjects)
		{
			if (!Subject->bPendingKill && Subject->bEnabled && Subject->Key.SubjectName == Name)
			{
				return Subject.get();
			}
		}
		return nullptr;
	}

	// Also finds sources marked for removal. The pointer goes stale as soon as Sources grows or
	// shrinks.
	const FSourceEntry* FindSource(const FGuid& Guid) const
	{
		for (const FSourceEntry& Entry : Sources)
		{
			if (Entry.Guid == Guid)
			{
				return &Entry;
			}
		}
		return nullptr;
	}

	// Forgets everything of a source that is going: its subjects and what it queued.
	void ForgetSource(const FGuid& Guid)
	{
		{
			// The inner block releases this lock before SubjectsLock is taken, so the two are not
			// held together.
			FScopeLock Lock(&PendingLock);
			std::erase_if(PendingStaticData, [&](const FPendingStaticData& Pending) {
				return Pending.Key.Source == Guid;
			});
			std::erase_if(PendingFrameData, [&](const FPendingFrameData& Pending) {
				return Pending.Key.Source == Guid;
			});
		}
		FScopeLock Lock(&SubjectsLock);
		std::erase_if(Subjects, [&](const std::unique_ptr<FSubject>& Subject) {
			return Subject->Key.Source == Guid;
		});
	}

	// Creates or resets the subject that the data describes. Runs in the tick with SubjectsLock
	// held. Data that fails a check leaves an existing subject as it was.
	void ApplyStaticData(FPendingStaticData& Pending)
	{
		// Data can still be queued for a source that has since been removed or marked; applying it
		// would bring its subject back.
		const FSourceEntry* Source = FindSource(Pending.Key.Source);
		if (Source == nullptr || Source->bPendingKill)
		{
			return;
		}
		ULiveLinkRole* Role = RoleObject(Pending.Role);
		if (Role == nullptr)
		{
			UE_LOG(LogLiveLink, Warning, TEXT("Static data for subject '%s' came without a usable role; it is ignored."), *Pending.Key.SubjectName.ToString());
			return;
		}
		// The role may clear this to reject the data without a log line.
		bool bShouldLogWarning = true;
		if (!Role->IsStaticDataValid(Pending.Data, bShouldLogWarning))
		{
			if (bShouldLogWarning)
			{
				UE_LOG(LogLiveLink, Warning, TEXT("Static data for subject '%s' is not valid for the role '%s'; it is ignored."),
					*Pending.Key.SubjectName.ToString(), *Pending.Role.Get()->GetName());
			}
			return;
		}

		FSubject* Subject = FindSubject(Pending.Key);
		if (Subject != nullptr && Subject->Role.Get() != Pending.Role.Get())
		{
			UE_LOG(LogLiveLink, Warning, TEXT("Subject '%s' changes its role from '%s' to '%s'; it is made again."), *Pending.Key.SubjectName.ToString(),
				*Subject->Role.Get()->GetName(), *Pending.Role.Get()->GetName());
			// The reset also restarts the statistics. Only the key and the enabled flag are
			// carried over, so the subject keeps its hold on its name.
			const bool bWasEnabled = Subject->bEnabled;
			*Subject = FSubject();
			Subject->Key = Pending.Key;
			Subject->bEnabled = bWasEnabled;
		}
		if (Subject == nullptr)
		{
			Subjects.push_back(std::make_unique<FSubject>());
			Subject = Subjects.back().get();
			// The new subject is already in the list but still disabled, so the lookup by name
			// below cannot find it and take it for a rival.
			Subject->Key = Pending.Key;
			// Of subjects sharing a name, the first one keeps it; the others wait disabled.
			Subject->bEnabled = FindEnabledSubject(Pending.Key.SubjectName) == nullptr;
		}
		Subject->Role = Pending.Role;
		Subject->StaticData = MoveTemp(Pending.Data);
		Subject->SnapshotStaticData.InitializeWith(Subject->StaticData);
		// Buffered frames were checked against the old static data and may not fit the new, so
		// they go. With the frame snapshot reset too, evaluations fail until a frame that fits
		// arrives and a tick selects it.
		Subject->Frames.clear();
		Subject->SnapshotFrameData.Reset();
		Subject->bInvalidFrameReported = false;
	}

	// Checks one queued frame, stamps it and inserts it in order of source time. Runs in the tick
	// with SubjectsLock held. Frames for a subject that is unknown, disabled or without static
	// data are dropped silently.
	void ApplyFrameData(FPendingFrameData& Pending, int32 MaxFrames, double Now)
	{
		FSubject* Subject = FindSubject(Pending.Key);
		if (Subject == nullptr || !Subject->bEnabled || !Subject->StaticData.IsValid())
		{
			return;
		}
		ULiveLinkRole* Role = RoleObject(Subject->Role);
		bool bShouldLogWarning = true;
		if (Role == nullptr || !Role->IsFrameDataValid(Subject->StaticData, Pending.Data, bShouldLogWarning))
		{
			if (!Subject->bInvalidFrameReported)
			{
				Subject->bInvalidFrameReported = true;
				UE_LOG(LogLiveLink, Error, TEXT("Frame data for subject '%s' does not fit its role '%s' and static data; such frames are dropped."),
					*Pending.Key.SubjectName.ToString(), Subject->Role.Get() ? *Subject->Role.Get()->GetName() : TEXT("None"));
			}
			return;
		}

		FLiveLinkBaseFrameData* Frame = Pending.Data.GetBaseData();
		Frame->ArrivalTime = Now;
		// One counter serves all subjects, so an id names a single frame; TakeSnapshot relies on
		// this to recognise the frame it already holds.
		Frame->FrameId = NextFrameId++;
		const double SourceTime = Frame->WorldTime.GetSourceTime();
		const double FrameTime = Frame->WorldTime.GetOffsettedTime();

		// Makes room before inserting, so the front frame goes even when the new one turns out to
		// be older still.
		if ((int32)Subject->Frames.size() >= MaxFrames)
		{
			Subject->Frames.pop_front();
		}
		// Searches from the back, as frames mostly arrive in order. With source times 1.0, 2.0 and
		// 4.0 buffered, a frame of 3.0 steps past 4.0 and lands after 2.0; one of 2.0 lands after
		// the equal frame.
		auto Position = Subject->Frames.end();
		while (Position != Subject->Frames.begin() && std::prev(Position)->GetBaseData()->WorldTime.GetSourceTime() > SourceTime)
		{
			--Position;
		}
		Subject->Frames.insert(Position, MoveTemp(Pending.Data));

		++Subject->FramesReceived;
		Subject->RecentFrameTimes.push_back(FrameTime);
		Subject->LastFrameTime = std::max(Subject->LastFrameTime, FrameTime);
		// Keeps twice the rate window: with the newest frame at 10.0, times before 8.0 leave from
		// the front. Statistics asked for a moment up to one second behind the newest frame thus
		// still find their full window.
		while (!Subject->RecentFrameTimes.empty() && Subject->RecentFrameTimes.front() < Subject->LastFrameTime - 2.0 * RateWindowSeconds)
		{
			Subject->RecentFrameTimes.pop_front();
		}
	}

	// Trims the subject's buffer and selects the frame evaluations get until the next tick. Runs
	// with SubjectsLock held. Trimming happens here too, so that frames age out even when nothing
	// new arrives.
	static void TakeSnapshot(FSubject& Subject, const ULiveLinkSourceSettings& Settings, double Now)
	{
		const FLiveLinkSourceBufferManagementSettings& Buffer = Settings.BufferSettings;
		const std::size_t MaxFrames = (std::size_t)std::max(1, Buffer.MaxNumberOfFrameToBuffered);
		// ApplyFrameData removes at most one frame for each it adds, so a limit lowered in the
		// settings takes effect here.
		while (Subject.Frames.size() > MaxFrames)
		{
			Subject.Frames.pop_front();
		}
		if (Buffer.bValidEngineTimeEnabled)
		{
			// With one frame kept, a source that falls silent goes on showing its last frame;
			// otherwise the subject ends up without any.
			const std::size_t Keep = Buffer.bKeepAtLeastOneFrame ? 1 : 0;
			// With Now at 10.0 and ValidEngineTime 1.0, a frame of 8.5 is 1.5 seconds old and
			// goes, while one of 9.2 stays and ends the loop.
			while (Subject.Frames.size() > Keep && Now - Subject.Frames.front().GetBaseData()->WorldTime.GetOffsettedTime() > Buffer.ValidEngineTime)
			{
				Subject.Frames.pop_front();
			}
		}
		if (Subject.Frames.empty())
		{
			// Without this, evaluations would go on getting a frame that has already expired or
			// been cleared.
			Subject.SnapshotFrameData.Reset();
			return;
		}

		std::size_t Chosen = Subject.Frames.size() - 1;
		switch (Settings.Mode)
		{
		case ELiveLinkSourceMode::Latest:
			// Counts back from the newest and stops at the oldest: of five frames, an offset of 2
			// takes index 4 - 2 = 2, and an offset of 9 takes index 0. A negative offset counts as
			// 0.
			Chosen -= std::min(Chosen, (std::size_t)std::max(0, Buffer.LatestOffset));
			break;
		case ELiveLinkSourceMode::EngineTime:
		{
			// All three offsets move the target into the past when positive.
			const double Target = Now - Buffer.EngineTimeOffset - Buffer.EngineTimeClockOffset - Buffer.SmoothEngineTimeOffset;
			double BestDistance = -1.0;
			for (std::size_t Index = 0; Index < Subject.Frames.size(); ++Index)
			{
				const double Distance = std::abs(Subject.Frames[Index].GetBaseData()->WorldTime.GetOffsettedTime() - Target);
				// A negative best distance means nothing is measured yet. On a tie the later frame
				// wins: for a target of 1.5 between frames of 1.0 and 2.0, index 1 is chosen.
				if (BestDistance < 0.0 || Distance <= BestDistance)
				{
					BestDistance = Distance;
					Chosen = Index;
				}
			}
			break;
		}
		default:
			STANDIN_UNSUPPORTED("Live Link's Timecode source mode");
		}

		const FLiveLinkFrameDataStruct& Frame = Subject.Frames[Chosen];
		// When the same frame is chosen again, the snapshot already holds it and the assignment is
		// skipped.
		if (!Subject.SnapshotFrameData.IsValid() || Subject.SnapshotFrameData.GetBaseData()->FrameId != Frame.GetBaseData()->FrameId)
		{
			Subject.SnapshotFrameData.InitializeWith(Frame);
		}
	}
};

namespace standin
{
	// Declared a friend by the client, this gives the free functions below access to its private
	// state.
	struct live_link_client_access
	{
		static FLiveLinkClient::FState& state(const FLiveLinkClient& Client)
		{
			return *Client.State;
		}
	};
}

FLiveLinkClient::FLiveLinkClient()
	: State(std::make_unique<FState>())
{
	// Registered only after State exists, since the client can be found and called from here on.
	IModularFeatures::Get().RegisterModularFeature(ILiveLinkClient::ModularFeatureName, this);
}

FLiveLinkClient::~FLiveLinkClient()
{
	// Unregistered first, so that nobody looks up the client while its sources shut down. State is
	// still alive here, as members are destroyed after this body.
	IModularFeatures::Get().UnregisterModularFeature(ILiveLinkClient::ModularFeatureName, this);
	FString Ignored;
	standin::shut_down_all_sources(*this, 5.0, Ignored);
}

// The order of the steps matters: retire sources, take the queues, apply static data and then
// frames, update sources, take snapshots, notify.
void FLiveLinkClient::Tick()
{
	FState& S = *State;

	// Sources marked for removal go once they agree to shut down; their subjects go with them.
	for (auto It = S.Sources.begin(); It != S.Sources.end();)
	{
		// A source that declines stays listed and is asked again on the next tick.
		if (It->bPendingKill && It->Source->RequestSourceShutdown())
		{
			// Copied because erasing the entry invalidates it, and ForgetSource still needs the
			// guid.
			const FGuid Guid = It->Guid;
			It->Settings->RemoveFromRoot();
			It = S.Sources.erase(It);
			S.ForgetSource(Guid);
		}
		else
		{
			++It;
		}
	}

	std::vector<FPendingStaticData> StaticData;
	std::deque<FPendingFrameData> FrameData;
	{
		// Swapping keeps the lock short, so pushing threads hardly wait. What they push from now
		// on belongs to the next tick.
		FScopeLock Lock(&S.PendingLock);
		StaticData.swap(S.PendingStaticData);
		FrameData.swap(S.PendingFrameData);
	}

	// Built after the removals above, so frames of a source that has gone find no entry and are
	// skipped.
	std::map<FGuid, const ULiveLinkSourceSettings*> SettingsBySource;
	for (const FSourceEntry& Entry : S.Sources)
	{
		SettingsBySource[Entry.Guid] = Entry.Settings;
	}
	// One time for the whole tick, so that all subjects are stamped and selected against the same
	// moment.
	const double Now = FPlatformTime::Seconds();
	{
		FScopeLock Lock(&S.SubjectsLock);
		std::erase_if(S.Subjects, [](const std::unique_ptr<FSubject>& Subject) {
			return Subject->bPendingKill;
		});
		// Static data goes before frames, so a new subject and its first frames can arrive within
		// one tick.
		for (FPendingStaticData& Pending : StaticData)
		{
			S.ApplyStaticData(Pending);
		}
		for (FPendingFrameData& Pending : FrameData)
		{
			const auto Found = SettingsBySource.find(Pending.Key.Source);
			if (Found != SettingsBySource.end())
			{
				S.ApplyFrameData(Pending, std::max(1, Found->second->BufferSettings.MaxNumberOfFrameToBuffered), Now);
			}
		}
	}

	// Outside the lock: a source may push or remove subjects from its update.
	for (std::size_t Index = 0; Index < S.Sources.size(); ++Index)
	{
		if (!S.Sources[Index].bPendingKill)
		{
			// The loop goes by index and holds its own reference because Update may add a source,
			// which can move the vector's elements.
			TSharedPtr<ILiveLinkSource> Source = S.Sources[Index].Source;
			Source->Update();
		}
	}

	{
		// Frames pushed during the updates above are only queued, so these snapshots do not
		// include them. A subject removed there is skipped by its mark.
		FScopeLock Lock(&S.SubjectsLock);
		for (const std::unique_ptr<FSubject>& Subject : S.Subjects)
		{
			const auto Found = SettingsBySource.find(Subject->Key.Source);
			if (Subject->bEnabled && !Subject->bPendingKill && Found != SettingsBySource.end())
			{
				FState::TakeSnapshot(*Subject, *Found->second, Now);
			}
		}
	}

	// Sent with no lock held and after the snapshots, so listeners can evaluate this tick's
	// frames.
	S.OnTicked.Broadcast();
}

void FLiveLinkClient::ForceTick()
{
	Tick();
}

FSimpleMulticastDelegate& FLiveLinkClient::OnLiveLinkTicked()
{
	return State->OnTicked;
}

// Returns the guid under which the source must push. An invalid pointer gives an invalid guid and
// adds nothing.
FGuid FLiveLinkClient::AddSource(TSharedPtr<ILiveLinkSource> Source)
{
	if (!Source.IsValid())
	{
		return FGuid();
	}
	FSourceEntry Entry;
	Entry.Guid = FGuid::NewGuid();
	Entry.Source = Source;
	UClass* SettingsClass = Source->GetSettingsClass().Get();
	if (SettingsClass == nullptr)
	{
		SettingsClass = ULiveLinkSourceSettings::StaticClass();
	}
	// Rooted: nothing else references the settings object while the source is kept.
	Entry.Settings = NewObject<ULiveLinkSourceSettings>(GetTransientPackage(), SettingsClass);
	Entry.Settings->AddToRoot();
	// Stored before the source is called, so a source that looks up its own settings from
	// ReceiveClient finds them. The calls below use the local copy, which stays valid if the list
	// changes.
	State->Sources.push_back(Entry);
	Source->ReceiveClient(this, Entry.Guid);
	Source->InitializeSettings(Entry.Settings);
	return Entry.Guid;
}

// Only marks the source. Its subjects can still be evaluated until a tick gets its agreement to
// shut down. Marking it twice also returns true.
bool FLiveLinkClient::RemoveSource(FGuid InEntryGuid)
{
	for (FSourceEntry& Entry : State->Sources)
	{
		if (Entry.Guid == InEntryGuid)
		{
			Entry.bPendingKill = true;
			return true;
		}
	}
	return false;
}

void FLiveLinkClient::RemoveAllSources()
{
	for (FSourceEntry& Entry : State->Sources)
	{
		Entry.bPendingKill = true;
	}
}

TArray<FGuid> FLiveLinkClient::GetSources(bool bEvenIfPendingKill) const
{
	TArray<FGuid> Result;
	for (const FSourceEntry& Entry : State->Sources)
	{
		if (bEvenIfPendingKill || !Entry.bPendingKill)
		{
			Result.Add(Entry.Guid);
		}
	}
	return Result;
}

// The pointer lasts only as long as the source is kept; after that the object is no longer rooted.
ULiveLinkSourceSettings* FLiveLinkClient::GetSourceSettings(const FGuid& SourceGuid) const
{
	const FSourceEntry* Entry = State->FindSource(SourceGuid);
	return Entry != nullptr ? Entry->Settings : nullptr;
}

FText FLiveLinkClient::GetSourceType(FGuid EntryGuid) const
{
	const FSourceEntry* Entry = State->FindSource(EntryGuid);
	return Entry != nullptr ? Entry->Source->GetSourceType() : FText();
}

FText FLiveLinkClient::GetSourceMachineName(FGuid EntryGuid) const
{
	const FSourceEntry* Entry = State->FindSource(EntryGuid);
	return Entry != nullptr ? Entry->Source->GetSourceMachineName() : FText();
}

FText FLiveLinkClient::GetSourceStatus(FGuid EntryGuid) const
{
	const FSourceEntry* Entry = State->FindSource(EntryGuid);
	return Entry != nullptr ? Entry->Source->GetSourceStatus() : FText();
}

// Queues the data and returns without checking it; the checks wait for the tick. With 256 entries
// already waiting, the next one is refused.
void FLiveLinkClient::PushSubjectStaticData_AnyThread(const FLiveLinkSubjectKey& SubjectKey, TSubclassOf<ULiveLinkRole> Role, FLiveLinkStaticDataStruct&& StaticData)
{
	bool bReport = false;
	{
		FScopeLock Lock(&State->PendingLock);
		if (State->PendingStaticData.size() < MaxNewStaticDataPerUpdate)
		{
			State->PendingStaticData.push_back(FPendingStaticData{SubjectKey, Role, MoveTemp(StaticData)});
			return;
		}
		// The flag is read and set under the lock, so only one of several overflowing threads
		// reports; the logging itself happens after the lock is released.
		bReport = !State->bStaticDataOverflowReported;
		State->bStaticDataOverflowReported = true;
	}
	if (bReport)
	{
		UE_LOG(LogLiveLink, Error, TEXT("More than %d static data were pushed between two updates; subject '%s' and the ones after it are thrown away."),
			int32(MaxNewStaticDataPerUpdate), *SubjectKey.SubjectName.ToString());
	}
}

// With 2048 frames waiting, the oldest in the queue makes way, whichever subject it belongs to.
void FLiveLinkClient::PushSubjectFrameData_AnyThread(const FLiveLinkSubjectKey& SubjectKey, FLiveLinkFrameDataStruct&& FrameData)
{
	FScopeLock Lock(&State->PendingLock);
	if (State->PendingFrameData.size() >= MaxNewFrameDataPerUpdate)
	{
		State->PendingFrameData.pop_front();
	}
	State->PendingFrameData.push_back(FPendingFrameData{SubjectKey, MoveTemp(FrameData)});
}

void FLiveLinkClient::RemoveSubject_AnyThread(const FLiveLinkSubjectKey& SubjectName)
{
	{
		// What the subject queued before its removal must not bring it back at the next tick.
		FScopeLock Lock(&State->PendingLock);
		std::erase_if(State->PendingStaticData, [&](const FPendingStaticData& Pending) {
			return Pending.Key == SubjectName;
		});
		std::erase_if(State->PendingFrameData, [&](const FPendingFrameData& Pending) {
			return Pending.Key == SubjectName;
		});
	}
	FScopeLock Lock(&State->SubjectsLock);
	if (FSubject* Subject = State->FindSubject(SubjectName))
	{
		// Lookups skip the subject from now on, so evaluations fail at once; the next tick frees
		// it.
		Subject->bPendingKill = true;
	}
}

// Covers the subjects of all sources that share the name, disabled ones included. The snapshot is
// left alone, so evaluations keep the last frame until the next tick.
void FLiveLinkClient::ClearSubjectsFrames_AnyThread(FLiveLinkSubjectName SubjectName)
{
	{
		FScopeLock Lock(&State->PendingLock);
		std::erase_if(State->PendingFrameData, [&](const FPendingFrameData& Pending) {
			return Pending.Key.SubjectName == SubjectName;
		});
	}
	FScopeLock Lock(&State->SubjectsLock);
	for (const std::unique_ptr<FSubject>& Subject : State->Subjects)
	{
		if (Subject->Key.SubjectName == SubjectName)
		{
			Subject->Frames.clear();
		}
	}
}

// Clears only the subject of this one source, not others with the same name.
void FLiveLinkClient::ClearSubjectsFrames_AnyThread(const FLiveLinkSubjectKey& SubjectKey)
{
	{
		FScopeLock Lock(&State->PendingLock);
		std::erase_if(State->PendingFrameData, [&](const FPendingFrameData& Pending) {
			return Pending.Key == SubjectKey;
		});
	}
	FScopeLock Lock(&State->SubjectsLock);
	if (FSubject* Subject = State->FindSubject(SubjectKey))
	{
		Subject->Frames.clear();
	}
}

TSubclassOf<ULiveLinkRole> FLiveLinkClient::GetSubjectRole_AnyThread(const FLiveLinkSubjectKey& SubjectKey) const
{
	FScopeLock Lock(&State->SubjectsLock);
	const FSubject* Subject = State->FindSubject(SubjectKey);
	return Subject != nullptr ? Subject->Role : TSubclassOf<ULiveLinkRole>();
}

// By name, only the enabled subject answers; the overload that takes a key also answers for a
// disabled one.
TSubclassOf<ULiveLinkRole> FLiveLinkClient::GetSubjectRole_AnyThread(FLiveLinkSubjectName SubjectName) const
{
	FScopeLock Lock(&State->SubjectsLock);
	const FSubject* Subject = State->FindEnabledSubject(SubjectName);
	return Subject != nullptr ? Subject->Role : TSubclassOf<ULiveLinkRole>();
}

bool FLiveLinkClient::DoesSubjectSupportsRole_AnyThread(const FLiveLinkSubjectKey& SubjectKey, TSubclassOf<ULiveLinkRole> SupportedRole) const
{
	// The lock is taken inside this call, and the class test runs after its release. A role
	// supports itself and its parent classes.
	UClass* Role = GetSubjectRole_AnyThread(SubjectKey).Get();
	return Role != nullptr && SupportedRole.Get() != nullptr && Role->IsChildOf(SupportedRole.Get());
}

bool FLiveLinkClient::DoesSubjectSupportsRole_AnyThread(FLiveLinkSubjectName SubjectName, TSubclassOf<ULiveLinkRole> SupportedRole) const
{
	UClass* Role = GetSubjectRole_AnyThread(SubjectName).Get();
	return Role != nullptr && SupportedRole.Get() != nullptr && Role->IsChildOf(SupportedRole.Get());
}

// Hands out the snapshot rather than the live buffer, so calls between two ticks normally agree.
// On false, OutFrame is untouched.
bool FLiveLinkClient::EvaluateFrame_AnyThread(FLiveLinkSubjectName SubjectName, TSubclassOf<ULiveLinkRole> Role, FLiveLinkSubjectFrameData& OutFrame)
{
	FScopeLock Lock(&State->SubjectsLock);
	const FSubject* Subject = State->FindEnabledSubject(SubjectName);
	if (Subject == nullptr || !Subject->SnapshotStaticData.IsValid() || !Subject->SnapshotFrameData.IsValid())
	{
		return false;
	}
	UClass* SubjectRole = Subject->Role.Get();
	// The subject's role must be the requested one or derive from it; an unset request is refused.
	if (Role.Get() == nullptr || SubjectRole == nullptr || !SubjectRole->IsChildOf(Role.Get()))
	{
		return false;
	}
	// Done under the lock, because a tick on another thread may replace the snapshot meanwhile.
	OutFrame.StaticData.InitializeWith(Subject->SnapshotStaticData);
	OutFrame.FrameData.InitializeWith(Subject->SnapshotFrameData);
	return true;
}

// Leaves out subjects marked for removal. The flag for virtual subjects has no effect here.
TArray<FLiveLinkSubjectKey> FLiveLinkClient::GetSubjects(bool bIncludeDisabledSubject, bool /*bIncludeVirtualSubject*/) const
{
	TArray<FLiveLinkSubjectKey> Result;
	FScopeLock Lock(&State->SubjectsLock);
	for (const std::unique_ptr<FSubject>& Subject : State->Subjects)
	{
		if (!Subject->bPendingKill && (Subject->bEnabled || bIncludeDisabledSubject))
		{
			Result.Add(Subject->Key);
		}
	}
	return Result;
}

bool FLiveLinkClient::IsSubjectEnabled(const FLiveLinkSubjectKey& SubjectKey, bool /*bForThisFrame*/) const
{
	FScopeLock Lock(&State->SubjectsLock);
	const FSubject* Subject = State->FindSubject(SubjectKey);
	return Subject != nullptr && Subject->bEnabled;
}

bool FLiveLinkClient::IsSubjectEnabled(FLiveLinkSubjectName SubjectName) const
{
	FScopeLock Lock(&State->SubjectsLock);
	return State->FindEnabledSubject(SubjectName) != nullptr;
}

namespace standin
{
	// Now must be on the same clock as the frames' world times, or the age and rate mean nothing.
	// A disabled subject is found as well.
	bool get_subject_statistics(const FLiveLinkClient& Client, const FLiveLinkSubjectKey& SubjectKey, const double Now, FSubjectStatistics& OutStatistics)
	{
		auto& State = live_link_client_access::state(Client);
		FScopeLock Lock(&State.SubjectsLock);
		const FSubject* Subject = State.FindSubject(SubjectKey);
		if (Subject == nullptr)
		{
			return false;
		}
		OutStatistics = FSubjectStatistics();
		OutStatistics.frames_received = Subject->FramesReceived;
		if (Subject->LastFrameTime >= 0.0)
		{
			// A frame time ahead of Now counts as an age of zero.
			OutStatistics.last_frame_age_seconds = std::max(0.0, Now - Subject->LastFrameTime);
		}
		// The spread of the frames of the last second, so a stream that began half a second ago reads
		// at its real rate, and one that stopped reads zero.
		double Oldest = 0.0;
		double Newest = 0.0;
		int32 Count = 0;
		for (const double Time : Subject->RecentFrameTimes)
		{
			if (Time >= Now - RateWindowSeconds)
			{
				Oldest = Count == 0 ? Time : std::min(Oldest, Time);
				Newest = Count == 0 ? Time : std::max(Newest, Time);
				++Count;
			}
		}
		// Counts the intervals, not the frames: 31 frames spread over 0.5 seconds give 30 / 0.5 =
		// 60. Fewer than two frames, or equal times, leave the rate at zero and avoid a division
		// by zero.
		if (Count >= 2 && Newest > Oldest)
		{
			OutStatistics.frames_per_second = (Count - 1) / (Newest - Oldest);
		}
		return true;
	}

	// Blocks the calling thread. The patience applies to each source in turn, so three stubborn
	// sources at 5 seconds can take 15.
	bool shut_down_all_sources(FLiveLinkClient& Client, double PatienceSeconds, FString& OutProblem)
	{
		auto& State = live_link_client_access::state(Client);
		bool bAllStopped = true;
		std::vector<FSourceEntry> Sources;
		// Emptied up front, so the client no longer lists these sources while they are being shut
		// down.
		Sources.swap(State.Sources);
		for (FSourceEntry& Entry : Sources)
		{
			const double GiveUpAt = FPlatformTime::Seconds() + PatienceSeconds;
			// Asked at least once, even with no patience at all.
			bool bStopped = Entry.Source->RequestSourceShutdown();
			while (!bStopped && FPlatformTime::Seconds() < GiveUpAt)
			{
				FPlatformProcess::Sleep(0.005f);
				bStopped = Entry.Source->RequestSourceShutdown();
			}
			if (!bStopped)
			{
				bAllStopped = false;
				// Problems are appended to whatever text the caller passed in.
				if (!OutProblem.IsEmpty())
				{
					OutProblem += TEXT(", ");
				}
				OutProblem += Entry.Source->GetSourceType().ToString() + TEXT(" did not shut down in time");
			}
			// Done whether or not the source agreed: the client lets go of it either way.
			Entry.Settings->RemoveFromRoot();
			State.ForgetSource(Entry.Guid);
		}
		return bAllStopped;
	}
}
