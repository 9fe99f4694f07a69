// SDockTab: its role, its content, and closing (once, and only when it may close).

#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Text/STextBlock.h"
#include "standin/framework_testing.h"
#include "standin/widget_inspection.h"

#include <gtest/gtest.h>

TEST(DockTab, RoleDefaultsToPanelTabAndContentIsTheOneChild)
{
	// With no content slot given, the tab still has content, the null widget, so GetContent can be
	// dereferenced on a bare tab.
	TSharedRef<SDockTab> Panel = SNew(SDockTab);
	EXPECT_EQ(Panel->GetTabRole(), PanelTab);
	EXPECT_EQ(standin::type_of(*Panel->GetContent()), "SNullWidget");

	TSharedRef<SDockTab> Nomad = SNew(SDockTab).TabRole(ETabRole::NomadTab).Label(FText::FromString(TEXT("kelvimo")))[SNew(STextBlock)];
	EXPECT_EQ(Nomad->GetTabRole(), NomadTab);
	EXPECT_EQ(Nomad->GetTabLabel().ToString(), FString(TEXT("kelvimo")));
	EXPECT_EQ(standin::type_of(*Nomad->GetContent()), "STextBlock");
	EXPECT_EQ(standin::argument_value(*Nomad, "TabRole"), "NomadTab");
	EXPECT_EQ(standin::find_all(Nomad, "STextBlock").size(), 1u);

	TSharedRef<STextBlock> Replacement = SNew(STextBlock);
	Nomad->SetContent(Replacement);
	EXPECT_EQ(Nomad->GetContent(), Replacement);
	// SetContent has to set the new widget's parent as well as store it. The cast gives both sides
	// the same base pointer type, so the addresses can be compared.
	EXPECT_EQ(Replacement->GetParentWidget().Get(), static_cast<SWidget*>(&Nomad.Get()));
}

TEST(DockTab, ClosingRunsOnTabClosedAndObserversOnce)
{
	std::vector<std::string> Calls;
	TSharedRef<SDockTab> Tab = SNew(SDockTab).OnTabClosed_Lambda([&Calls](TSharedRef<SDockTab>) {
		Calls.push_back("OnTabClosed");
	});
	// The observer gets the tab itself rather than a copy, hence the comparison of addresses.
	standin::observe_tab_close(*Tab, [&Calls, &Tab](const TSharedRef<SDockTab>& Closed) {
		EXPECT_EQ(&Closed.Get(), &Tab.Get());
		Calls.push_back("observer");
	});

	EXPECT_FALSE(standin::is_tab_closed(*Tab));
	EXPECT_TRUE(Tab->RequestCloseTab());
	// A request on a tab that is already closed returns true again but runs nothing, so true means
	// that the tab is closed, not that this call closed it.
	EXPECT_TRUE(Tab->RequestCloseTab());
	EXPECT_TRUE(standin::is_tab_closed(*Tab));
	EXPECT_EQ(Calls, (std::vector<std::string>{"OnTabClosed", "observer"}));
}

TEST(DockTab, TabThatMayNotCloseStaysOpen)
{
	// Captured by reference, so changing it later changes the answer to the next request.
	bool bMayClose = false;
	int32 Closed = 0;
	// clang-format off
	TSharedRef<SDockTab> Tab = SNew(SDockTab)
		.OnCanCloseTab_Lambda([&bMayClose]() { return bMayClose; })
		.OnTabClosed_Lambda([&Closed](TSharedRef<SDockTab>) { ++Closed; });
	// clang-format on
	EXPECT_FALSE(Tab->RequestCloseTab());
	EXPECT_FALSE(standin::is_tab_closed(*Tab));
	bMayClose = true;
	EXPECT_TRUE(Tab->RequestCloseTab());
	// Two requests were made but only the allowed one counts; a refused request must not run
	// OnTabClosed.
	EXPECT_EQ(Closed, 1);

	TSharedRef<SDockTab> Fixed = SNew(SDockTab).CanEverClose(false);
	// No OnCanCloseTab is bound here, so CanEverClose(false) refuses on its own.
	EXPECT_FALSE(Fixed->RequestCloseTab());
}
