// Rotations as pitch, yaw and roll in degrees: FRotator (double).

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Misc/CoreMiscDefines.h"

namespace UE::Math
{
	// In the engine's left-handed, Z-up frame: positive pitch raises +X toward +Z (about +Y),
	// positive yaw turns +X toward +Y (about +Z), positive roll turns +Y toward -Z (about +X).
	// Roll is applied first, then pitch, then yaw, all about the parent's fixed axes.
	template <typename T>
	struct TRotator
	{
		T Pitch;
		T Yaw;
		T Roll;

		TRotator()
		{
		}
		constexpr TRotator(T InPitch, T InYaw, T InRoll)
			: Pitch(InPitch)
			, Yaw(InYaw)
			, Roll(InRoll)
		{
		}
		explicit constexpr TRotator(EForceInit)
			: Pitch(0)
			, Yaw(0)
			, Roll(0)
		{
		}

		static const TRotator ZeroRotator;

		// Defined in Math/Quat.h, which this header includes at its end.
		TQuat<T> Quaternion() const;

		// (Roll, Pitch, Yaw) in degrees, the order the engine's Euler vectors use.
		TVector<T> Euler() const
		{
			return TVector<T>(Roll, Pitch, Yaw);
		}
		static TRotator MakeFromEuler(const TVector<T>& Euler)
		{
			return TRotator(Euler.Y, Euler.Z, Euler.X);
		}

		// Compares angles modulo 360 degrees, so 180 and -180 are equal.
		bool Equals(const TRotator& R, T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(NormalizeAxis(Pitch - R.Pitch)) <= Tolerance && FMath::Abs(NormalizeAxis(Yaw - R.Yaw)) <= Tolerance && FMath::Abs(NormalizeAxis(Roll - R.Roll)) <= Tolerance;
		}
		bool ContainsNaN() const
		{
			return !FMath::IsFinite((double)Pitch) || !FMath::IsFinite((double)Yaw) || !FMath::IsFinite((double)Roll);
		}

		// An angle in [0, 360).
		static T ClampAxis(T Angle)
		{
			Angle = (T)FMath::Fmod((double)Angle, 360.0);
			if (Angle < (T)0)
			{
				Angle += (T)360;
			}
			return Angle;
		}
		// An angle in (-180, 180].
		static T NormalizeAxis(T Angle)
		{
			Angle = ClampAxis(Angle);
			if (Angle > (T)180)
			{
				Angle -= (T)360;
			}
			return Angle;
		}

		FString ToString() const
		{
			return FString::Printf(TEXT("P=%f Y=%f R=%f"), (double)Pitch, (double)Yaw, (double)Roll);
		}
	};

	template <typename T>
	inline const TRotator<T> TRotator<T>::ZeroRotator(0, 0, 0);
}

#include "Math/Quat.h"
