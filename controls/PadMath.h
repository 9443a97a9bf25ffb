// Safe number conversions shared by the pads and envelope editors.
#pragma once

#include <cmath>
#include <cstdint>

namespace PadMath {

// Into 0 .. 1; NaN becomes 0.
inline float clampUnit(float value)
{
    if (!(value > 0.0f))
        return 0.0f;
    return value < 1.0f ? value : 1.0f;
}

// Truncated toward zero; NaN becomes 0. Far-off results are held to +-2^20 pixels, well
// outside any clip yet inside what the backends' fixed-point coordinates hold.
inline int32_t truncToPixel(float value)
{
    constexpr float limit = 1048576.0f;
    if (!(value > -limit))
        return std::isnan(value) ? 0 : -1048576;
    if (!(value < limit))
        return 1048576;
    return static_cast<int32_t>(value);
}

// pixels / travel, or 0 when the travel is below one pixel (no room to move).
inline float ratioOfTravel(int32_t pixels, int32_t travel)
{
    return travel < 1 ? 0.0f : static_cast<float>(pixels) / static_cast<float>(travel);
}

}  // namespace PadMath
