// A key with its modifier keys: the default or active binding of a command.

#pragma once

#include "CoreMinimal.h"
#include "InputCoreTypes.h"

struct SLATE_API FInputChord
{
	FKey Key;
	uint32 bShift : 1;
	uint32 bCtrl : 1;
	uint32 bAlt : 1;
	uint32 bCmd : 1;

	// An empty chord: no key, so not a valid chord.
	FInputChord();
	FInputChord(const FKey InKey);
	FInputChord(const FKey InKey, const EModifierKey::Type InModifierKeys);
	FInputChord(const EModifierKey::Type InModifierKeys, const FKey InKey);
	FInputChord(const FKey InKey, bool bInShift, bool bInCtrl, bool bInAlt, bool bInCmd);

	FInputChord(const FInputChord& Other);
	FInputChord& operator=(const FInputChord& Other);

	// A chord needs a key that is not itself a modifier.
	bool IsValidChord() const;

	bool NeedsControl() const
	{
		return bCtrl;
	}

	bool operator==(const FInputChord& Other) const;
	bool operator!=(const FInputChord& Other) const
	{
		return !(*this == Other);
	}
};
