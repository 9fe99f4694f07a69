/*
 * Follows start-up callbacks, through which a module adds its menus once the menu system is up. A
 * callback registered early is queued and runs at start-up; one registered later runs at once and
 * has nothing to remove. The tests remove queued callbacks by object or by handle, and drop them
 * all by shutting down. FMenuModule counts its calls, so the order of registering, starting and
 * stopping can be read from Calls.
 */
#include "framework_fixture.h"

#include "ToolMenus.h"

namespace
{
	// Stands in for a module object that defers its menus.
	struct FMenuModule
	{
		int32 Calls = 0;
		void RegisterMenus()
		{
			++Calls;
		}
		// Binds a raw pointer, which does not keep the module alive, so the module must outlive
		// the callback or unregister it first. The same pointer is what lets callbacks be removed
		// by object.
		FSimpleMulticastDelegate::FDelegate Callback()
		{
			return FSimpleMulticastDelegate::FDelegate::CreateRaw(this, &FMenuModule::RegisterMenus);
		}
	};
}

TEST_F(FrameworkTest, StartupCallbackWaitsForTheMenuSystemAndRunsOnce)
{
	FMenuModule Module;
	const FDelegateHandle Handle = UToolMenus::RegisterStartupCallback(Module.Callback());

	EXPECT_TRUE(Handle.IsValid());
	EXPECT_EQ(Module.Calls, 0);
	EXPECT_EQ(standin::pending_startup_callbacks(), 1);

	standin::tool_menus_startup();
	EXPECT_EQ(Module.Calls, 1);
	EXPECT_EQ(standin::pending_startup_callbacks(), 0);

	// The queue was emptied by the first start, so a second one finds nothing to run and Calls
	// stays at 1.
	standin::tool_menus_startup();
	EXPECT_EQ(Module.Calls, 1) << "a start-up callback runs once";
}

TEST_F(FrameworkTest, StartupCallbackRunsAtOnceWhenTheMenuSystemIsUp)
{
	standin::tool_menus_startup();
	FMenuModule Module;

	const FDelegateHandle Handle = UToolMenus::RegisterStartupCallback(Module.Callback());

	EXPECT_EQ(Module.Calls, 1);
	// The callback has already run and was not queued, so there is nothing for a handle to refer
	// to. Callers must not take an invalid handle as a failure.
	EXPECT_FALSE(Handle.IsValid());
	EXPECT_EQ(standin::pending_startup_callbacks(), 0);
	EXPECT_EQ(standin::engine_calls(), (std::vector<std::string>{
										   "ToolMenus startup",
										   "UToolMenus::RegisterStartupCallback(run at once)",
									   }));
}

TEST_F(FrameworkTest, UnregisterByObjectRemovesOnlyThatObjectsCallbacks)
{
	FMenuModule Leaving;
	FMenuModule Staying;
	UToolMenus::RegisterStartupCallback(Leaving.Callback());
	// Registered twice on purpose: the single unregister call below has to remove both, or Calls
	// would not be 0.
	UToolMenus::RegisterStartupCallback(Leaving.Callback());
	UToolMenus::RegisterStartupCallback(Staying.Callback());

	UToolMenus::UnRegisterStartupCallback(&Leaving);
	standin::tool_menus_startup();

	EXPECT_EQ(Leaving.Calls, 0);
	EXPECT_EQ(Staying.Calls, 1);
}

TEST_F(FrameworkTest, UnregisterByHandleRemovesThatCallback)
{
	FMenuModule First;
	FMenuModule Second;
	const FDelegateHandle FirstHandle = UToolMenus::RegisterStartupCallback(First.Callback());
	UToolMenus::RegisterStartupCallback(Second.Callback());

	UToolMenus::UnRegisterStartupCallback(FirstHandle);
	standin::tool_menus_startup();

	EXPECT_EQ(First.Calls, 0);
	EXPECT_EQ(Second.Calls, 1);
}

TEST_F(FrameworkTest, ShutdownDropsPendingCallbacksAndTheMenus)
{
	FMenuModule Module;
	UToolMenus::RegisterStartupCallback(Module.Callback());
	// Shuts down before any start, so the callback is still pending and is dropped; the start that
	// follows has nothing to run.
	standin::tool_menus_shutdown();
	standin::tool_menus_startup();
	EXPECT_EQ(Module.Calls, 0);

	// Get() works here because the system was started again above. The extension gives the second
	// shutdown a menu to drop.
	UToolMenus::Get()->ExtendMenu("Some.Menu");
	standin::tool_menus_shutdown();
	EXPECT_EQ(UToolMenus::TryGet(), nullptr);
	EXPECT_FALSE(UToolMenus::IsToolMenuUIEnabled());
	// Removing an owner with no menu system is harmless.
	UToolMenus::UnregisterOwner(&Module);
}
