// Copyright kelvimo. All Rights Reserved.

#include "kelvimo.h"

#include "Framework/Commands/UICommandList.h"
#include "Framework/Docking/TabManager.h"
#include "HAL/PlatformProcess.h"
#include "Input/Reply.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "ToolMenus.h"
#include "Widgets/Docking/SDockTab.h"
#include "Widgets/Input/SButton.h"
#include "Widgets/Input/SNumericEntryBox.h"
#include "Widgets/SBoxPanel.h"
#include "Widgets/Text/STextBlock.h"
#include "kelvimoCommands.h"
#include "kelvimoStyle.h"

static const FName kelvimoTabName(TEXT("kelvimo"));

#define LOCTEXT_NAMESPACE "FkelvimoModule"

namespace
{
#if PLATFORM_WINDOWS
	const TCHAR* const sdk_library_relative_path = TEXT("Binaries/ThirdParty/KelvimoWsSdk/Win64/kelvimo_ws_sdk.dll");
#else
	const TCHAR* const sdk_library_relative_path = TEXT("Binaries/ThirdParty/KelvimoWsSdk/Linux/libkelvimo_ws_sdk.so");
#endif
}

void FkelvimoModule::StartupModule()
{
	FkelvimoStyle::Initialize();
	FkelvimoStyle::ReloadTextures();

	FkelvimoCommands::Register();

	PluginCommands = MakeShareable(new FUICommandList);
	window_binding_guard_ = MakeShared<bool>(true);

	PluginCommands->MapAction(
		FkelvimoCommands::Get().OpenPluginWindow,
		FExecuteAction::CreateRaw(this, &FkelvimoModule::PluginButtonClicked),
		FCanExecuteAction(),
		EUIActionRepeatMode::RepeatDisabled);

	UToolMenus::RegisterStartupCallback(FSimpleMulticastDelegate::FDelegate::CreateRaw(this, &FkelvimoModule::RegisterMenus));

	// clang-format off
	FGlobalTabmanager::Get()->RegisterNomadTabSpawner(kelvimoTabName, FOnSpawnTab::CreateRaw(this, &FkelvimoModule::OnSpawnPluginTab))
		.SetDisplayName(LOCTEXT("FkelvimoTabTitle", "kelvimo"))
		.SetMenuType(ETabSpawnerMenuType::Hidden);
	// clang-format on

	// The module ships inside the plug-in "kelvimo"; when the plug-in manager does not know it
	// there is no folder to load the SDK from, and the module runs without it.
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("kelvimo"));
	if (Plugin.IsValid())
	{
		const FString BaseDir = Plugin->GetBaseDir();
		const FString LibraryPath = FPaths::Combine(BaseDir, sdk_library_relative_path);
		SdkLibraryHandle = !LibraryPath.IsEmpty() ? FPlatformProcess::GetDllHandle(*LibraryPath) : nullptr;
	}
}

void FkelvimoModule::ShutdownModule()
{
	UToolMenus::UnRegisterStartupCallback(this);

	UToolMenus::UnregisterOwner(this);

	FkelvimoStyle::Shutdown();

	FkelvimoCommands::Unregister();

	close_plugin_tabs();
	FGlobalTabmanager::Get()->UnregisterNomadTabSpawner(kelvimoTabName);
	// A window someone other than the tab manager still holds stops reaching this object.
	window_binding_guard_.Reset();

	// Freeing a null handle is a fatal assertion on Linux (Windows accepts it), and the handle is
	// null whenever the SDK library is absent.
	if (SdkLibraryHandle)
	{
		FPlatformProcess::FreeDllHandle(SdkLibraryHandle);
	}
	SdkLibraryHandle = nullptr;
}

void FkelvimoModule::close_plugin_tabs()
{
	// The window's widgets were made by this module's code, so no window may stay open once the
	// module is shut down and its file unloaded. Bounded: a tab that refuses to close must not hang
	// shut-down.
	for (int32 Attempt = 0; Attempt < 16; ++Attempt)
	{
		const TSharedPtr<SDockTab> OpenTab = FGlobalTabmanager::Get()->FindExistingLiveTab(FTabId(kelvimoTabName));
		if (!OpenTab.IsValid())
		{
			break;
		}
		OpenTab->RequestCloseTab();
	}
}

TSharedRef<SDockTab> FkelvimoModule::OnSpawnPluginTab(const FSpawnTabArgs& /*SpawnTabArgs*/)
{
	// The bindings call this object only while the guard lives: a window still held once the module
	// has shut down reads and changes nothing.
	const TWeakPtr<bool> Guard = window_binding_guard_;

	FText WidgetText = FText::Format(
		LOCTEXT("WindowWidgetText", "Add ?? code to {0} in {1} to override this window's contents"),
		FText::FromString(TEXT("FkelvimoModule::OnSpawnPluginTab")),
		FText::FromString(TEXT("kelvimo")));

	// clang-format off
	return SNew(SDockTab)
		.TabRole(ETabRole::NomadTab)
		[
			SNew(SVerticalBox)
			+ SVerticalBox::Slot()
			.AutoHeight()
			.HAlign(HAlign_Center)
			.VAlign(VAlign_Center)
			[
				SNew(STextBlock)
				.Text(WidgetText)
			]
			+ SVerticalBox::Slot()
			.AutoHeight()
			[
				SNew(SHorizontalBox)
				+ SHorizontalBox::Slot()
				.Padding(FMargin(10.0f, 3.0f, 10.0f, 3.0f))
				.VAlign(VAlign_Center)
				.AutoWidth()
				[
					SNew(STextBlock)
					.Text(FText::FromString(TEXT("Connect Port")))
				]
				+ SHorizontalBox::Slot()
				.AutoWidth()
				[
					SNew(SNumericEntryBox<uint16>)
					.IsEnabled(true)
					.AllowSpin(true)
					.MinSliderValue(0)
					.MaxSliderValue(65535)
					.MinDesiredValueWidth(75)
					.Value_Lambda([this, Guard]()
					{
						return Guard.IsValid() ? GetPortValue() : TOptional<uint16>();
					})
					.OnValueChanged_Lambda([this, Guard](uint16 NewValue)
					{
						if (Guard.IsValid())
						{
							SetPortValue(NewValue);
						}
					})
				]
				+ SHorizontalBox::Slot()
				.AutoWidth()
				.Padding(FMargin(10.0f, 0.0f, 0.0f, 10.0f))
				[
					SNew(SButton)
					.Text_Lambda([this, Guard]()
					{
						return Guard.IsValid() ? GetConnectButtonText() : FText::GetEmpty();
					})
					.OnClicked_Lambda([this, Guard]()
					{
						return Guard.IsValid() ? OnConnectClicked() : FReply::Unhandled();
					})
				]
				+ SHorizontalBox::Slot()
				.AutoWidth()
				[
					SNew(STextBlock)
					.Text_Lambda([this, Guard]()
					{
						return Guard.IsValid() ? GetTrailingText() : FText::GetEmpty();
					})
				]
			]
		];
	// clang-format on
}

TOptional<uint16> FkelvimoModule::GetPortValue() const
{
	return Port;
}

void FkelvimoModule::SetPortValue(uint16 NewValue)
{
	Port = NewValue;
}

FText FkelvimoModule::GetConnectButtonText() const
{
	return FText::FromString(TEXT("Connect"));
}

FReply FkelvimoModule::OnConnectClicked()
{
	// "\?" keeps the run of question marks from reading as the trigraph "??!".
	UE_LOG(LogTemp, Display, TEXT("Button Clicked??????\?!"));
	return FReply::Handled();
}

FText FkelvimoModule::GetTrailingText() const
{
	return FText::FromString(TEXT(""));
}

void FkelvimoModule::PluginButtonClicked()
{
	FGlobalTabmanager::Get()->TryInvokeTab(FTabId(kelvimoTabName));
}

void FkelvimoModule::RegisterMenus()
{
	// Everything added below is registered under this object, so UnregisterOwner removes it.
	FToolMenuOwnerScoped OwnerScoped(this);

	{
		UToolMenu* Menu = UToolMenus::Get()->ExtendMenu("LevelEditor.MainMenu.Window");
		{
			FToolMenuSection& Section = Menu->FindOrAddSection("WindowLayout");
			Section.AddMenuEntryWithCommandList(FkelvimoCommands::Get().OpenPluginWindow, PluginCommands);
		}
	}

	{
		UToolMenu* ToolbarMenu = UToolMenus::Get()->ExtendMenu("LevelEditor.LevelEditorToolBar.PlayToolBar");
		{
			FToolMenuSection& Section = ToolbarMenu->FindOrAddSection("PluginTools");
			{
				FToolMenuEntry& Entry = Section.AddEntry(FToolMenuEntry::InitToolBarButton(FkelvimoCommands::Get().OpenPluginWindow));
				Entry.SetCommandList(PluginCommands);
			}
		}
	}
}

#undef LOCTEXT_NAMESPACE

IMPLEMENT_MODULE(FkelvimoModule, kelvimo)
