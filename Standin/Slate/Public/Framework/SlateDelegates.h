// Delegate types that Slate widgets take as events.

#pragma once

#include "CoreMinimal.h"
#include "Delegates/Delegate.h"
#include "Input/Reply.h"
#include "Types/SlateEnums.h"

class SWidget;

/** A button was clicked; answers whether the click was handled. */
DECLARE_DELEGATE_RetVal(FReply, FOnClicked);

DECLARE_DELEGATE_OneParam(FOnBooleanValueChanged, bool);
DECLARE_DELEGATE_OneParam(FOnInt32ValueChanged, int32);
DECLARE_DELEGATE_OneParam(FOnFloatValueChanged, float);

/** The text of an entry field changed. */
DECLARE_DELEGATE_OneParam(FOnTextChanged, const FText&);

/** The text of an entry field was committed, and how. */
DECLARE_DELEGATE_TwoParams(FOnTextCommitted, const FText&, ETextCommit::Type);

/** Supplies a widget to show (a menu's content, a tool tip...). */
DECLARE_DELEGATE_RetVal(TSharedRef<SWidget>, FOnGetContent);
