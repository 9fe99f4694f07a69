// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "kelvimo_source.h"
#include "Modules/ModuleManager.h"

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

	TOptional<uint16> GetPortValue() const;
	void SetPortValue(uint16 NewValue);
	FText GetConnectButtonText() const;
	FReply OnConnectClicked();
	FText GetTrailingText() const;

private:
	TSharedPtr<FUICommandList> PluginCommands;
	uint16 Port = FKelvimoSource::DefaultPort;
	void* SdkLibraryHandle = nullptr;
};
