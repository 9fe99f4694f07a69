#include "standin/level_editor_menus.h"

#include "ToolMenus.h"

namespace standin
{
	const std::vector<level_editor_menu>& level_editor_menus()
	{
		// The main frame's menus come first: the level editor's main menu is made of children of them
		// and takes its Window menu's sections (the layout commands and the tab spawners) from there.
		// Only the sections modules are known to extend are listed; the engine fills them with its own
		// entries, which nothing here needs.
		// The toolbars are UE5's five slim toolbars; the single UE4 toolbar
		// "LevelEditor.LevelEditorToolBar" is no longer registered, and nothing makes a "PluginTools"
		// section: a plug-in that adds a button makes it.
		static const std::vector<level_editor_menu> Menus = {
			{TEXT("MainFrame.MainMenu"), nullptr, EMultiBoxType::MenuBar, {}},
			{TEXT("MainFrame.MainTabMenu.File"), nullptr, EMultiBoxType::Menu, {}},
			{TEXT("MainFrame.MainMenu.Edit"), nullptr, EMultiBoxType::Menu, {}},
			{TEXT("MainFrame.MainMenu.Window"), nullptr, EMultiBoxType::Menu, {TEXT("WindowLayout")}},
			{TEXT("MainFrame.MainMenu.Tools"), nullptr, EMultiBoxType::Menu, {}},
			{TEXT("MainFrame.MainMenu.Help"), nullptr, EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.MainMenu"), TEXT("MainFrame.MainMenu"), EMultiBoxType::MenuBar, {}},
			{TEXT("LevelEditor.MainMenu.File"), TEXT("MainFrame.MainTabMenu.File"), EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.MainMenu.Edit"), TEXT("MainFrame.MainMenu.Edit"), EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.MainMenu.Window"), TEXT("MainFrame.MainMenu.Window"), EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.MainMenu.Tools"), TEXT("MainFrame.MainMenu.Tools"), EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.MainMenu.Build"), nullptr, EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.MainMenu.Select"), nullptr, EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.MainMenu.Actions"), nullptr, EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.MainMenu.Help"), TEXT("MainFrame.MainMenu.Help"), EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.LevelEditorToolBar.ModesToolBar"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {TEXT("File"), TEXT("EditorModes")}},
			{TEXT("LevelEditor.LevelEditorToolBar.AssetsToolBar"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {TEXT("Content")}},
			{TEXT("LevelEditor.LevelEditorToolBar.PlayToolBar"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {TEXT("Play")}},
			{TEXT("LevelEditor.LevelEditorToolBar.User"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {}},
			{TEXT("LevelEditor.LevelEditorToolBar.SettingsToolbar"), nullptr, EMultiBoxType::SlimHorizontalToolBar, {TEXT("ProjectSettings")}},
			{TEXT("LevelEditor.LevelEditorToolBar.LevelToolbarQuickSettings"), nullptr, EMultiBoxType::Menu, {}},
			{TEXT("LevelEditor.LevelEditorToolBar.OpenBlueprint"), nullptr, EMultiBoxType::Menu, {}},
		};
		return Menus;
	}

	void register_level_editor_menus()
	{
		UToolMenus* Menus = UToolMenus::Get();
		for (const level_editor_menu& Menu : level_editor_menus())
		{
			UToolMenu* Registered = Menus->RegisterMenu(Menu.name, Menu.parent ? FName(Menu.parent) : FName(NAME_None), Menu.type);
			for (const TCHAR* Section : Menu.sections)
			{
				Registered->FindOrAddSection(Section);
			}
		}
	}
}
