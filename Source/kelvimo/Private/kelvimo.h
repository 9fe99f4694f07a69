// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "Modules/ModuleManager.h"
#include "Templates/SharedPointer.h"

class FkelvimoWindowState;

class FSpawnTabArgs;
class FUICommandList;
class SDockTab;

/** The kelvimo editor module: its style, its command with the Window-menu entry and toolbar button, the kelvimo window and the capture SDK library. */
class FkelvimoModule : public IModuleInterface
{
public:
	/** IModuleInterface implementation */
	virtual void StartupModule() override;
	virtual void ShutdownModule() override;

	/** Opens the kelvimo window; bound to the command OpenPluginWindow. */
	void PluginButtonClicked();

private:
	void RegisterMenus();

	TSharedRef<SDockTab> OnSpawnPluginTab(const FSpawnTabArgs& SpawnTabArgs);

	/** Closes every open kelvimo window, whose widgets refer to this object. */
	void ClosePluginTabs();

private:
	TSharedPtr<FUICommandList> PluginCommands;
	/** The window's port and actions; released at shut-down, which the window's weak bindings see. */
	TSharedPtr<FkelvimoWindowState> WindowState;
	void* SdkLibraryHandle = nullptr;
};
