// Float-to-integer conversion for the controls' geometry and read-outs, defined for every input.
#pragma once

#include <cmath>
#include <cstdint>

namespace bmcontrols {

// Truncates toward zero like a cast, saturated to the int32 range; NaN gives 0.
inline int32_t truncateToInt32(double x)
{
    if (std::isnan(x))
        return 0;
    if (x <= -2147483648.0)
        return INT32_MIN;
    if (x >= 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(x);
}

}  // namespace bmcontrols
