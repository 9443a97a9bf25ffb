// Float-to-pixel conversion for the controls' geometry, defined for every input.
#pragma once

#include <cmath>
#include <cstdint>

namespace bmcontrols {

// Truncates toward zero like a cast; NaN gives 0, and the result is held within
// +-2^30 so that adding it to a view edge cannot overflow.
inline int32_t truncatePixel(float x)
{
    constexpr float kLimit = 1073741824.0f;
    if (std::isnan(x))
        return 0;
    if (x <= -kLimit)
        return -1073741824;
    if (x >= kLimit)
        return 1073741824;
    return static_cast<int32_t>(x);
}

// x clamped to 0 .. 1; NaN gives 0.
inline float unitClamp(float x)
{
    if (!(x > 0.0f))
        return 0.0f;
    return x < 1.0f ? x : 1.0f;
}

}  // namespace bmcontrols
