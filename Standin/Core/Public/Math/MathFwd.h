// Forward declarations of the double-precision math types and their engine aliases.

#pragma once

namespace UE::Math
{
	template <typename T>
	struct TVector;
	template <typename T>
	struct TQuat;
	template <typename T>
	struct TRotator;
	template <typename T>
	struct TTransform;
}

using FVector = UE::Math::TVector<double>;
using FQuat = UE::Math::TQuat<double>;
using FRotator = UE::Math::TRotator<double>;
using FTransform = UE::Math::TTransform<double>;
