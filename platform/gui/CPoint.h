// A pixel position: h across, v down, in integer frame coordinates.
#pragma once

#include <cstdint>

struct CPoint {
    int32_t h = 0;
    int32_t v = 0;

    constexpr CPoint() = default;
    constexpr CPoint(int32_t x, int32_t y) : h(x), v(y) {}

    CPoint& offset(int32_t dx, int32_t dy)
    {
        h += dx;
        v += dy;
        return *this;
    }
    constexpr bool operator==(const CPoint& other) const { return h == other.h && v == other.v; }
    constexpr bool operator!=(const CPoint& other) const { return !(*this == other); }
};
