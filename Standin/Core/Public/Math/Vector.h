// 3D vectors: FVector (double), the engine's Large World Coordinates type.

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/MathFwd.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/CoreMiscDefines.h"

#include <type_traits>

namespace UE::Math
{
	// Three-component arithmetic for positions, directions and scales. The operators work
	// component by component, except that | is the dot product and ^ the cross product. Length,
	// normalising and the finite test go through FMath in double, whatever T is. Comparison comes
	// in two forms: == is exact, while Equals and IsNearlyZero allow a tolerance on each axis.
	template <typename T>
	struct TVector
	{
		T X;
		T Y;
		T Z;

		// Left uninitialised, as the engine leaves it: a caller that reads it before writing it
		// is wrong in the editor too.
		TVector()
		{
		}
		constexpr TVector(T InX, T InY, T InZ)
			: X(InX)
			, Y(InY)
			, Z(InZ)
		{
		}
		// The way to ask for zeros, since the default constructor leaves the components unset.
		explicit constexpr TVector(EForceInit)
			: X(0)
			, Y(0)
			, Z(0)
		{
		}

		static const TVector ZeroVector;
		static const TVector OneVector;

		constexpr TVector operator+(const TVector& V) const
		{
			return TVector(X + V.X, Y + V.Y, Z + V.Z);
		}
		constexpr TVector operator-(const TVector& V) const
		{
			return TVector(X - V.X, Y - V.Y, Z - V.Z);
		}
		constexpr TVector operator*(const TVector& V) const
		{
			return TVector(X * V.X, Y * V.Y, Z * V.Z);
		}
		constexpr TVector operator/(const TVector& V) const
		{
			return TVector(X / V.X, Y / V.Y, Z / V.Z);
		}
		constexpr TVector operator+(T Bias) const
		{
			return TVector(X + Bias, Y + Bias, Z + Bias);
		}
		constexpr TVector operator-(T Bias) const
		{
			return TVector(X - Bias, Y - Bias, Z - Bias);
		}
		constexpr TVector operator*(T Scale) const
		{
			return TVector(X * Scale, Y * Scale, Z * Scale);
		}
		constexpr TVector operator/(T Scale) const
		{
			// One division, then three multiplications, so the last bit can differ from dividing
			// each component. A zero Scale makes RScale infinite, which turns zero components into
			// NaN.
			const T RScale = (T)1 / Scale;
			return TVector(X * RScale, Y * RScale, Z * RScale);
		}
		constexpr TVector operator-() const
		{
			return TVector(-X, -Y, -Z);
		}
		TVector& operator+=(const TVector& V)
		{
			X += V.X;
			Y += V.Y;
			Z += V.Z;
			return *this;
		}
		TVector& operator-=(const TVector& V)
		{
			X -= V.X;
			Y -= V.Y;
			Z -= V.Z;
			return *this;
		}
		TVector& operator*=(const TVector& V)
		{
			X *= V.X;
			Y *= V.Y;
			Z *= V.Z;
			return *this;
		}
		TVector& operator/=(const TVector& V)
		{
			X /= V.X;
			Y /= V.Y;
			Z /= V.Z;
			return *this;
		}
		// Scale is taken by value, so V *= V.X multiplies Y and Z by the old X, not the one just
		// written.
		TVector& operator*=(T Scale)
		{
			X *= Scale;
			Y *= Scale;
			Z *= Scale;
			return *this;
		}
		TVector& operator/=(T Scale)
		{
			const T RScale = (T)1 / Scale;
			X *= RScale;
			Y *= RScale;
			Z *= RScale;
			return *this;
		}
		constexpr bool operator==(const TVector& V) const
		{
			return X == V.X && Y == V.Y && Z == V.Z;
		}
		constexpr bool operator!=(const TVector& V) const
		{
			return !(*this == V);
		}

		// Dot product.
		constexpr T operator|(const TVector& V) const
		{
			// In C++, | and ^ bind more loosely than comparisons, so a test has to be written (A |
			// B) > 0.
			return X * V.X + Y * V.Y + Z * V.Z;
		}
		// Cross product.
		constexpr TVector operator^(const TVector& V) const
		{
			// Order matters: (1,0,0) ^ (0,1,0) is (0,0,1), and swapping the operands flips the
			// sign.
			return TVector(Y * V.Z - Z * V.Y, Z * V.X - X * V.Z, X * V.Y - Y * V.X);
		}
		static constexpr TVector CrossProduct(const TVector& A, const TVector& B)
		{
			return A ^ B;
		}

		T Size() const
		{
			return (T)FMath::Sqrt((double)SizeSquared());
		}
		constexpr T SizeSquared() const
		{
			return X * X + Y * Y + Z * Z;
		}
		bool IsNearlyZero(T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			// The test is per axis, not on length: with Tolerance 1, (1,1,1) passes although it is
			// about 1.73 long. A NaN component fails it.
			return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance && FMath::Abs(Z) <= Tolerance;
		}
		bool Equals(const TVector& V, T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance && FMath::Abs(Z - V.Z) <= Tolerance;
		}
		// Tolerance is compared with the squared length.
		TVector GetSafeNormal(T Tolerance = (T)UE_SMALL_NUMBER, const TVector& ResultIfZero = ZeroVector) const
		{
			const T SquareSum = SizeSquared();
			// Already unit length, so return it untouched and skip the root and its rounding.
			if (SquareSum == (T)1)
			{
				return *this;
			}
			// The default Tolerance catches vectors shorter than about 0.0001. It has to stay
			// above zero: with 0, a zero vector would get past this test and become NaN below.
			if (SquareSum < Tolerance)
			{
				return ResultIfZero;
			}
			// For (3,0,4) the square sum is 25 and the factor 0.2, giving (0.6,0,0.8).
			return *this * (T)FMath::InvSqrt((double)SquareSum);
		}
		// True when any component is NaN or infinite.
		bool ContainsNaN() const
		{
			return !FMath::IsFinite((double)X) || !FMath::IsFinite((double)Y) || !FMath::IsFinite((double)Z);
		}
		FString ToString() const
		{
			return FString::Printf(TEXT("X=%3.3f Y=%3.3f Z=%3.3f"), (double)X, (double)Y, (double)Z);
		}
	};

	template <typename T>
	inline const TVector<T> TVector<T>::ZeroVector(0, 0, 0);
	template <typename T>
	inline const TVector<T> TVector<T>::OneVector(1, 1, 1);

	// U is deduced separately from T, so 2 * V compiles for a double vector and the cast makes it
	// 2.0.
	template <typename T, typename U>
	requires std::is_arithmetic_v<U>
	constexpr TVector<T> operator*(U Scale, const TVector<T>& V)
	{
		return V * (T)Scale;
	}
}
