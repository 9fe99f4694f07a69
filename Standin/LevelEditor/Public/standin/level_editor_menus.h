// The level editor's menus and toolbars, as the editor registers them when it comes up.

#pragma once

#include "CoreMinimal.h"
#include "Framework/MultiBox/MultiBoxDefs.h"

#include <vector>

namespace standin
{
	// One menu the level editor (or the main frame under it) registers, with the sections it makes.
	struct level_editor_menu
	{
		const TCHAR* name;
		const TCHAR* parent;
		EMultiBoxType type;
		std::vector<const TCHAR*> sections;
	};

	// Every menu registered, parents before their children.
	LEVELEDITOR_API const std::vector<level_editor_menu>& level_editor_menus();

	// Registers them (once the menu system is up): what the editor does when its main frame and level
	// editor open. Extensions made earlier under these names show from now on.
	LEVELEDITOR_API void register_level_editor_menus();
}
