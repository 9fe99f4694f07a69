/*
 * Builds a chord, a key with four modifier flags, from several argument forms, and copies and
 * compares it over those five fields.
 */
#include "Framework/Commands/InputChord.h"

FInputChord::FInputChord()
	: bShift(false)
	, bCtrl(false)
	, bAlt(false)
	, bCmd(false)
{
}

FInputChord::FInputChord(const FKey InKey)
	: Key(InKey)
	, bShift(false)
	, bCtrl(false)
	, bAlt(false)
	, bCmd(false)
{
}

// Each flag tests its own bit of the mask: Shift combined with Control sets bShift and bCtrl and
// leaves bAlt and bCmd false.
FInputChord::FInputChord(const FKey InKey, const EModifierKey::Type InModifierKeys)
	: Key(InKey)
	, bShift((InModifierKeys & EModifierKey::Shift) != 0)
	, bCtrl((InModifierKeys & EModifierKey::Control) != 0)
	, bAlt((InModifierKeys & EModifierKey::Alt) != 0)
	, bCmd((InModifierKeys & EModifierKey::Command) != 0)
{
}

FInputChord::FInputChord(const EModifierKey::Type InModifierKeys, const FKey InKey)
	: FInputChord(InKey, InModifierKeys)
{
}

FInputChord::FInputChord(const FKey InKey, bool bInShift, bool bInCtrl, bool bInAlt, bool bInCmd)
	: Key(InKey)
	, bShift(bInShift)
	, bCtrl(bInCtrl)
	, bAlt(bInAlt)
	, bCmd(bInCmd)
{
}

FInputChord::FInputChord(const FInputChord& Other)
	: Key(Other.Key)
	, bShift(Other.bShift)
	, bCtrl(Other.bCtrl)
	, bAlt(Other.bAlt)
	, bCmd(Other.bCmd)
{
}

FInputChord& FInputChord::operator=(const FInputChord& Other)
{
	Key = Other.Key;
	bShift = Other.bShift;
	bCtrl = Other.bCtrl;
	bAlt = Other.bAlt;
	bCmd = Other.bCmd;
	return *this;
}

// The flags play no part: a chord whose key is itself a modifier, such as left Shift, is not
// valid.
bool FInputChord::IsValidChord() const
{
	return Key.IsValid() && !Key.IsModifierKey();
}

// Modifiers must match exactly, so Ctrl+S does not equal Ctrl+Shift+S.
bool FInputChord::operator==(const FInputChord& Other) const
{
	return Key == Other.Key && bShift == Other.bShift && bCtrl == Other.bCtrl && bAlt == Other.bAlt && bCmd == Other.bCmd;
}
