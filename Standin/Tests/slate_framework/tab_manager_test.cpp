/*
 * Exercises the global tab manager's nomad tabs from registration through invoking to closing. The
 * tests pair a tab id with a spawner delegate, invoke the id, and compare the returned tab with
 * what the standin functions report about live tabs, spawners and traced calls. The delegates
 * capture the fixture, so Spawns, LastSpawnedId and bCanSpawn are state shared between a test body
 * and the calls the manager makes back into it. A spawner has to be registered before its id is
 * invoked, and an open tab has to be closed before the same id spawns again.
 */
#include "framework_fixture.h"

#include "Framework/Docking/TabManager.h"
#include "Widgets/Docking/SDockTab.h"

namespace
{
	class TabManagerTest : public FrameworkTest
	{
	protected:
		int32 Spawns = 0;
		bool bCanSpawn = true;

		// The lambda holds a raw pointer to the fixture, so it may run only while the test object
		// lives. Counting inside the delegate tells a real spawn from an invoke that merely finds
		// an open tab.
		FOnSpawnTab CountingSpawner()
		{
			return FOnSpawnTab::CreateLambda([this](const FSpawnTabArgs& Args) {
				++Spawns;
				LastSpawnedId = Args.GetTabId();
				return SNew(SDockTab).TabRole(ETabRole::NomadTab);
			});
		}

		// Reads bCanSpawn when the manager asks, not when the delegate is made, so a test can
		// change the answer after registering.
		FCanSpawnTab AskCanSpawn()
		{
			return FCanSpawnTab::CreateLambda([this](const FSpawnTabArgs&) {
				return bCanSpawn;
			});
		}

		FTabId LastSpawnedId;
	};
}

TEST_F(TabManagerTest, InvokeSpawnsOnceThenBringsTheLiveTabForward)
{
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TEXT("tabA"), CountingSpawner());

	const TSharedPtr<SDockTab> First = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("tabA")));
	// A bare FName converts to an FTabId whose InstanceId is INDEX_NONE, so this names the same
	// tab as the call above it.
	const TSharedPtr<SDockTab> Second = FGlobalTabmanager::Get()->TryInvokeTab(FName(TEXT("tabA")));

	ASSERT_TRUE(First.IsValid());
	EXPECT_EQ(First, Second);
	EXPECT_EQ(Spawns, 1);
	EXPECT_EQ(LastSpawnedId.TabType, FName(TEXT("tabA")));
	EXPECT_EQ(LastSpawnedId.InstanceId, INDEX_NONE);
	EXPECT_EQ(FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(TEXT("tabA"))), First);

	const std::vector<standin::live_tab> Live = standin::live_tabs();
	ASSERT_EQ(Live.size(), 1u);
	EXPECT_EQ(Live[0].tab_id.TabType, FName(TEXT("tabA")));
	// Two invokes give a count of 1: spawning the tab and bringing it forward are not both
	// counted.
	EXPECT_EQ(Live[0].times_drawn_attention, 1);
}

TEST_F(TabManagerTest, ClosedTabIsSpawnedAfreshOnTheNextInvoke)
{
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TEXT("tabA"), CountingSpawner());
	const TSharedPtr<SDockTab> First = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("tabA")));

	// First still holds the tab object here, so the tab must leave the live list because it was
	// closed, not because its last reference went away.
	First->RequestCloseTab();
	EXPECT_TRUE(standin::live_tabs().empty());
	EXPECT_FALSE(FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(TEXT("tabA"))).IsValid());

	const TSharedPtr<SDockTab> Second = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("tabA")));
	EXPECT_EQ(Spawns, 2);
	// First keeps the old tab's memory in use, so a new tab cannot get the same address and the
	// comparison is reliable.
	EXPECT_NE(Second, First);

	EXPECT_TRUE(standin::close_tab(FTabId(TEXT("tabA"))));
	// The call above already closed the tab, and with nothing left to close the result is false.
	EXPECT_FALSE(standin::close_tab(FTabId(TEXT("tabA"))));
	EXPECT_TRUE(standin::live_tabs().empty());
}

TEST_F(TabManagerTest, InvokingATabWithoutSpawnerGivesNull)
{
	EXPECT_FALSE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("nobody"))).IsValid());
	EXPECT_TRUE(standin::live_tabs().empty());
}

TEST_F(TabManagerTest, CanSpawnFalseSpawnsNothing)
{
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TEXT("tabA"), CountingSpawner(), AskCanSpawn());
	bCanSpawn = false;
	EXPECT_FALSE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("tabA"))).IsValid());
	EXPECT_EQ(Spawns, 0);

	// The registration is unchanged, so this passes only if the can-spawn delegate is asked again
	// at the next invoke; an answer kept from the first one would still refuse.
	bCanSpawn = true;
	EXPECT_TRUE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("tabA"))).IsValid());
}

TEST_F(TabManagerTest, SpawnerKeepsWhatItsChainedSettersSet)
{
	// The setters are chained on what registration returns and run after the spawner is stored, so
	// they must change the stored entry itself; a changed copy would not show up in
	// find_tab_spawner.
	FGlobalTabmanager::Get()
		->RegisterNomadTabSpawner(TEXT("tabA"), CountingSpawner())
		.SetDisplayName(FText::FromString(TEXT("Tab A")))
		.SetMenuType(ETabSpawnerMenuType::Hidden);

	standin::tab_spawner_info Info;
	ASSERT_TRUE(standin::find_tab_spawner(TEXT("tabA"), Info));
	EXPECT_EQ(Info.display_name.ToString(), TEXT("Tab A"));
	EXPECT_EQ(Info.menu_type, ETabSpawnerMenuType::Hidden);
	EXPECT_TRUE(Info.bNomad);
	// Registering with two arguments leaves the can-spawn delegate unbound, and
	// CanSpawnFalseSpawnsNothing shows the three-argument form.
	EXPECT_FALSE(Info.bCanSpawnBound);
	EXPECT_TRUE(FGlobalTabmanager::Get()->HasTabSpawner(TEXT("tabA")));
}

TEST_F(TabManagerTest, UnregisteredSpawnerIsGoneButItsOpenTabStays)
{
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TEXT("tabA"), CountingSpawner());
	const TSharedPtr<SDockTab> Open = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("tabA")));
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(TEXT("tabA"));

	EXPECT_FALSE(FGlobalTabmanager::Get()->HasTabSpawner(TEXT("tabA")));
	EXPECT_TRUE(standin::nomad_tab_spawner_ids().empty());
	EXPECT_EQ(FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(TEXT("tabA"))), Open);

	// The tab has to be closed first: while it is live, an invoke could return it without needing
	// a spawner, and the null result below would not be reached.
	Open->RequestCloseTab();
	EXPECT_FALSE(FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("tabA"))).IsValid());
	// The whole trace is compared, in order, so this also shows that the invokes and the close add
	// no entries of their own.
	EXPECT_EQ(standin::engine_calls(), (std::vector<std::string>{
										   "FGlobalTabmanager::RegisterNomadTabSpawner(tabA)",
										   "FGlobalTabmanager::UnregisterNomadTabSpawner(tabA)",
									   }));
}

TEST_F(TabManagerTest, RegisteringTheSameNomadSpawnerTwiceEnsuresAndReplacesIt)
{
	int32 OtherSpawns = 0;
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TEXT("tabA"), CountingSpawner());
	// The check below uses the difference from this reading, so ensures counted earlier do not
	// disturb it.
	const int32 EnsuresBefore = standin::ensure_failure_count();
	// Captures a local by reference, so this spawner must not be invoked once the test body has
	// returned.
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(TEXT("tabA"), FOnSpawnTab::CreateLambda([&OtherSpawns](const FSpawnTabArgs&) {
		++OtherSpawns;
		return SNew(SDockTab);
	}));

	EXPECT_EQ(standin::ensure_failure_count(), EnsuresBefore + 1);
	EXPECT_EQ(standin::nomad_tab_spawner_ids().size(), 1u);
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("tabA")));
	// Spawns stays 0 and OtherSpawns becomes 1, which shows that the later registration won and
	// that the first delegate is not called as well.
	EXPECT_EQ(Spawns, 0);
	EXPECT_EQ(OtherSpawns, 1);
}
