// EVisibility: whether a widget is shown, takes up space and can be hit.

#pragma once

#include "CoreMinimal.h"

struct SLATECORE_API EVisibility
{
	// Only declared here, since the type is still incomplete inside its own body; Visibility.cpp
	// defines them.
	static const EVisibility Visible;
	static const EVisibility Collapsed;
	static const EVisibility Hidden;
	static const EVisibility HitTestInvisible;
	static const EVisibility SelfHitTestInvisible;
	static const EVisibility All;

	/** Visible by default. */
	constexpr EVisibility()
		: Value(VIS_Visible)
	{
	}

	bool operator==(const EVisibility& InVisibility) const
	{
		return Value == InVisibility.Value;
	}

	bool operator!=(const EVisibility& InVisibility) const
	{
		return Value != InVisibility.Value;
	}

	// Tests one bit, so both hit-test-invisible states and All also count as visible, while
	// Collapsed (0x2) and Hidden (0x4) do not.
	bool IsVisible() const
	{
		return (Value & VIS_Visible) != 0;
	}

	FString ToString() const;

private:
	enum Private
	{
		// One bit per property; the VIS_ values below combine them into the states a widget can be
		// given.
		VISPRIVATE_Visible = 0x1 << 0,
		VISPRIVATE_Collapsed = 0x1 << 1,
		VISPRIVATE_Hidden = 0x1 << 2,
		VISPRIVATE_SelfHitTestVisible = 0x1 << 3,
		VISPRIVATE_ChildrenHitTestVisible = 0x1 << 4,

		// 0x1 | 0x8 | 0x10 = 0x19. Dropping the self bit gives SelfHitTestInvisible, 0x11.
		VIS_Visible = VISPRIVATE_Visible | VISPRIVATE_SelfHitTestVisible | VISPRIVATE_ChildrenHitTestVisible,
		VIS_Collapsed = VISPRIVATE_Collapsed,
		VIS_Hidden = VISPRIVATE_Hidden,
		VIS_HitTestInvisible = VISPRIVATE_Visible,
		VIS_SelfHitTestInvisible = VISPRIVATE_Visible | VISPRIVATE_ChildrenHitTestVisible,
		VIS_All = VISPRIVATE_Visible | VISPRIVATE_Hidden | VISPRIVATE_Collapsed | VISPRIVATE_SelfHitTestVisible | VISPRIVATE_ChildrenHitTestVisible,
	};

	// Private, like the enum it takes, so outside code can only copy the named constants and
	// cannot build other masks.
	explicit constexpr EVisibility(Private InValue)
		: Value(InValue)
	{
	}

	Private Value;
};
