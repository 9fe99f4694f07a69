// The process-wide list of style sets that icons and widgets look up by name.

#pragma once

#include "CoreMinimal.h"

class ISlateStyle;

class SLATECORE_API FSlateStyleRegistry
{
public:
	// Adds a style under its name. The registry keeps a plain pointer: the caller keeps the style
	// alive until it unregisters it. A second style of the same name is a fatal error.
	static void RegisterSlateStyle(const ISlateStyle& InSlateStyle);

	static void UnRegisterSlateStyle(const ISlateStyle& InSlateStyle);
	static void UnRegisterSlateStyle(const FName StyleSetName);

	// The registered style of that name, or null.
	static const ISlateStyle* FindSlateStyle(const FName& InSlateStyleName);
};
