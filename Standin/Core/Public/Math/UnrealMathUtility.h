// FMath: the math helpers the plug-in and the stand-in use.

#pragma once

#include "CoreTypes.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#define UE_PI (3.1415926535897932f)
#define UE_DOUBLE_PI (3.141592653589793238462643383279502884197169399)
#define UE_SMALL_NUMBER (1.e-8f)
#define UE_KINDA_SMALL_NUMBER (1.e-4f)
#define UE_DOUBLE_SMALL_NUMBER (1.e-8)
#define UE_DOUBLE_KINDA_SMALL_NUMBER (1.e-4)
#define UE_BIG_NUMBER (3.4e+38f)
#define UE_THRESH_QUAT_NORMALIZED (0.01f)
#define PI UE_PI
#define SMALL_NUMBER UE_SMALL_NUMBER
#define KINDA_SMALL_NUMBER UE_KINDA_SMALL_NUMBER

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
	static constexpr T Max3(const T A, const T B, const T C)
	{
		return Max(Max(A, B), C);
	}
	template <typename T>
	static constexpr T Min3(const T A, const T B, const T C)
	{
		return Min(Min(A, B), C);
	}
	template <typename T>
	static constexpr T Clamp(const T X, const T MinValue, const T MaxValue)
	{
		return X < MinValue ? MinValue : (X < MaxValue ? X : MaxValue);
	}
	template <typename T>
	static constexpr T Abs(const T A)
	{
		return A < (T)0 ? -A : A;
	}
	template <typename T>
	static constexpr T Sign(const T A)
	{
		return A > (T)0 ? (T)1 : (A < (T)0 ? (T)-1 : (T)0);
	}
	template <typename T>
	static constexpr T Square(const T A)
	{
		return A * A;
	}
	template <typename T, typename U>
	static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
	{
		return (T)(A + Alpha * (B - A));
	}
	static bool IsNearlyEqual(double A, double B, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return std::fabs(A - B) <= ErrorTolerance;
	}
	static bool IsNearlyEqual(float A, float B, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return std::fabs(A - B) <= ErrorTolerance;
	}
	static bool IsNearlyZero(double Value, double ErrorTolerance = UE_DOUBLE_SMALL_NUMBER)
	{
		return std::fabs(Value) <= ErrorTolerance;
	}
	static bool IsNearlyZero(float Value, float ErrorTolerance = UE_SMALL_NUMBER)
	{
		return std::fabs(Value) <= ErrorTolerance;
	}
	static bool IsNaN(double A)
	{
		return std::isnan(A);
	}
	static bool IsFinite(double A)
	{
		return std::isfinite(A);
	}
	static int32 TruncToInt(double F)
	{
		return (int32)F;
	}
	static int32 FloorToInt(double F)
	{
		return (int32)std::floor(F);
	}
	static int32 CeilToInt(double F)
	{
		return (int32)std::ceil(F);
	}
	static int32 RoundToInt(double F)
	{
		return FloorToInt(F + 0.5);
	}
	static double FloorToDouble(double F)
	{
		return std::floor(F);
	}
	static double RoundToDouble(double F)
	{
		return std::floor(F + 0.5);
	}
	static float RoundToFloat(float F)
	{
		return std::floor(F + 0.5f);
	}
	static double Fmod(double X, double Y)
	{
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
	static double Sin(double Value)
	{
		return std::sin(Value);
	}
	static double Cos(double Value)
	{
		return std::cos(Value);
	}
	static double Tan(double Value)
	{
		return std::tan(Value);
	}
	static double Asin(double Value)
	{
		return std::asin(Clamp(Value, -1.0, 1.0));
	}
	static double Acos(double Value)
	{
		return std::acos(Clamp(Value, -1.0, 1.0));
	}
	static double Atan(double Value)
	{
		return std::atan(Value);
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
	static double Pow(double A, double B)
	{
		return std::pow(A, B);
	}
	static double Exp(double Value)
	{
		return std::exp(Value);
	}
	static double Loge(double Value)
	{
		return std::log(Value);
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
	static int32 RandRange(int32 Min, int32 Max)
	{
		return Min + (Max > Min ? std::rand() % (Max - Min + 1) : 0);
	}
	static float FRand()
	{
		return (float)std::rand() / (float)RAND_MAX;
	}
	static constexpr bool IsPowerOfTwo(uint64 Value)
	{
		return Value != 0 && (Value & (Value - 1)) == 0;
	}
	template <typename T>
	static constexpr T DivideAndRoundUp(T Dividend, T Divisor)
	{
		return (Dividend + Divisor - 1) / Divisor;
	}
};
