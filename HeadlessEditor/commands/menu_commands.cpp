// menu / choose: the level editor's menus and toolbars as the user sees them, and choosing an entry.

#include "commands/commands.h"
#include "editor/editor_context.h"
#include "editor/text_conversion.h"
#include "session/nearest_names.h"
#include "session/session.h"
#include "standin/framework_inspection.h"
#include "standin/menu_inspection.h"

#include <algorithm>

namespace HeadlessEditor
{
	namespace
	{
		// Lists the editor's menus, prints one menu's sections and entries, and activates an entry
		// by label or name. ShowMenu and ChooseEntry, registered at the end, both turn the first
		// argument into an FName and query the live menus afresh on each command, so nothing is
		// cached between commands. Unknown names end in an error with suggestions drawn from what
		// was found. A menu that was extended but never registered gets its own explanation, which
		// menu prints as plain output and choose reports as an error.
		const char* BlockTypeName(EMultiBlockType Type)
		{
			switch (Type)
			{
			case EMultiBlockType::MenuEntry:
				return "menu entry";
			case EMultiBlockType::ToolBarButton:
				return "toolbar button";
			case EMultiBlockType::ToolBarComboButton:
				return "toolbar combo button";
			case EMultiBlockType::Separator:
				return "separator";
			case EMultiBlockType::Heading:
				return "heading";
			case EMultiBlockType::Widget:
				return "widget";
			case EMultiBlockType::EditableText:
				return "editable text";
			case EMultiBlockType::ButtonRow:
				return "button row";
			default:
				return "entry";
			}
		}

		// A menu that modules extended but nobody registers: the editor never builds it.
		std::string NeverShown(const standin::menu_summary& Menu)
		{
			std::string Entries;
			for (const FName& Entry : Menu.own_entries)
			{
				Entries += (Entries.empty() ? "" : ", ") + ToStd(Entry);
			}
			return "menu \"" + ToStd(Menu.name) + "\" is never shown: the editor registers no menu of that name, so what was added to it (" +
				(Entries.empty() ? std::string("no entries") : Entries) + ") does not appear";
		}

		std::vector<std::string> MenuNames()
		{
			std::vector<std::string> Names;
			for (const standin::menu_summary& Menu : standin::list_menus())
			{
				// Leaves out menus that list no sections, so a suggestion never leads to a menu
				// with nothing to show or choose.
				if (!standin::list_menu(Menu.name).empty())
				{
					Names.push_back(ToStd(Menu.name));
				}
			}
			return Names;
		}

		std::string NoMenu(const std::string& Wanted)
		{
			return "no menu \"" + Wanted + "\"" + DidYouMean(Wanted, MenuNames(), " (for example LevelEditor.MainMenu.Window or LevelEditor.LevelEditorToolBar.PlayToolBar; menu lists them)");
		}

		std::vector<std::string> LiveTabNames()
		{
			std::vector<std::string> Names;
			for (const standin::live_tab& Tab : standin::live_tabs())
			{
				// Takes the tab's type without its instance, so Activate compares types: what it
				// reports is a type that was not open before.
				Names.push_back(ToStd(Tab.tab_id.TabType));
			}
			return Names;
		}
	}

	namespace
	{
		// The menus the editor shows, then those a plug-in extended that it never shows.
		void ListMenus(FSession& Session, const std::vector<standin::menu_summary>& Known)
		{
			Session.PrintLine("Menus the editor shows:");
			for (const standin::menu_summary& Menu : Known)
			{
				if (Menu.bRegistered)
				{
					Session.PrintLine("  " + ToStd(Menu.name) + (Menu.own_entries.empty() ? "" : "  (" + std::to_string(Menu.own_entries.size()) + " added)"));
				}
			}
			// A second pass keeps the never-shown menus below the whole list of shown ones. An
			// unregistered menu without added entries appears in neither pass.
			for (const standin::menu_summary& Menu : Known)
			{
				if (!Menu.bRegistered && !Menu.own_entries.empty())
				{
					Session.PrintLine(NeverShown(Menu));
				}
			}
		}

		std::string DescribeEntry(const standin::menu_entry_view& Entry)
		{
			std::string Line = std::string("    ") + BlockTypeName(Entry.type) + " \"" + ToStd(Entry.label) + "\"";
			Line += "  tooltip \"" + ToStd(Entry.tooltip) + "\"";
			if (!Entry.icon_style.IsNone())
			{
				// "(missing)" marks an icon that is named but does not resolve; an entry with no
				// icon name gets no icon part.
				Line += "  icon " + ToStd(Entry.icon_style_set) + "/" + ToStd(Entry.icon_style) + (Entry.bIconResolves ? "" : " (missing)");
			}
			if (!Entry.command_name.IsNone())
			{
				Line += "  command " + ToStd(Entry.command_name);
			}
			return Line;
		}

		void ShowMenu(FSession& Session, const std::vector<std::string>& Arguments)
		{
			const std::vector<standin::menu_summary> Known = standin::list_menus();
			if (Arguments.empty())
			{
				ListMenus(Session, Known);
				return;
			}
			const FName MenuName(*ToFString(Arguments[0]));
			// FName comparison ignores case, so the menu is found however its name was typed; the
			// heading below repeats the typed spelling.
			const auto Found = std::find_if(Known.begin(), Known.end(), [&MenuName](const standin::menu_summary& Menu) {
				return Menu.name == MenuName;
			});
			if (Found == Known.end())
			{
				Session.Error(NoMenu(Arguments[0]));
				return;
			}
			if (!Found->bRegistered)
			{
				// Not a mistake of the script: the menu exists, the editor just never builds it.
				Session.PrintLine(NeverShown(*Found));
				return;
			}
			Session.PrintLine("Menu " + Arguments[0]);
			for (const standin::menu_section_view& Section : standin::list_menu(MenuName))
			{
				Session.PrintLine("  Section " + ToStd(Section.name));
				for (const standin::menu_entry_view& Entry : Section.entries)
				{
					Session.PrintLine(DescribeEntry(Entry));
				}
			}
		}

		// Why a menu has no entries to choose: there is no such menu, or the editor never shows it.
		std::string NoEntries(const FName MenuName, const std::string& Asked)
		{
			const std::vector<standin::menu_summary> Known = standin::list_menus();
			const auto Found = std::find_if(Known.begin(), Known.end(), [&MenuName](const standin::menu_summary& Menu) {
				return Menu.name == MenuName;
			});
			if (Found == Known.end())
			{
				return NoMenu(Asked);
			}
			// A registered menu gets here when it listed no sections; an unregistered one gets the
			// longer explanation of why it never appears.
			return Found->bRegistered ? "no entries in menu \"" + Asked + "\"" : NeverShown(*Found);
		}

		// Chooses the entry (presses it, on a toolbar) and names the tabs it opened.
		void Activate(FSession& Session, const FName MenuName, const std::string& MenuAsked, const standin::menu_section_view& Section, const standin::menu_entry_view& Entry,
			const std::string& Wanted)
		{
			// Must be read before the entry is activated, since the tabs opened are found as the
			// difference between the two lists.
			const std::vector<std::string> TabsBefore = LiveTabNames();
			// Only a plain toolbar button is pressed; other types, combo buttons included, go
			// through the menu path. Both take the entry's name, even when the user matched it by
			// label.
			const standin::entry_activation Result = Entry.type == EMultiBlockType::ToolBarButton ? standin::press_toolbar_button(MenuName, Section.name, Entry.name)
																								  : standin::choose_menu_entry(MenuName, Section.name, Entry.name);
			if (Result == standin::entry_activation::cannot_execute)
			{
				Session.Error("\"" + Wanted + "\" cannot execute now");
				return;
			}
			Session.PrintLine("Chose \"" + ToStd(Entry.label) + "\" in " + MenuAsked + " / " + ToStd(Section.name));
			for (const std::string& Tab : LiveTabNames())
			{
				if (std::find(TabsBefore.begin(), TabsBefore.end(), Tab) == TabsBefore.end())
				{
					Session.PrintLine("A tab opened: " + Tab + " (see: show " + Tab + ")");
				}
			}
		}

		void ChooseEntry(FSession& Session, const std::vector<std::string>& Arguments)
		{
			const FName MenuName(*ToFString(Arguments[0]));
			// The entry is the last argument in both forms. "choose M E" leaves the section empty
			// and searches all sections, while "choose M S E" searches only S.
			const std::string Wanted = Arguments.back();
			const std::string WantedSection = Arguments.size() == 3 ? Arguments[1] : std::string();
			const std::vector<standin::menu_section_view> Sections = standin::list_menu(MenuName);
			// An empty result covers an unknown menu, a never-shown one and one without content;
			// NoEntries tells them apart.
			if (Sections.empty())
			{
				Session.Error(NoEntries(MenuName, Arguments[0]));
				return;
			}
			std::vector<std::string> KnownSections;
			std::vector<std::string> KnownEntries;
			for (const standin::menu_section_view& Section : Sections)
			{
				// Recorded before the filter below, so a mistyped section can be checked against,
				// and get suggestions from, every section of the menu.
				KnownSections.push_back(ToStd(Section.name));
				if (!WantedSection.empty() && !SameName(ToStd(Section.name), WantedSection))
				{
					continue;
				}
				for (const standin::menu_entry_view& Entry : Section.entries)
				{
					if (Entry.type != EMultiBlockType::Separator && Entry.type != EMultiBlockType::Heading)
					{
						// Entries without a label are suggested by name, which the match below
						// accepts as well.
						KnownEntries.push_back(ToStd(Entry.label).empty() ? ToStd(Entry.name) : ToStd(Entry.label));
					}
					// The first match in menu order wins, so a label repeated in a later section
					// is reached only by giving that section.
					if (SameName(ToStd(Entry.label), Wanted) || SameName(ToStd(Entry.name), Wanted))
					{
						// Section and Entry refer into the local Sections vector, so they stay
						// valid even if the activated command rebuilds the menu.
						Activate(Session, MenuName, Arguments[0], Section, Entry, Wanted);
						return;
					}
				}
			}
			// Checked before the entry error because an unknown section skips every entry, leaving
			// KnownEntries empty and the entry message misleading.
			if (!WantedSection.empty() && std::none_of(KnownSections.begin(), KnownSections.end(), [&](const std::string& Name) {
					return SameName(Name, WantedSection);
				}))
			{
				Session.Error("no section \"" + WantedSection + "\" in " + Arguments[0] + DidYouMean(WantedSection, KnownSections, " (see: menu " + Arguments[0] + ")"));
				return;
			}
			// With a section given, KnownEntries holds only that section's entries, so the
			// suggestions stay within it.
			Session.Error("no entry \"" + Wanted + "\" in " + Arguments[0] + (WantedSection.empty() ? "" : " / " + WantedSection) + DidYouMean(Wanted, KnownEntries, " (see: menu " + Arguments[0] + ")"));
		}
	}

	void RegisterMenuCommands(FSession& Session, FEditorContext& /*Context*/)
	{
		Session.AddCommand({"menu", "[<menu name>]", "show a menu or toolbar: sections, entries with label, tooltip and icon; with no name, the menus the editor shows", 0, 1, ShowMenu});
		// ChooseEntry relies on these limits: it reads the first and last arguments unchecked and
		// takes a count of three to mean a section was given.
		Session.AddCommand({"choose", "<menu> [<section>] <entry>", "choose a menu entry or press a toolbar button (by label or name, in any case)", 2, 3, ChooseEntry});
	}
}
