// Normalized parameter values as they may arrive from a host: anything, NaN included.
#pragma once

#include <cmath>

// Clamps to 0..1; NaN becomes 0.
inline float sanitizedNormalized(float value)
{
    if (std::isnan(value) || value < 0.0f)
        return 0.0f;
    return value > 1.0f ? 1.0f : value;
}
