// tabs / show / type / click / close: the open tabs and creation panels, worked as the user would.

#include "Widgets/Docking/SDockTab.h"
#include "commands/commands.h"
#include "editor/editor_context.h"
#include "editor/panel_view.h"
#include "editor/text_conversion.h"
#include "session/nearest_names.h"
#include "session/session.h"
#include "standin/framework_inspection.h"
#include "standin/widget_inspection.h"

namespace HeadlessEditor
{
	namespace
	{
		// Words the error for a name that matches nothing open, adding near matches from
		// TargetNames. The lookup below and CloseTarget share it, so a mistyped name reads the
		// same in each command.
		std::string NoTarget(FEditorContext& Context, const std::string& Name)
		{
			return "no open tab or panel \"" + Name + "\"" + DidYouMean(Name, TargetNames(Context), " (see: tabs)");
		}

		// A null return means the error has already been reported, so callers simply stop without
		// printing their own.
		TSharedPtr<SWidget> FindTargetOrReport(FSession& Session, FEditorContext& Context, const std::string& Name)
		{
			TSharedPtr<SWidget> Target = FindTarget(Context, Name);
			if (!Target.IsValid())
			{
				Session.Error(NoTarget(Context, Name));
			}
			return Target;
		}

	}

	namespace
	{
		void ListTabs(FSession& Session, FEditorContext& Context, const std::vector<std::string>&)
		{
			const std::vector<standin::live_tab> Tabs = standin::live_tabs();
			Session.PrintLine("Open tabs: " + std::to_string(Tabs.size()));
			for (const standin::live_tab& Tab : Tabs)
			{
				// A tab can have an empty label; its line then shows the tab type alone.
				const std::string Label = ToStd(Tab.tab->GetTabLabel());
				Session.PrintLine("  " + ToStd(Tab.tab_id.TabType) + (Label.empty() ? "" : "  label \"" + Label + "\""));
			}
			const std::vector<FOpenPanel>& Panels = Context.GetOpenPanels();
			if (!Panels.empty())
			{
				Session.PrintLine("Open creation panels: " + std::to_string(Panels.size()));
				for (const FOpenPanel& Panel : Panels)
				{
					Session.PrintLine("  " + Panel.Name);
				}
			}
		}

		void ShowTarget(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			// The name may arrive as several words, which JoinWords puts together. The type and
			// click commands take their target from one argument, because more arguments follow
			// it.
			if (TSharedPtr<SWidget> Target = FindTargetOrReport(Session, Context, JoinWords(Arguments)))
			{
				Session.Print(DescribeWidget(Target.ToSharedRef(), "  "));
			}
		}

		// Reads three arguments by index without checking how many there are; the counts given at
		// registration guarantee them.
		void TypeIntoField(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			TSharedPtr<SWidget> Target = FindTargetOrReport(Session, Context, Arguments[0]);
			if (!Target.IsValid())
			{
				return;
			}
			std::string Error;
			TSharedPtr<SWidget> Field = FindField(Target.ToSharedRef(), Arguments[1], Error);
			if (!Field.IsValid())
			{
				Session.Error(Arguments[0] + ": " + Error);
				return;
			}
			if (!standin::type_into(*Field, Arguments[2]))
			{
				Session.Error(Arguments[0] + ": the field did not take \"" + Arguments[2] + "\"");
				return;
			}
			// The field is read back after the typing, so the line reports what it shows now,
			// which need not be the text typed.
			Session.PrintLine("Typed " + Arguments[2] + " into " + Arguments[0] + " / " + Arguments[1] + "; the field shows " + ShownText(*Field, "Value"));
		}

		void ClickButton(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			TSharedPtr<SWidget> Target = FindTargetOrReport(Session, Context, Arguments[0]);
			if (!Target.IsValid())
			{
				return;
			}
			// The shared pointers to the target and the button keep both widgets alive through the
			// click, even if its handler drops the panel that held them.
			TSharedPtr<SWidget> Button = FindButton(Target.ToSharedRef(), Arguments[1]);
			if (!Button.IsValid())
			{
				Session.Error(Arguments[0] + ": no button \"" + Arguments[1] + "\"" + DidYouMean(Arguments[1], ButtonLabels(Target.ToSharedRef())));
				return;
			}
			// Printed before the click, so that log lines the handler causes come after it in the
			// session's output.
			Session.PrintLine("Clicked \"" + Arguments[1] + "\" in " + Arguments[0]);
			const FReply Reply = standin::click(*Button);
			// An unhandled click is only noted and is not reported as an error.
			if (!Reply.IsEventHandled())
			{
				Session.PrintLine("(the click was not handled)");
			}
		}

		// Searches the creation panels first, then the tabs, so a panel wins over a tab of the
		// same name. One call closes at most one of them.
		void CloseTarget(FSession& Session, FEditorContext& Context, const std::vector<std::string>& Arguments)
		{
			const std::string Name = JoinWords(Arguments);
			std::vector<FOpenPanel>& Panels = Context.GetOpenPanels();
			for (auto Panel = Panels.begin(); Panel != Panels.end(); ++Panel)
			{
				if (SameName(Panel->Name, Name))
				{
					// The name is printed before the erase, which destroys the entry. Erasing also
					// invalidates the iterator, hence the immediate return.
					Session.PrintLine("Closed the panel " + Panel->Name);
					Panels.erase(Panel);
					return;
				}
			}
			for (const standin::live_tab& Tab : standin::live_tabs())
			{
				// Either the tab type or the label shown to the user will do, and the first tab
				// that matches is closed.
				if (SameName(ToStd(Tab.tab_id.TabType), Name) || SameName(ToStd(Tab.tab->GetTabLabel()), Name))
				{
					standin::close_tab(Tab.tab_id);
					Session.PrintLine("Closed the tab " + ToStd(Tab.tab_id.TabType));
					return;
				}
			}
			Session.Error(NoTarget(Context, Name));
		}
	}

	void RegisterTabCommands(FSession& Session, FEditorContext& Context)
	{
		// The two numbers in each entry are the fewest and most arguments the command accepts. The
		// handlers index Arguments on the strength of them, so change them together: "type" reads
		// Arguments[2] and therefore needs at least 3.
		Session.AddCommand({"tabs", "", "list the open tabs and creation panels", 0, 0, WithContext(Context, ListTabs)});
		Session.AddCommand({"show", "<tab or panel>", "show the widget tree of an open tab or creation panel", 1, 8, WithContext(Context, ShowTarget)});
		Session.AddCommand({"type", "<tab or panel> <field number or label> <value>", "type a value into an entry field and press Enter", 3, 3, WithContext(Context, TypeIntoField)});
		Session.AddCommand({"click", "<tab or panel> <button label>", "click a button", 2, 2, WithContext(Context, ClickButton)});
		Session.AddCommand({"close", "<tab or panel>", "close an open tab or creation panel", 1, 8, WithContext(Context, CloseTarget)});
	}
}
