// Colour conversions and constants.

#include "Math/Color.h"

#include <cmath>

namespace
{
	// Converts between 8-bit sRGB colours and linear float colours, and defines the named
	// constants of both types. The sRGB curve applies to red, green and blue only; alpha is merely
	// scaled in both directions.
	float SRGBToLinear(uint8 Value)
	{
		const float C = Value / 255.0f;
		return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f);
	}

	uint8 ToByte(float Value)
	{
		// Scaling by 255.999 splits 0 to 1 into 256 almost equal steps: 0.5 gives 127.9995 and so
		// 127, while 1.0 gives 255.
		return (uint8)FMath::Clamp((int32)std::floor(Value * 255.999f), 0, 255);
	}
}

const FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0, 0, 0);
const FLinearColor FLinearColor::Transparent(0, 0, 0, 0);
const FLinearColor FLinearColor::Red(1.f, 0, 0);
const FLinearColor FLinearColor::Green(0, 1.f, 0);
const FLinearColor FLinearColor::Blue(0, 0, 1.f);
const FLinearColor FLinearColor::Yellow(1.f, 1.f, 0);

const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);
const FColor FColor::Yellow(255, 255, 0);

// The bytes are always decoded as sRGB, so a colour made with ToFColor(false) does not come back
// unchanged.
FLinearColor::FLinearColor(const FColor& Color)
	: R(SRGBToLinear(Color.R))
	, G(SRGBToLinear(Color.G))
	, B(SRGBToLinear(Color.B))
	, A(Color.A / 255.0f)
{
}

FColor FLinearColor::ToFColor(const bool bSRGB) const
{
	auto Encode = [bSRGB](float Value) {
		Value = FMath::Clamp(Value, 0.0f, 1.0f);
		if (bSRGB)
		{
			// Linear 0.5 becomes about 0.735 here and is stored as 188; without bSRGB it would be
			// 127.
			Value = Value <= 0.0031308f ? Value * 12.92f : 1.055f * std::pow(Value, 1.0f / 2.4f) - 0.055f;
		}
		return ToByte(Value);
	};
	return FColor(Encode(R), Encode(G), Encode(B), ToByte(FMath::Clamp(A, 0.0f, 1.0f)));
}
