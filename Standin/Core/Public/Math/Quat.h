// Unit quaternions: FQuat (double).

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/Rotator.h"
#include "Math/UnrealMathUtility.h"
#include "Math/Vector.h"
#include "Misc/AssertionMacros.h"
#include "Misc/CoreMiscDefines.h"

namespace UE::Math
{
	// Hamilton product, right-hand rule for the angle about an axis: rotating by
	// TQuat(Z, +Angle) turns +X toward +Y, which is the engine's positive yaw.
	template <typename T>
	struct TQuat
	{
		T X;
		T Y;
		T Z;
		T W;

		TQuat()
		{
		}
		constexpr TQuat(T InX, T InY, T InZ, T InW)
			: X(InX)
			, Y(InY)
			, Z(InZ)
			, W(InW)
		{
		}
		// ForceInit gives the identity, ForceInitToZero all zeros.
		explicit constexpr TQuat(EForceInit ZeroOrNot)
			: X(0)
			, Y(0)
			, Z(0)
			, W(ZeroOrNot == ForceInitToZero ? (T)0 : (T)1)
		{
		}
		// Axis must be normalised; the angle is in radians.
		TQuat(TVector<T> Axis, T AngleRad)
		{
			double S = 0.0;
			double C = 1.0;
			FMath::SinCos(&S, &C, 0.5 * (double)AngleRad);
			X = (T)(S * Axis.X);
			Y = (T)(S * Axis.Y);
			Z = (T)(S * Axis.Z);
			W = (T)C;
		}

		static const TQuat Identity;

		// A * B applies B first, then A.
		constexpr TQuat operator*(const TQuat& Q) const
		{
			return TQuat(
				W * Q.X + X * Q.W + Y * Q.Z - Z * Q.Y,
				W * Q.Y - X * Q.Z + Y * Q.W + Z * Q.X,
				W * Q.Z + X * Q.Y - Y * Q.X + Z * Q.W,
				W * Q.W - X * Q.X - Y * Q.Y - Z * Q.Z);
		}
		TQuat& operator*=(const TQuat& Q)
		{
			*this = *this * Q;
			return *this;
		}

		// Only the inverse of a normalised quaternion: the conjugate.
		TQuat Inverse() const
		{
			checkSlow(IsNormalized());
			return TQuat(-X, -Y, -Z, W);
		}

		TVector<T> RotateVector(const TVector<T>& V) const
		{
			const TVector<T> Q(X, Y, Z);
			const TVector<T> Twice = TVector<T>::CrossProduct(Q, V) * (T)2;
			return V + Twice * W + TVector<T>::CrossProduct(Q, Twice);
		}
		TVector<T> UnrotateVector(const TVector<T>& V) const
		{
			const TVector<T> Q(-X, -Y, -Z);
			const TVector<T> Twice = TVector<T>::CrossProduct(Q, V) * (T)2;
			return V + Twice * W + TVector<T>::CrossProduct(Q, Twice);
		}

		// A quaternion too small to scale becomes the identity.
		void Normalize(T Tolerance = (T)UE_SMALL_NUMBER)
		{
			const T SquareSum = SizeSquared();
			if (SquareSum >= Tolerance)
			{
				const T Scale = (T)FMath::InvSqrt((double)SquareSum);
				X *= Scale;
				Y *= Scale;
				Z *= Scale;
				W *= Scale;
			}
			else
			{
				*this = Identity;
			}
		}
		TQuat GetNormalized(T Tolerance = (T)UE_SMALL_NUMBER) const
		{
			TQuat Result(*this);
			Result.Normalize(Tolerance);
			return Result;
		}
		bool IsNormalized() const
		{
			return FMath::Abs((T)1 - SizeSquared()) < (T)UE_THRESH_QUAT_NORMALIZED;
		}
		T Size() const
		{
			return (T)FMath::Sqrt((double)SizeSquared());
		}
		constexpr T SizeSquared() const
		{
			return X * X + Y * Y + Z * Z + W * W;
		}

		// Q and -Q are the same rotation, so either sign matches.
		bool Equals(const TQuat& Q, T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return (FMath::Abs(X - Q.X) <= Tolerance && FMath::Abs(Y - Q.Y) <= Tolerance && FMath::Abs(Z - Q.Z) <= Tolerance && FMath::Abs(W - Q.W) <= Tolerance) || (FMath::Abs(X + Q.X) <= Tolerance && FMath::Abs(Y + Q.Y) <= Tolerance && FMath::Abs(Z + Q.Z) <= Tolerance && FMath::Abs(W + Q.W) <= Tolerance);
		}
		// The angle in radians of the rotation from this one to Q, in [0, pi].
		T AngularDistance(const TQuat& Q) const
		{
			const T InnerProd = X * Q.X + Y * Q.Y + Z * Q.Z + W * Q.W;
			return (T)FMath::Acos((double)((T)2 * InnerProd * InnerProd - (T)1));
		}
		bool ContainsNaN() const
		{
			return !FMath::IsFinite((double)X) || !FMath::IsFinite((double)Y) || !FMath::IsFinite((double)Z) || !FMath::IsFinite((double)W);
		}

		// Euler is (Roll, Pitch, Yaw) in degrees.
		static TQuat MakeFromEuler(const TVector<T>& Euler)
		{
			return TRotator<T>::MakeFromEuler(Euler).Quaternion();
		}
		TVector<T> Euler() const
		{
			return Rotator().Euler();
		}

		TRotator<T> Rotator() const
		{
			// Pitch comes from how far the rotated +X rises, yaw from where it points in the
			// ground plane, roll from the heights of the rotated +Y and +Z.
			const double SinPitch = 2.0 * ((double)X * Z - (double)W * Y);
			const double YawY = 2.0 * ((double)W * Z + (double)X * Y);
			const double YawX = 1.0 - 2.0 * ((double)Y * Y + (double)Z * Z);
			const double Yaw = FMath::RadiansToDegrees(FMath::Atan2(YawY, YawX));
			// Near straight up or down only yaw - roll (or yaw + roll) is defined; keep the
			// yaw and put the rest into roll.
			const double Singular = 0.999999;
			if (SinPitch > Singular)
			{
				const double Roll = Yaw - 2.0 * FMath::RadiansToDegrees(FMath::Atan2((double)X, (double)W));
				return TRotator<T>((T)90, (T)Yaw, TRotator<T>::NormalizeAxis((T)Roll));
			}
			if (SinPitch < -Singular)
			{
				const double Roll = -Yaw - 2.0 * FMath::RadiansToDegrees(FMath::Atan2((double)X, (double)W));
				return TRotator<T>((T)-90, (T)Yaw, TRotator<T>::NormalizeAxis((T)Roll));
			}
			const double Pitch = FMath::RadiansToDegrees(FMath::Asin(SinPitch));
			const double RollY = -2.0 * ((double)W * X + (double)Y * Z);
			const double RollX = 1.0 - 2.0 * ((double)X * X + (double)Y * Y);
			const double Roll = FMath::RadiansToDegrees(FMath::Atan2(RollY, RollX));
			return TRotator<T>((T)Pitch, (T)Yaw, (T)Roll);
		}

		FString ToString() const
		{
			return FString::Printf(TEXT("X=%.9f Y=%.9f Z=%.9f W=%.9f"), (double)X, (double)Y, (double)Z, (double)W);
		}
	};

	template <typename T>
	inline const TQuat<T> TQuat<T>::Identity(0, 0, 0, 1);

	// Yaw * Pitch * Roll, each about its fixed axis; pitch and roll turn against the right-hand
	// rule (see TRotator).
	template <typename T>
	TQuat<T> TRotator<T>::Quaternion() const
	{
		double SP = 0.0;
		double CP = 1.0;
		double SY = 0.0;
		double CY = 1.0;
		double SR = 0.0;
		double CR = 1.0;
		FMath::SinCos(&SP, &CP, FMath::DegreesToRadians(FMath::Fmod((double)Pitch, 360.0)) * 0.5);
		FMath::SinCos(&SY, &CY, FMath::DegreesToRadians(FMath::Fmod((double)Yaw, 360.0)) * 0.5);
		FMath::SinCos(&SR, &CR, FMath::DegreesToRadians(FMath::Fmod((double)Roll, 360.0)) * 0.5);
		return TQuat<T>(
			(T)(CR * SP * SY - SR * CP * CY),
			(T)(-CR * SP * CY - SR * CP * SY),
			(T)(CR * CP * SY - SR * SP * CY),
			(T)(CR * CP * CY + SR * SP * SY));
	}
}
