// FLiveLinkClient: what sources push from any thread becomes visible at the client's tick, as
// snapshots that evaluations copy; subjects, sources and the modular feature come and go with it.

#include "Features/IModularFeatures.h"
#include "LiveLinkClient.h"
#include "Roles/LiveLinkAnimationRole.h"
#include "Roles/LiveLinkAnimationTypes.h"
#include "Roles/LiveLinkBasicRole.h"
#include "standin/live_link_client_inspection.h"
#include "standin/log_testing.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace
{
	// A source that pushes nothing itself: the tests push through the client it was given.
	class FTestSource : public ILiveLinkSource
	{
	public:
		virtual void ReceiveClient(ILiveLinkClient* InClient, FGuid InSourceGuid) override
		{
			// Plain pointer to the fixture's client, which the source does not own.
			Client = InClient;
			Guid = InSourceGuid;
		}
		virtual void InitializeSettings(ULiveLinkSourceSettings* Settings) override
		{
			InitializedSettings = Settings;
		}
		virtual void Update() override
		{
			++UpdateCount;
		}
		virtual bool IsSourceStillValid() const override
		{
			return true;
		}
		virtual bool RequestSourceShutdown() override
		{
			++ShutdownRequests;
			// The answer decides whether the client may let go of the source. Requests are counted
			// even when refused, so a test can see that the client asked.
			return bAgreeToShutDown;
		}
		virtual FText GetSourceType() const override
		{
			return FText::FromString(TEXT("Test"));
		}
		virtual FText GetSourceMachineName() const override
		{
			return FText::FromString(TEXT("here"));
		}
		virtual FText GetSourceStatus() const override
		{
			return FText::FromString(TEXT("fine"));
		}

		ILiveLinkClient* Client = nullptr;
		FGuid Guid;
		ULiveLinkSourceSettings* InitializedSettings = nullptr;
		// Goes up once for each Tick or ForceTick of the client.
		int32 UpdateCount = 0;
		int32 ShutdownRequests = 0;
		// Set to false to make the source refuse, which keeps it registered until a later tick
		// gets a yes.
		bool bAgreeToShutDown = true;
	};

	constexpr int32 BoneCount = 3;

	// Parents are filled together with the names, so this skeleton passes the animation role's
	// check whatever the bone count.
	FLiveLinkStaticDataStruct MakeSkeleton(int32 Bones = BoneCount)
	{
		FLiveLinkStaticDataStruct Data(FLiveLinkSkeletonStaticData::StaticStruct());
		FLiveLinkSkeletonStaticData* Skeleton = Data.Cast<FLiveLinkSkeletonStaticData>();
		for (int32 Index = 0; Index < Bones; ++Index)
		{
			Skeleton->BoneNames.Add(FName(*FString::Printf(TEXT("bone_%d"), Index)));
			Skeleton->BoneParents.Add(Index - 1);
		}
		return Data;
	}

	// A frame whose root translation X carries Marker, so the tests can tell frames apart.
	FLiveLinkFrameDataStruct MakeFrame(double Marker, int32 Transforms = BoneCount)
	{
		FLiveLinkFrameDataStruct Data(FLiveLinkAnimationFrameData::StaticStruct());
		FLiveLinkAnimationFrameData* Frame = Data.Cast<FLiveLinkAnimationFrameData>();
		for (int32 Index = 0; Index < Transforms; ++Index)
		{
			// Only the root carries the marker; the other bones stay at the origin. A Transforms
			// count other than the skeleton's gives a frame that does not fit.
			Frame->Transforms.Add(FTransform(FVector(Index == 0 ? Marker : 0.0, 0.0, 0.0)));
		}
		return Data;
	}

	// Sets the time given by the source apart from the order of pushing, so tests can send frames
	// out of order. The zero offset leaves SourceTime unchanged.
	FLiveLinkFrameDataStruct MakeFrameAt(double Marker, double SourceTime)
	{
		FLiveLinkFrameDataStruct Data = MakeFrame(Marker);
		Data.GetBaseData()->WorldTime = FLiveLinkWorldTime(SourceTime, 0.0);
		return Data;
	}

	// Gives each test a fresh client with one registered source. Key names the subject "Body" of
	// that source, but the subject does not exist until static data for it has been pushed and a
	// tick has taken it in.
	class LiveLinkClient : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			Source = MakeShared<FTestSource>();
			SourceGuid = Client.AddSource(Source);
			Key = FLiveLinkSubjectKey(SourceGuid, TEXT("Body"));
		}

		void PushSkeleton(const FLiveLinkSubjectKey& InKey, int32 Bones = BoneCount)
		{
			// This only queues the data. A test has to tick the client before the subject can be
			// seen.
			Client.PushSubjectStaticData_AnyThread(InKey, ULiveLinkAnimationRole::StaticClass(), MakeSkeleton(Bones));
		}

		// The root X of the frame the named subject shows, or NaN when evaluation fails.
		double Evaluate(const TCHAR* Name = TEXT("Body"))
		{
			FLiveLinkSubjectFrameData Frame;
			if (!Client.EvaluateFrame_AnyThread(FName(Name), ULiveLinkAnimationRole::StaticClass(), Frame))
			{
				// NaN equals nothing, not even itself, so comparing it with a marker fails as it
				// should when no frame is shown. Absence has to be tested with std::isnan.
				return std::nan("");
			}
			return Frame.FrameData.Cast<FLiveLinkAnimationFrameData>()->Transforms[0].GetTranslation().X;
		}

		ULiveLinkSourceSettings& Settings()
		{
			// Returns the live object, so changes made through it reach the client. The source
			// must still be registered, as the lookup result is dereferenced without a check.
			return *Client.GetSourceSettings(SourceGuid);
		}

		FLiveLinkClient Client;
		TSharedPtr<FTestSource> Source;
		FGuid SourceGuid;
		FLiveLinkSubjectKey Key;
	};
}

TEST_F(LiveLinkClient, AddSourceGivesTheSourceItsClientGuidAndARootedSettingsObject)
{
	EXPECT_EQ(Source->Client, &Client);
	EXPECT_EQ(Source->Guid, SourceGuid);
	EXPECT_TRUE(SourceGuid.IsValid());
	ASSERT_NE(Source->InitializedSettings, nullptr);
	// The source was handed the same object that the client gives out later, not a copy of it.
	EXPECT_EQ(Source->InitializedSettings, Client.GetSourceSettings(SourceGuid));
	EXPECT_TRUE(Source->InitializedSettings->IsRooted());
	EXPECT_EQ(Source->InitializedSettings->BufferSettings.MaxNumberOfFrameToBuffered, 10);
	EXPECT_EQ(Source->InitializedSettings->Mode, ELiveLinkSourceMode::EngineTime);
	EXPECT_EQ(Client.GetSources(), TArray<FGuid>{SourceGuid});

	int32 Ticked = 0;
	// The lambda refers to a local variable, so the client must not be ticked after this test body
	// returns.
	Client.OnLiveLinkTicked().AddLambda([&Ticked]() {
		++Ticked;
	});
	Client.ForceTick();
	Client.Tick();
	// ForceTick and Tick each do a full update: one call to the source and one broadcast apiece.
	EXPECT_EQ(Source->UpdateCount, 2);
	EXPECT_EQ(Ticked, 2);
}

TEST_F(LiveLinkClient, PushedDataIsInvisibleUntilTheNextTick)
{
	PushSkeleton(Key);
	Client.PushSubjectFrameData_AnyThread(Key, MakeFrame(7.0));
	// Evaluation, the subject list and the role lookup must all still know nothing, as the pushes
	// are only waiting in the queue.
	EXPECT_TRUE(std::isnan(Evaluate()));
	EXPECT_TRUE(Client.GetSubjects(true, false).IsEmpty());
	EXPECT_EQ(Client.GetSubjectRole_AnyThread(Key).Get(), nullptr);

	Client.Tick();
	EXPECT_EQ(Evaluate(), 7.0);
	EXPECT_EQ(Client.GetSubjectRole_AnyThread(Key).Get(), ULiveLinkAnimationRole::StaticClass());

	// The evaluation is a copy: the frame the client keeps is not changed through it.
	FLiveLinkSubjectFrameData Frame;
	ASSERT_TRUE(Client.EvaluateFrame_AnyThread(FName(TEXT("Body")), ULiveLinkAnimationRole::StaticClass(), Frame));
	// Overwrites the root in the caller's frame. If evaluation shared its storage with the buffer,
	// the next call would show 0 instead of 7.
	Frame.FrameData.Cast<FLiveLinkAnimationFrameData>()->Transforms[0] = FTransform::Identity;
	EXPECT_EQ(Evaluate(), 7.0);
	EXPECT_NE(Frame.FrameData.GetBaseData()->FrameId, INDEX_NONE) << "accepted frames get an id";
	EXPECT_GT(Frame.FrameData.GetBaseData()->ArrivalTime, 0.0);
}

TEST_F(LiveLinkClient, StaticDataPushedAgainDropsTheBufferedFrames)
{
	PushSkeleton(Key);
	Client.PushSubjectFrameData_AnyThread(Key, MakeFrame(1.0));
	Client.Tick();
	ASSERT_EQ(Evaluate(), 1.0);

	// The skeleton is identical to the first one; pushing it again is enough to empty the buffer,
	// whether or not anything changed.
	PushSkeleton(Key);
	Client.Tick();
	EXPECT_TRUE(std::isnan(Evaluate())) << "no frame since the new static data";
	// The subject itself survives the reset and stays enabled; it just has nothing to show until a
	// new frame arrives.
	EXPECT_TRUE(Client.IsSubjectEnabled(Key, false));

	Client.PushSubjectFrameData_AnyThread(Key, MakeFrame(2.0));
	Client.Tick();
	EXPECT_EQ(Evaluate(), 2.0);
}

TEST_F(LiveLinkClient, FramesThatDoNotFitAreDroppedAndOnlyAMisfitIsReportedOnce)
{
	struct FRow
	{
		const char* Name;
		bool bPushStatic;
		int32 Transforms;
		int32 ErrorLines;
	};
	// A frame of the wrong size is an error worth one line, however often it repeats. A frame that
	// comes before its static data is dropped silently.
	const FRow Rows[] = {
		{"a transform missing", true, BoneCount - 1, 1},
		{"a transform too many", true, BoneCount + 1, 1},
		{"before any static data", false, BoneCount, 0},
	};
	int32 Subject = 0;
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		// Each row gets a subject of its own, so neither the static data nor the already-reported
		// state of an earlier row can affect it.
		const FString Name = FString::Printf(TEXT("Subject%d"), ++Subject);
		const FLiveLinkSubjectKey RowKey(SourceGuid, FName(*Name));
		// Created anew for each row, so the count below covers the errors of this row only.
		standin::FLogCapture Log;
		if (Row.bPushStatic)
		{
			PushSkeleton(RowKey);
		}
		for (int32 Push = 0; Push < 3; ++Push)
		{
			Client.PushSubjectFrameData_AnyThread(RowKey, MakeFrame(1.0, Row.Transforms));
			// Ticking after each push makes the client meet the misfit in three separate updates,
			// which is what shows that the report is not repeated.
			Client.Tick();
		}
		EXPECT_TRUE(std::isnan(Evaluate(*Name)));
		EXPECT_EQ(Log.LinesIn(TEXT("LogLiveLink"), ELogVerbosity::Error).Num(), Row.ErrorLines);

		// A frame that fits still gets through afterwards.
		PushSkeleton(RowKey);
		Client.PushSubjectFrameData_AnyThread(RowKey, MakeFrame(5.0));
		Client.Tick();
		EXPECT_EQ(Evaluate(*Name), 5.0);
	}
}

TEST_F(LiveLinkClient, OfTwoSourcesPushingOneNameOnlyTheFirstSubjectIsEnabled)
{
	TSharedPtr<FTestSource> Second = MakeShared<FTestSource>();
	const FGuid SecondGuid = Client.AddSource(Second);
	const FLiveLinkSubjectKey SecondKey(SecondGuid, TEXT("Body"));
	// The subject names are equal; the keys differ only in the source's guid.
	ASSERT_NE(Key, SecondKey);

	// Key comes first in both respects: its source was added first and its data is pushed first.
	PushSkeleton(Key);
	PushSkeleton(SecondKey);
	Client.PushSubjectFrameData_AnyThread(Key, MakeFrame(1.0));
	Client.PushSubjectFrameData_AnyThread(SecondKey, MakeFrame(2.0));
	Client.Tick();

	EXPECT_TRUE(Client.IsSubjectEnabled(Key, false));
	EXPECT_FALSE(Client.IsSubjectEnabled(SecondKey, false));
	// The first argument asks for disabled subjects too. Without it only the winner is listed;
	// with it, both.
	EXPECT_EQ(Client.GetSubjects(false, false), TArray<FLiveLinkSubjectKey>{Key});
	EXPECT_EQ(Client.GetSubjects(true, false).Num(), 2);
	// Evaluation goes by name alone, so it must pick the enabled subject with marker 1 and not the
	// later one with marker 2.
	EXPECT_EQ(Evaluate(), 1.0);
}

TEST_F(LiveLinkClient, RemovingASubjectTakesEffectAtTheNextTick)
{
	PushSkeleton(Key);
	Client.PushSubjectFrameData_AnyThread(Key, MakeFrame(1.0));
	Client.Tick();

	Client.RemoveSubject_AnyThread(Key);
	// Evaluation stops right away, while the subject list is cleared only by the tick that
	// follows.
	EXPECT_TRUE(std::isnan(Evaluate())) << "flagged for removal: no longer evaluated";
	Client.Tick();
	EXPECT_TRUE(Client.GetSubjects(true, false).IsEmpty());

	// What was pushed before a removal does not bring the subject back.
	PushSkeleton(Key);
	Client.PushSubjectFrameData_AnyThread(Key, MakeFrame(2.0));
	// Static data and a frame are both still queued when the removal comes, so the removal has to
	// win over them as well.
	Client.RemoveSubject_AnyThread(Key);
	Client.Tick();
	EXPECT_TRUE(Client.GetSubjects(true, false).IsEmpty());
}

TEST_F(LiveLinkClient, RemovingASourceShutsItDownAndRemovesItsSubjects)
{
	PushSkeleton(Key);
	Client.PushSubjectFrameData_AnyThread(Key, MakeFrame(1.0));
	Client.Tick();
	// Fetched now because the settings can no longer be looked up by guid once the source is gone.
	ULiveLinkSourceSettings* SourceSettings = &Settings();

	Source->bAgreeToShutDown = false;
	ASSERT_TRUE(Client.RemoveSource(SourceGuid));
	EXPECT_TRUE(Client.GetSources().IsEmpty());
	// A source waiting to shut down is hidden from the plain list and appears only when the
	// argument is true.
	EXPECT_EQ(Client.GetSources(true).Num(), 1);
	Client.Tick();
	EXPECT_EQ(Source->ShutdownRequests, 1);
	EXPECT_EQ(Client.GetSources(true).Num(), 1) << "kept until it agrees";

	Source->bAgreeToShutDown = true;
	Client.Tick();
	EXPECT_TRUE(Client.GetSources(true).IsEmpty());
	EXPECT_TRUE(Client.GetSubjects(true, false).IsEmpty());
	EXPECT_TRUE(std::isnan(Evaluate()));
	// The client roots the settings while the source is registered and has to undo that when it
	// lets go. The pointer is still read here, so removing a source must not delete the object
	// itself.
	EXPECT_FALSE(SourceSettings->IsRooted());
	// The guid is unknown by now, and a second removal reports that by returning false.
	EXPECT_FALSE(Client.RemoveSource(SourceGuid));
}

TEST_F(LiveLinkClient, EvaluationNeedsTheSubjectsRoleOrOneItDerivesFrom)
{
	PushSkeleton(Key);
	Client.PushSubjectFrameData_AnyThread(Key, MakeFrame(1.0));
	Client.Tick();

	struct FRow
	{
		const char* Name;
		UClass* Role;
		bool bEvaluates;
	};
	const FRow Rows[] = {
		{"its own role", ULiveLinkAnimationRole::StaticClass(), true},
		{"a role it derives from", ULiveLinkBasicRole::StaticClass(), true},
		{"no role", nullptr, false},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		FLiveLinkSubjectFrameData Frame;
		EXPECT_EQ(Client.EvaluateFrame_AnyThread(FName(TEXT("Body")), Row.Role, Frame), Row.bEvaluates);
		// The query and the evaluation must agree, so that code which asks first is not refused
		// afterwards.
		EXPECT_EQ(Client.DoesSubjectSupportsRole_AnyThread(Key, Row.Role), Row.bEvaluates);
	}

	// A basic subject cannot be evaluated as an animation one.
	const FLiveLinkSubjectKey CurveKey(SourceGuid, TEXT("Curves"));
	// Neither names nor values are set, so both counts are zero and the frame is accepted as
	// fitting.
	Client.PushSubjectStaticData_AnyThread(CurveKey, ULiveLinkBasicRole::StaticClass(), FLiveLinkStaticDataStruct(FLiveLinkBaseStaticData::StaticStruct()));
	Client.PushSubjectFrameData_AnyThread(CurveKey, FLiveLinkFrameDataStruct(FLiveLinkBaseFrameData::StaticStruct()));
	Client.Tick();
	FLiveLinkSubjectFrameData Frame;
	EXPECT_TRUE(Client.EvaluateFrame_AnyThread(FName(TEXT("Curves")), ULiveLinkBasicRole::StaticClass(), Frame));
	// Roles convert only towards the base: an animation subject can serve as a basic one, but a
	// basic subject has no transforms to offer.
	EXPECT_FALSE(Client.EvaluateFrame_AnyThread(FName(TEXT("Curves")), ULiveLinkAnimationRole::StaticClass(), Frame));
	EXPECT_FALSE(Client.EvaluateFrame_AnyThread(FName(TEXT("Nobody")), ULiveLinkBasicRole::StaticClass(), Frame));
}

TEST_F(LiveLinkClient, LatestModeShowsTheNewestFrameBySourceTimeNotByArrival)
{
	Settings().Mode = ELiveLinkSourceMode::Latest;
	PushSkeleton(Key);
	struct FRow
	{
		const char* Name;
		int32 LatestOffset;
		double Expected;
	};
	// Sorted by source time the buffer holds 1, 2, 3, 4, 5, and the offset counts back from the
	// end: 0 gives 5, 1 gives 4 and 4 gives 1. An offset of 9 goes past the start and stops at the
	// oldest frame instead of failing.
	const FRow Rows[] = {
		{"newest", 0, 5.0},
		{"one back", 1, 4.0},
		{"back to the oldest", 4, 1.0},
		{"further back than the buffer holds", 9, 1.0},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.Name);
		Settings().BufferSettings.LatestOffset = Row.LatestOffset;
		// Frames left over from the previous row would put two frames at each time, and one step
		// back could then show 5 again instead of 4.
		Client.ClearSubjectsFrames_AnyThread(Key);
		// The marker is the source time; the newest frame arrives second.
		for (const double Time : {2.0, 5.0, 1.0, 4.0, 3.0})
		{
			Client.PushSubjectFrameData_AnyThread(Key, MakeFrameAt(Time, Time));
		}
		Client.Tick();
		EXPECT_EQ(Evaluate(), Row.Expected);
	}
}

TEST_F(LiveLinkClient, TheBufferKeepsAtMostMaxNumberOfFrameToBufferedFrames)
{
	Settings().Mode = ELiveLinkSourceMode::Latest;
	Settings().BufferSettings.MaxNumberOfFrameToBuffered = 3;
	// Far enough back to reach the oldest frame the buffer could hold.
	Settings().BufferSettings.LatestOffset = 100;
	PushSkeleton(Key);
	for (int32 Time = 1; Time <= 10; ++Time)
	{
		Client.PushSubjectFrameData_AnyThread(Key, MakeFrameAt(Time, Time));
	}
	Client.Tick();
	EXPECT_EQ(Evaluate(), 8.0) << "frames 8, 9 and 10 are kept";

	Settings().BufferSettings.MaxNumberOfFrameToBuffered = 2;
	// No frame is pushed in between, so the tick itself has to apply the lower limit. Frame 8
	// goes, and 9 becomes the oldest.
	Client.Tick();
	EXPECT_EQ(Evaluate(), 9.0) << "a smaller buffer is trimmed at the next tick";
}

TEST_F(LiveLinkClient, StatisticsCountFramesAndTellTheAgeOfTheLastOne)
{
	standin::FSubjectStatistics Statistics;
	// An unknown subject gives false, which is different from a known subject without frames,
	// checked next.
	EXPECT_FALSE(standin::get_subject_statistics(Client, Key, 100.0, Statistics));

	PushSkeleton(Key);
	Client.Tick();
	ASSERT_TRUE(standin::get_subject_statistics(Client, Key, 100.0, Statistics));
	EXPECT_EQ(Statistics.frames_received, 0);
	// A negative age stands for "no frame yet", as zero would mean that one was made just now.
	EXPECT_LT(Statistics.last_frame_age_seconds, 0.0);
	EXPECT_EQ(Statistics.frames_per_second, 0.0);

	// Two frames half a second apart, then five a tenth of a second apart, the last made at 100 s.
	const std::vector<double> Made = {98.0, 98.5, 99.6, 99.7, 99.8, 99.9, 100.0};
	for (std::size_t Index = 0; Index < Made.size(); ++Index)
	{
		FLiveLinkFrameDataStruct Frame = MakeFrame(double(Index));
		Frame.GetBaseData()->WorldTime = FLiveLinkWorldTime(Made[Index], 0.0);
		// The frame is handed over to the client, so it must not be used after this line.
		Client.PushSubjectFrameData_AnyThread(Key, MoveTemp(Frame));
	}
	Client.Tick();

	struct FRow
	{
		const char* What;
		double Now;
		double Age;
		double Rate;
	};
	// At 100 s the last second holds the five frames from 99.6 to 100.0: four gaps in 0.4 s, a
	// rate of 10. All seven frames would give six gaps in 2 s, a rate of 3. At 101.5 s the window
	// starts at 100.5, after the last frame, so the rate is zero.
	const FRow Rows[] = {
		{"as the last frame is made: the rate of the last second, not of the slow start", 100.0, 0.0, 10.0},
		{"a quarter of a second later", 100.25, 0.25, 10.0},
		{"a sender that stopped: no frame in the last second reads zero", 101.5, 1.5, 0.0},
	};
	for (const FRow& Row : Rows)
	{
		SCOPED_TRACE(Row.What);
		ASSERT_TRUE(standin::get_subject_statistics(Client, Key, Row.Now, Statistics));
		EXPECT_EQ(Statistics.frames_received, int64(Made.size()));
		EXPECT_NEAR(Statistics.last_frame_age_seconds, Row.Age, 1e-9);
		EXPECT_NEAR(Statistics.frames_per_second, Row.Rate, 1e-6);
	}
}

TEST(LiveLinkClientFeature, TheClientIsTheLiveLinkModularFeatureWhileItLives)
{
	IModularFeatures& Features = IModularFeatures::Get();
	EXPECT_EQ(ILiveLinkClient::ModularFeatureName, FName(TEXT("ModularFeature_LiveLinkClient")));
	// Holds only while no other client is alive in the process, so a client that outlived its own
	// test would make this fail.
	EXPECT_FALSE(Features.IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName));
	EXPECT_EQ(Features.GetModularFeatureImplementation(ILiveLinkClient::ModularFeatureName, 0), nullptr);
	{
		// The constructor registers the feature and the destructor withdraws it; the block limits
		// the client's life so that both can be observed.
		FLiveLinkClient Client;
		ASSERT_TRUE(Features.IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName));
		EXPECT_EQ(&Features.GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName), &Client);
		EXPECT_EQ(Features.GetModularFeatureImplementationCount(ILiveLinkClient::ModularFeatureName), 1);
	}
	EXPECT_FALSE(Features.IsModularFeatureAvailable(ILiveLinkClient::ModularFeatureName));
}

// GoogleTest runs suites whose names end in DeathTest ahead of the others, so the child process is
// started before the thread test below creates its thread.
TEST(LiveLinkClientFeatureDeathTest, GettingAnAbsentFeatureStops)
{
	// This lookup returns a reference and cannot report absence, so it stops the program.
	// GetModularFeatureImplementation is the one that returns null.
	EXPECT_DEATH(IModularFeatures::Get().GetModularFeature<ILiveLinkClient>(ILiveLinkClient::ModularFeatureName), "ModularFeature_LiveLinkClient");
}

// One thread pushes frames with rising source times while this one ticks and evaluates. The shown
// frame must never go back, and in the end nothing may be missing.
TEST_F(LiveLinkClient, AThreadPushesWhileTheGameThreadTicksAndEvaluates)
{
	// Set before the thread starts, as the settings object is changed without a lock.
	Settings().Mode = ELiveLinkSourceMode::Latest;
	constexpr int32 FrameCount = 2000;
	std::atomic<bool> bDone{false};
	std::thread Receiver([this, &bDone]() {
		PushSkeleton(Key);
		for (int32 Index = 1; Index <= FrameCount; ++Index)
		{
			Client.PushSubjectFrameData_AnyThread(Key, MakeFrameAt(Index, Index));
			// A pause now and then gives the ticking thread a chance to run between pushes, so the
			// two really interleave.
			if (Index % 100 == 0)
			{
				std::this_thread::yield();
			}
		}
		bDone = true;
	});

	// Bounds the loop if the pushing thread is slow. The join below still waits for that thread to
	// end.
	const auto GiveUpAt = std::chrono::steady_clock::now() + std::chrono::seconds(30);
	double Previous = 0.0;
	bool bInOrder = true;
	while (std::chrono::steady_clock::now() < GiveUpAt)
	{
		// Has to be read before the tick. If it is true here, every push came earlier and the tick
		// below takes in the last of them. Read after the tick, it could turn true for frames that
		// the tick had missed, and the loop would end too early.
		const bool bReceiverDone = bDone;
		Client.Tick();
		const double Shown = Evaluate();
		if (!std::isnan(Shown))
		{
			// Equal values are fine, because a tick without new frames shows the same frame again.
			bInOrder = bInOrder && Shown >= Previous;
			Previous = Shown;
		}
		if (bReceiverDone)
		{
			break;
		}
	}
	// Comes before the assertions, because a failed ASSERT returns from the test and destroying a
	// thread that was not joined ends the program.
	Receiver.join();
	ASSERT_TRUE(bDone) << "the pushing thread did not finish within 30 s";
	EXPECT_TRUE(bInOrder) << "the shown frame went back in time";
	EXPECT_EQ(Evaluate(), double(FrameCount)) << "the last tick applied everything pushed before it";
	standin::FSubjectStatistics Statistics;
	ASSERT_TRUE(standin::get_subject_statistics(Client, Key, double(FrameCount), Statistics));
	// The 2000 frames stay below the 2048 that one tick takes in, so none is lost even if they all
	// arrive between two ticks.
	EXPECT_EQ(Statistics.frames_received, FrameCount);
}

TEST_F(LiveLinkClient, ATickTakesInAtMostWhatTheEngineTakesPerUpdate)
{
	// Pushed faster than the client ticks: the oldest frames go, the newest 2048 are taken in.
	PushSkeleton(Key);
	// Takes the static data in first, so that the next tick deals with nothing but frames.
	Client.Tick();
	Settings().Mode = ELiveLinkSourceMode::Latest;
	// Larger than 2048, so the limit seen below is that of a single update and not the size of the
	// buffer.
	Settings().BufferSettings.MaxNumberOfFrameToBuffered = 4096;
	for (int32 Push = 0; Push < 5000; ++Push)
	{
		Client.PushSubjectFrameData_AnyThread(Key, MakeFrameAt(double(Push), double(Push)));
	}
	Client.Tick();
	standin::FSubjectStatistics Statistics;
	ASSERT_TRUE(standin::get_subject_statistics(Client, Key, 4999.0, Statistics));
	EXPECT_EQ(Statistics.frames_received, 2048);
	EXPECT_EQ(Evaluate(), 4999.0);
	// Frames 2952 to 4999 are kept, which makes 2048. Going back 2047 from the newest reaches
	// 2952.
	Settings().BufferSettings.LatestOffset = 2047;
	Client.Tick();
	EXPECT_EQ(Evaluate(), 4999.0 - 2047.0) << "the oldest frame kept";

	// Static data beyond 256 between two ticks is thrown away, with one error.
	standin::FLogCapture Log;
	for (int32 Subject = 0; Subject < 300; ++Subject)
	{
		PushSkeleton(FLiveLinkSubjectKey(SourceGuid, FName(*FString::Printf(TEXT("Extra%d"), Subject))));
	}
	Client.Tick();
	// "Body" was there already, and 256 of the 300 new subjects get in. The other 44 are dropped
	// together under the single error checked next.
	EXPECT_EQ(Client.GetSubjects(true, false).Num(), 1 + 256);
	EXPECT_EQ(Log.LinesIn(TEXT("LogLiveLink"), ELogVerbosity::Error).Num(), 1);
}
