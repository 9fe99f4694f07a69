// Copyright kelvimo. All Rights Reserved.

#include "kelvimoStyle.h"

#include "Brushes/SlateImageBrush.h"
#include "Framework/Application/SlateApplication.h"
#include "Interfaces/IPluginManager.h"
#include "Misc/Paths.h"
#include "Rendering/SlateRenderer.h"
#include "Styling/SlateStyleRegistry.h"

TSharedPtr<FSlateStyleSet> FkelvimoStyle::StyleInstance = nullptr;

void FkelvimoStyle::Initialize()
{
	if (!StyleInstance.IsValid())
	{
		StyleInstance = Create();
		FSlateStyleRegistry::RegisterSlateStyle(*StyleInstance);
	}
}

void FkelvimoStyle::Shutdown()
{
	FSlateStyleRegistry::UnRegisterSlateStyle(*StyleInstance);
	ensure(StyleInstance.IsUnique());
	StyleInstance.Reset();
}

FName FkelvimoStyle::GetStyleSetName()
{
	static FName StyleSetName(TEXT("kelvimoStyle"));
	return StyleSetName;
}

namespace
{
	const FVector2D Icon20x20(20.0f, 20.0f);
}

TSharedRef<FSlateStyleSet> FkelvimoStyle::Create()
{
	TSharedRef<FSlateStyleSet> Style = MakeShareable(new FSlateStyleSet(TEXT("kelvimoStyle")));

	// Without the plug-in's folder the icon cannot be found; the set is still registered so that
	// the command keeps a style set to name, and the icon simply does not draw.
	const TSharedPtr<IPlugin> Plugin = IPluginManager::Get().FindPlugin(TEXT("kelvimo"));
	if (Plugin.IsValid())
	{
		Style->SetContentRoot(FPaths::Combine(Plugin->GetBaseDir(), TEXT("Resources")));
	}

	Style->Set("kelvimo.OpenPluginWindow", new FSlateVectorImageBrush(Style->RootToContentDir(TEXT("PlaceholderButtonIcon"), TEXT(".svg")), Icon20x20));

	return Style;
}

void FkelvimoStyle::ReloadTextures()
{
	if (FSlateApplication::IsInitialized())
	{
		FSlateApplication::Get().GetRenderer()->ReloadTextureResources();
	}
}

const ISlateStyle& FkelvimoStyle::Get()
{
	return *StyleInstance;
}
