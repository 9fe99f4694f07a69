// The plug-in window held by something other than the tab manager (a layout being saved, a
// notification, a test) outlives the editor module: with the module shut down and its object
// deleted, while the code stays mapped, the window's fields and buttons must not reach the module.

#include "CoreMinimal.h"
#include "Framework/Docking/TabManager.h"
#include "Modules/ModuleManager.h"
#include "Widgets/Docking/SDockTab.h"
#include "editor_module_fixture.h"
#include "standin/widget_inspection.h"

#include <gtest/gtest.h>

namespace
{
	using PluginWindowLifetime = kelvimo_tests::FLoadedPluginTest;

	TEST_F(PluginWindowLifetime, AWindowHeldPastTheModulesShutDownReadsAndChangesNothing)
	{
		TSharedPtr<SDockTab> Window = FGlobalTabmanager::Get()->TryInvokeTab(FTabId(TEXT("kelvimo")));
		ASSERT_TRUE(Window.IsValid());
		const TSharedPtr<SWidget> Field = standin::find_first(Window->GetContent(), "SNumericEntryBox<uint16>");
		const TSharedPtr<SWidget> Button = standin::find_first(Window->GetContent(), "SButton");
		ASSERT_TRUE(Field.IsValid());
		ASSERT_TRUE(Button.IsValid());
		ASSERT_TRUE(standin::type_into(*Field, "9000"));
		EXPECT_EQ(standin::argument_value(*Field, "Value"), "9000");
		EXPECT_TRUE(standin::click(*Button).IsEventHandled());

		// The module's object goes; its code stays, so what runs now is the window's own bindings.
		ASSERT_TRUE(FModuleManager::Get().UnloadModule(TEXT("kelvimo"), false, false));
		EXPECT_FALSE(FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(TEXT("kelvimo"))).IsValid()) << "closed at shut-down";
		EXPECT_NE(standin::argument_value(*Field, "Value"), "9000");
		standin::type_into(*Field, "9100");
		EXPECT_NE(standin::argument_value(*Field, "Value"), "9100");
		EXPECT_FALSE(standin::click(*Button).IsEventHandled());
		EXPECT_EQ(standin::argument_value(*Button, "Text"), "\"\"");

		// Let go while the code that made the widgets is still there.
		Window.Reset();
	}
}
