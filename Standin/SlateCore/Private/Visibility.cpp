/*
 * Defines the shared EVisibility constants from the private flag masks and turns a value back into
 * its name.
 */
#include "Layout/Visibility.h"

// The constexpr constructor sets these before any dynamic initialisation runs, so static objects
// in other files can read them.
const EVisibility EVisibility::Visible(EVisibility::VIS_Visible);
const EVisibility EVisibility::Collapsed(EVisibility::VIS_Collapsed);
const EVisibility EVisibility::Hidden(EVisibility::VIS_Hidden);
const EVisibility EVisibility::HitTestInvisible(EVisibility::VIS_HitTestInvisible);
const EVisibility EVisibility::SelfHitTestInvisible(EVisibility::VIS_SelfHitTestInvisible);
const EVisibility EVisibility::All(EVisibility::VIS_All);

FString EVisibility::ToString() const
{
	// Compares whole masks, not single bits: 0x19 gives "Visible" and 0x1 gives
	// "HitTestInvisible", though both carry the visible bit.
	switch (Value)
	{
	case VIS_Visible:
		return FString(TEXT("Visible"));
	case VIS_Collapsed:
		return FString(TEXT("Collapsed"));
	case VIS_Hidden:
		return FString(TEXT("Hidden"));
	case VIS_HitTestInvisible:
		return FString(TEXT("HitTestInvisible"));
	case VIS_SelfHitTestInvisible:
		return FString(TEXT("SelfHitTestInvisible"));
	default:
		return FString(TEXT("All"));
	}
}
