// Float-to-integer conversions that stay defined for NaN, infinities and huge values.
#pragma once

#include <cmath>
#include <cstdint>

// Truncates toward zero after clamping to [low, high]; NaN gives fallback.
inline int32_t truncateClamped(double x, int32_t low, int32_t high, int32_t fallback)
{
    if (std::isnan(x))
        return fallback;
    if (x <= static_cast<double>(low))
        return low;
    if (x >= static_cast<double>(high))
        return high;
    return static_cast<int32_t>(x);
}

// Truncates toward zero; false (and out untouched) when x has no int32 value.
inline bool truncateExact(double x, int32_t& out)
{
    // Both bounds are exact doubles; the open upper bound keeps 2^31 out.
    if (!(x > -2147483649.0 && x < 2147483648.0))
        return false;
    out = static_cast<int32_t>(x);
    return true;
}
