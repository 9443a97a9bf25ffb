// NaN-safe clamping of values and of float-to-int conversions, so no input leaves a range.
#pragma once

// Truncates toward zero like a cast, but NaN and values at or below lo give lo, values at or above hi give hi.
inline int clampToInt(double v, int lo, int hi)
{
    if (!(v > lo))
        return lo;
    if (v >= hi)
        return hi;
    return static_cast<int>(v);
}

// v limited to [lo, hi]; NaN gives lo.
inline float clampValue(float v, float lo, float hi)
{
    if (!(v > lo))
        return lo;
    if (v > hi)
        return hi;
    return v;
}
