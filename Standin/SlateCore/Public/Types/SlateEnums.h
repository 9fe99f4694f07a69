// Enumerations shared by the Slate widgets.

#pragma once

#include "CoreMinimal.h"

/** Horizontal placement of a widget inside its slot. */
enum EHorizontalAlignment : int
{
	HAlign_Fill = 0,
	HAlign_Left,
	HAlign_Center,
	HAlign_Right,
};

/** Vertical placement of a widget inside its slot. */
enum EVerticalAlignment : int
{
	VAlign_Fill = 0,
	VAlign_Top,
	VAlign_Center,
	VAlign_Bottom,
};

enum EOrientation : int
{
	Orient_Horizontal,
	Orient_Vertical,
};

/** How a text entry ended. */
namespace ETextCommit
{
	enum Type
	{
		Default,
		OnEnter,
		OnUserMovedFocus,
		OnCleared,
	};
}

/** How a selection in a list or combo box was made. */
namespace ESelectInfo
{
	enum Type
	{
		OnKeyPress,
		OnNavigation,
		OnMouseClick,
		Direct,
	};
}
