// Keys and modifier keys, as much of them as input chords need.

#pragma once

#include "CoreMinimal.h"

namespace EModifierKey
{
	// Each modifier has its own bit, so a set of them fits in one value: Control with Shift is 1 |
	// 4 = 5.
	enum Type : uint8
	{
		None = 0,
		Control = 1 << 0,
		Alt = 1 << 1,
		Shift = 1 << 2,
		Command = 1 << 3,
	};

}

// The built-in | on a plain enum yields an int, which does not convert back to Type without a
// cast; this overload keeps the result a Type.
inline EModifierKey::Type operator|(const EModifierKey::Type A, const EModifierKey::Type B)
{
	return static_cast<EModifierKey::Type>(static_cast<uint8>(A) | static_cast<uint8>(B));
}

/** A key of the keyboard, mouse or gamepad, known by its name. The default key is invalid. */
struct INPUTCORE_API FKey
{
	FKey();
	// None of the converting constructors is explicit, so a name or string literal can be passed
	// where a key is expected.
	FKey(const FName InName);
	FKey(const TCHAR* InName);
	FKey(const ANSICHAR* InName);

	bool IsValid() const;
	FName GetFName() const;
	FString ToString() const;
	FText GetDisplayName(bool bLongDisplayName = true) const;
	bool IsModifierKey() const;

	// Only the names are compared, and FName equality ignores case, so a key built from text
	// equals the constant of the same name.
	friend bool operator==(const FKey& KeyA, const FKey& KeyB)
	{
		return KeyA.KeyName == KeyB.KeyName;
	}
	friend bool operator!=(const FKey& KeyA, const FKey& KeyB)
	{
		return !(KeyA == KeyB);
	}

private:
	FName KeyName;
};

/** The keys the editor knows, by name. */
struct INPUTCORE_API EKeys
{
	// These constants are set by constructors at start-up, so a static initialiser in another
	// source file must not count on them being ready.
	static const FKey AnyKey;
	static const FKey Invalid;

	static const FKey LeftMouseButton;
	static const FKey RightMouseButton;
	static const FKey MiddleMouseButton;

	static const FKey BackSpace;
	static const FKey Tab;
	static const FKey Enter;
	static const FKey Escape;
	static const FKey SpaceBar;
	static const FKey Delete;
	static const FKey Insert;
	static const FKey Home;
	static const FKey End;
	static const FKey PageUp;
	static const FKey PageDown;
	static const FKey Left;
	static const FKey Up;
	static const FKey Right;
	static const FKey Down;

	// The digits are spelled out because a C++ identifier cannot start with one.
	static const FKey Zero;
	static const FKey One;
	static const FKey Two;
	static const FKey Three;
	static const FKey Four;
	static const FKey Five;
	static const FKey Six;
	static const FKey Seven;
	static const FKey Eight;
	static const FKey Nine;

	static const FKey A;
	static const FKey B;
	static const FKey C;
	static const FKey D;
	static const FKey E;
	static const FKey F;
	static const FKey G;
	static const FKey H;
	static const FKey I;
	static const FKey J;
	static const FKey K;
	static const FKey L;
	static const FKey M;
	static const FKey N;
	static const FKey O;
	static const FKey P;
	static const FKey Q;
	static const FKey R;
	static const FKey S;
	static const FKey T;
	static const FKey U;
	static const FKey V;
	static const FKey W;
	static const FKey X;
	static const FKey Y;
	static const FKey Z;

	static const FKey F1;
	static const FKey F2;
	static const FKey F3;
	static const FKey F4;
	static const FKey F5;
	static const FKey F6;
	static const FKey F7;
	static const FKey F8;
	static const FKey F9;
	static const FKey F10;
	static const FKey F11;
	static const FKey F12;

	// Left and right are distinct keys here, while EModifierKey has a single bit per modifier and
	// cannot tell the sides apart.
	static const FKey LeftShift;
	static const FKey RightShift;
	static const FKey LeftControl;
	static const FKey RightControl;
	static const FKey LeftAlt;
	static const FKey RightAlt;
	static const FKey LeftCommand;
	static const FKey RightCommand;
};
