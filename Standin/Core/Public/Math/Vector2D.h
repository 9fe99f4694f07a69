// 2D vectors: FVector2D (double) and FVector2f (float).

#pragma once

#include "CoreTypes.h"
#include "Containers/UnrealString.h"
#include "Math/UnrealMathUtility.h"
#include "Misc/CoreMiscDefines.h"

namespace UE::Math
{
	// Two-component arithmetic for double and float, with the same split between exact == and
	// tolerant Equals as the 3D type. Unlike that type, a default-constructed value is zero, and
	// several functions here rely on it. Changing precision takes an explicit conversion. The
	// global aliases and the hash at the end let code outside the namespace use the type directly.
	template <typename T>
	struct TVector2
	{
		T X = 0;
		T Y = 0;

		constexpr TVector2() = default;
		constexpr TVector2(T InX, T InY)
			: X(InX)
			, Y(InY)
		{
		}
		// Explicit, so that a lone number does not silently become a vector with both components
		// equal.
		explicit constexpr TVector2(T InF)
			: X(InF)
			, Y(InF)
		{
		}
		// The empty body is enough, because the member initialisers already set X and Y to 0.
		explicit constexpr TVector2(EForceInit)
		{
		}
		// The constraint leaves same-type copies to the ordinary copy constructor.
		template <typename U>
		requires(!std::is_same_v<T, U>) explicit constexpr TVector2(const TVector2<U>& Other)
			: X((T)Other.X)
			, Y((T)Other.Y)
		{
		}

		static const TVector2 ZeroVector;
		// Both components are 1, so its length is about 1.414, not 1.
		static const TVector2 UnitVector;
		// Zero() and One() can be used in constant expressions, which the static const members
		// cannot.
		static constexpr TVector2 Zero()
		{
			return TVector2();
		}
		static constexpr TVector2 One()
		{
			return TVector2(1, 1);
		}

		constexpr TVector2 operator+(const TVector2& V) const
		{
			return TVector2(X + V.X, Y + V.Y);
		}
		constexpr TVector2 operator-(const TVector2& V) const
		{
			return TVector2(X - V.X, Y - V.Y);
		}
		constexpr TVector2 operator*(const TVector2& V) const
		{
			return TVector2(X * V.X, Y * V.Y);
		}
		constexpr TVector2 operator/(const TVector2& V) const
		{
			return TVector2(X / V.X, Y / V.Y);
		}
		constexpr TVector2 operator*(T Scale) const
		{
			return TVector2(X * Scale, Y * Scale);
		}
		constexpr TVector2 operator/(T Scale) const
		{
			return TVector2(X / Scale, Y / Scale);
		}
		constexpr TVector2 operator-() const
		{
			return TVector2(-X, -Y);
		}
		TVector2& operator+=(const TVector2& V)
		{
			X += V.X;
			Y += V.Y;
			return *this;
		}
		TVector2& operator-=(const TVector2& V)
		{
			X -= V.X;
			Y -= V.Y;
			return *this;
		}
		TVector2& operator*=(T Scale)
		{
			X *= Scale;
			Y *= Scale;
			return *this;
		}
		constexpr bool operator==(const TVector2& V) const
		{
			return X == V.X && Y == V.Y;
		}
		constexpr bool operator!=(const TVector2& V) const
		{
			return !(*this == V);
		}
		T& operator[](int32 Index)
		{
			// Index is not range-checked: anything other than 0 selects Y.
			return Index == 0 ? X : Y;
		}
		T operator[](int32 Index) const
		{
			return Index == 0 ? X : Y;
		}
		bool Equals(const TVector2& V, T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X - V.X) <= Tolerance && FMath::Abs(Y - V.Y) <= Tolerance;
		}
		bool IsNearlyZero(T Tolerance = (T)UE_KINDA_SMALL_NUMBER) const
		{
			return FMath::Abs(X) <= Tolerance && FMath::Abs(Y) <= Tolerance;
		}
		T Size() const
		{
			return (T)FMath::Sqrt((double)(X * X + Y * Y));
		}
		T SizeSquared() const
		{
			return X * X + Y * Y;
		}
		TVector2 GetSafeNormal(T Tolerance = (T)UE_SMALL_NUMBER) const
		{
			const T SquareSum = SizeSquared();
			// (3,4) has a square sum of 25 and gives (0.6,0.8). The strict > sends a sum equal to
			// Tolerance, or a NaN sum, to the zero vector, so a zero vector is never divided even
			// with Tolerance 0.
			return SquareSum > Tolerance ? *this / (T)FMath::Sqrt((double)SquareSum) : TVector2();
		}
		static T Distance(const TVector2& A, const TVector2& B)
		{
			return (A - B).Size();
		}
		FString ToString() const
		{
			return FString::Printf(TEXT("X=%3.3f Y=%3.3f"), (double)X, (double)Y);
		}
	};

	template <typename T>
	inline const TVector2<T> TVector2<T>::ZeroVector(0, 0);
	template <typename T>
	inline const TVector2<T> TVector2<T>::UnitVector(1, 1);

	// Both arguments deduce T, so the scalar's type has to match exactly: 2.0 * V for double, 2.0f
	// * V for float.
	template <typename T>
	constexpr TVector2<T> operator*(T Scale, const TVector2<T>& V)
	{
		return V * Scale;
	}
}

using FVector2D = UE::Math::TVector2<double>;
using FVector2f = UE::Math::TVector2<float>;
template <typename T>
using TVector2 = UE::Math::TVector2<T>;

template <typename T>
inline uint32 GetTypeHash(const UE::Math::TVector2<T>& Vector)
{
	// Built from the exact components, in line with == rather than Equals: two vectors that are
	// only nearly equal can hash differently.
	return HashCombine(GetTypeHash(Vector.X), GetTypeHash(Vector.Y));
}
