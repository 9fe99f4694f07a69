// FLinearColor (floating point, linear) and FColor (8-bit, sRGB, stored BGRA).

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Templates/TypeHash.h"

// Represents colours in two forms: four floats for arithmetic and four bytes for compact storage.
// An FColor turns into an FLinearColor implicitly, through a constructor that converts from sRGB;
// the way back is the explicit ToFColor call. FColor also packs into one 32-bit number, which
// serves as its hash. The forward declaration lets FLinearColor name FColor before its definition.
struct FColor;

struct DLLEXPORT FLinearColor
{
	float R = 0.0f;
	float G = 0.0f;
	float B = 0.0f;
	float A = 0.0f;

	constexpr FLinearColor() = default;
	// Alpha defaults to 1 here, whereas the default constructor leaves it at 0 along with the
	// other channels.
	constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.0f)
		: R(InR)
		, G(InG)
		, B(InB)
		, A(InA)
	{
	}
	explicit constexpr FLinearColor(EForceInit)
	{
	}
	// Converts from sRGB.
	FLinearColor(const FColor& Color);

	static const FLinearColor White;
	static const FLinearColor Gray;
	static const FLinearColor Black;
	static const FLinearColor Transparent;
	static const FLinearColor Red;
	static const FLinearColor Green;
	static const FLinearColor Blue;
	static const FLinearColor Yellow;

	FColor ToFColor(const bool bSRGB) const;

	constexpr FLinearColor operator+(const FLinearColor& Other) const
	{
		return FLinearColor(R + Other.R, G + Other.G, B + Other.B, A + Other.A);
	}
	constexpr FLinearColor operator-(const FLinearColor& Other) const
	{
		return FLinearColor(R - Other.R, G - Other.G, B - Other.B, A - Other.A);
	}
	constexpr FLinearColor operator*(const FLinearColor& Other) const
	{
		return FLinearColor(R * Other.R, G * Other.G, B * Other.B, A * Other.A);
	}
	// Alpha is scaled too: half of (1, 1, 1, 1) has alpha 0.5. Results aren't clamped to 0..1.
	constexpr FLinearColor operator*(float Scalar) const
	{
		return FLinearColor(R * Scalar, G * Scalar, B * Scalar, A * Scalar);
	}
	constexpr bool operator==(const FLinearColor& Other) const
	{
		return R == Other.R && G == Other.G && B == Other.B && A == Other.A;
	}
	constexpr bool operator!=(const FLinearColor& Other) const
	{
		return !(*this == Other);
	}
	// Each channel must be within Tolerance on its own, the limit included.
	bool Equals(const FLinearColor& Other, float Tolerance = UE_KINDA_SMALL_NUMBER) const
	{
		return FMath::Abs(R - Other.R) <= Tolerance && FMath::Abs(G - Other.G) <= Tolerance && FMath::Abs(B - Other.B) <= Tolerance && FMath::Abs(A - Other.A) <= Tolerance;
	}
	FString ToString() const
	{
		return FString::Printf(TEXT("(R=%f,G=%f,B=%f,A=%f)"), R, G, B, A);
	}
};

struct DLLEXPORT FColor
{
	// Byte order of the engine on little-endian machines.
	uint8 B = 0;
	uint8 G = 0;
	uint8 R = 0;
	uint8 A = 0;

	constexpr FColor() = default;
	// Arguments start with red although blue is stored first.
	constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255)
		: B(InB)
		, G(InG)
		, R(InR)
		, A(InA)
	{
	}
	// Takes the layout of ToPackedARGB, so the two undo each other: 0x80FF4020 gives A 128, R 255,
	// G 64 and B 32.
	explicit constexpr FColor(uint32 InColor)
		: B((uint8)(InColor & 0xFF))
		, G((uint8)((InColor >> 8) & 0xFF))
		, R((uint8)((InColor >> 16) & 0xFF))
		, A((uint8)((InColor >> 24) & 0xFF))
	{
	}
	explicit constexpr FColor(EForceInit)
	{
	}

	static const FColor White;
	static const FColor Black;
	static const FColor Transparent;
	static const FColor Red;
	static const FColor Green;
	static const FColor Blue;
	static const FColor Yellow;

	constexpr uint32 ToPackedARGB() const
	{
		return ((uint32)A << 24) | ((uint32)R << 16) | ((uint32)G << 8) | (uint32)B;
	}
	constexpr uint32 DWColor() const
	{
		return ToPackedARGB();
	}
	constexpr bool operator==(const FColor& Other) const
	{
		return R == Other.R && G == Other.G && B == Other.B && A == Other.A;
	}
	constexpr bool operator!=(const FColor& Other) const
	{
		return !(*this == Other);
	}
	FString ToString() const
	{
		return FString::Printf(TEXT("(R=%i,G=%i,B=%i,A=%i)"), R, G, B, A);
	}
	friend uint32 GetTypeHash(const FColor& Color)
	{
		// The packed value holds all four channels, so different colours never share a hash.
		return Color.DWColor();
	}
};
