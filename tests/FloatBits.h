// The bits of a float or a double, for tests that compare results exactly (+0 and -0 differ here).
#pragma once

#include <cstdint>
#include <cstring>

inline uint32_t bitsOf(float x)
{
    uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}

inline uint64_t bitsOf(double x)
{
    uint64_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return bits;
}
