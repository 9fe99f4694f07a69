// Copyright kelvimo. All Rights Reserved.

#pragma once

#include "CoreMinimal.h"
#include "Styling/SlateStyle.h"

/** The plug-in's Slate style set, "kelvimoStyle": it holds the icon of the command that opens the kelvimo window. */
class FkelvimoStyle
{
public:
	/** Creates and registers the style set; does nothing when it already exists. */
	static void Initialize();

	/** Unregisters and releases the style set. Call only after Initialize. */
	static void Shutdown();

	/** Asks the Slate renderer to reload its textures, when Slate is running. */
	static void ReloadTextures();

	/** The registered style set. Call only after Initialize. */
	static const ISlateStyle& Get();

	/** The style set's name, "kelvimoStyle". */
	static FName GetStyleSetName();

private:
	static TSharedRef<class FSlateStyleSet> Create();

	static TSharedPtr<class FSlateStyleSet> StyleInstance;
};
