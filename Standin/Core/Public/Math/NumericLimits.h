// Numeric limits under the engine's names.

#pragma once

#include "CoreTypes.h"

#include <limits>

#define MIN_uint8 ((uint8)0x00)
#define MIN_uint16 ((uint16)0x0000)
#define MIN_uint32 ((uint32)0x00000000)
#define MIN_uint64 ((uint64)0x0000000000000000)
#define MIN_int8 ((int8)-128)
#define MIN_int16 ((int16)-32768)
#define MIN_int32 (-2147483647 - 1)
#define MIN_int64 (-9223372036854775807LL - 1)
#define MAX_uint8 ((uint8)0xff)
#define MAX_uint16 ((uint16)0xffff)
#define MAX_uint32 ((uint32)0xffffffff)
#define MAX_uint64 ((uint64)0xffffffffffffffffULL)
#define MAX_int8 ((int8)0x7f)
#define MAX_int16 ((int16)0x7fff)
#define MAX_int32 ((int32)0x7fffffff)
#define MAX_int64 ((int64)0x7fffffffffffffffLL)
#define MIN_flt (1.175494351e-38F)
#define MAX_flt (3.402823466e+38F)
#define MIN_dbl (2.2250738585072014e-308)
#define MAX_dbl (1.7976931348623158e+308)

template <typename NumericType>
struct TNumericLimits
{
	static constexpr NumericType Min()
	{
		return std::numeric_limits<NumericType>::is_integer ? std::numeric_limits<NumericType>::min() : std::numeric_limits<NumericType>::min();
	}
	static constexpr NumericType Max()
	{
		return std::numeric_limits<NumericType>::max();
	}
	static constexpr NumericType Lowest()
	{
		return std::numeric_limits<NumericType>::lowest();
	}
};
