// FMath: the math helpers the plug-in and the stand-in use.

#pragma once

#include "CoreTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Constants and static helpers beneath the vector, rotator and transform code. The comparison and
// interpolation templates also work in constant expressions, while roots, trigonometry and Fmod go
// to the C++ standard library. Trigonometric functions work in radians.
#define UE_PI (3.1415926535897932f)
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_THRESH_QUAT_NORMALIZED (0.01f)
#define PI UE_PI

struct FMath
{
	template <typename T>
	static constexpr T Min(const T A, const T B)
	{
		return A < B ? A : B;
	}
	template <typename T>
	static constexpr T Max(const T A, const T B)
	{
		return A < B ? B : A;
	}
	template <typename T>
	static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		// A NaN fails both comparisons and comes out as MaxValue.
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}
	template <typename T>
	static constexpr T Abs(const T A)
	{
		return A < (T)0 ? -A : A;
	}
	template <typename T, typename U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		// Alpha is not clamped, so 1.5 goes past B. The cast comes last: int ends 0 and 5 with
		// Alpha 0.5 give 2.5, truncated to 2.
		return (T)(A + Alpha * (B - A));
	}
	static bool IsFinite(double A)
	{
		return std::isfinite(A);
	}
	static double RoundToDouble(double F)
	{
		// Halves go up: 2.5 gives 3, but -2.5 gives -2.
		return std::floor(F + 0.5);
	}
	static double Fmod(double X, double Y)
	{
		// The result keeps the sign of X: -30 by 360 stays -30, hence the correction in
		// TRotator::ClampAxis.
		return std::fmod(X, Y);
	}
	static double Sqrt(double Value)
	{
		return std::sqrt(Value);
	}
	static float Sqrt(float Value)
	{
		return std::sqrt(Value);
	}
	static double InvSqrt(double Value)
	{
		return 1.0 / std::sqrt(Value);
	}
	static double Asin(double Value)
	{
		// Rounding can leave a computed sine just above 1, where std::asin would return NaN.
		return std::asin(Clamp(Value, -1.0, 1.0));
	}
	static double Acos(double Value)
	{
		return std::acos(Clamp(Value, -1.0, 1.0));
	}
	static double Atan2(double Y, double X)
	{
		return std::atan2(Y, X);
	}
	static void SinCos(double* ScalarSin, double* ScalarCos, double Value)
	{
		*ScalarSin = std::sin(Value);
		*ScalarCos = std::cos(Value);
	}
	template <typename T>
	static constexpr T RadiansToDegrees(const T& RadVal)
	{
		return RadVal * (T)(180.0 / UE_DOUBLE_PI);
	}
	template <typename T>
	static constexpr T DegreesToRadians(const T& DegVal)
	{
		return DegVal * (T)(UE_DOUBLE_PI / 180.0);
	}
};
