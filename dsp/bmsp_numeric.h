// Numeric guards shared by the DSP library: safe float-to-int, input checks, denormal flush.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

namespace bmsp {

// Sample rates outside this range are refused: they would make periods or lengths absurd.
constexpr float kMinSampleRate = 1.0f;
constexpr float kMaxSampleRate = 10.0e6f;

inline bool isValidSampleRate(float rate) { return rate >= kMinSampleRate && rate <= kMaxSampleRate; }

inline bool isFinite(float x) { return std::isfinite(x); }
inline bool isFinite(double x) { return std::isfinite(x); }

// Truncation toward zero, like a cast, but saturated to [lo, hi]; NaN gives lo.
inline int truncateToInt(double x, int lo, int hi) {
    if (!(x > lo)) return lo;
    if (!(x < hi)) return hi;
    return static_cast<int>(x);
}

template <typename T>
inline T clampValue(T x, T lo, T hi) { return x < lo ? lo : (x > hi ? hi : x); }

inline bool isPowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The float's bits as they are stored (telling -0 from +0, one NaN from another).
inline std::uint32_t floatBits(float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Zero and denormal numbers both have all exponent bits clear; both become exactly 0.
inline float flushDenormal(float v) { return (floatBits(v) & 0x7f800000u) != 0 ? v : 0.0f; }

} // namespace bmsp
