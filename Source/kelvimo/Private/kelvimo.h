// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "Input/Reply.h"
#include "kelvimo_source.h"
#include "Modules/ModuleManager.h"
#include "Templates/SharedPointer.h"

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
	void close_plugin_tabs();

	TOptional<uint16> GetPortValue() const;
	void SetPortValue(uint16 NewValue);
	FText GetConnectButtonText() const;
	FReply OnConnectClicked();
	FText GetTrailingText() const;

private:
	TSharedPtr<FUICommandList> PluginCommands;
	uint16 Port = FKelvimoSource::default_port;
	void* SdkLibraryHandle = nullptr;

	/**
	 * Set while the module is started. The window's bindings reach this object only while it is set,
	 * so a window that someone still holds after shut-down reads and changes nothing, instead of
	 * reading a module object that may be gone.
	 */
	TSharedPtr<bool> window_binding_guard_;
};
