// Eight floats (and eight ints) worked on together with AVX2, for code compiled for AVX2 only.
#pragma once

#include <cstdint>
#include <immintrin.h>

#include "dsp/bmsp_lanes.h"

#if !defined(__AVX2__)
#error "bmsp_lanes_wide.h belongs to code compiled for AVX2; the caller checks the processor first"
#endif

// As bmsp_f4: every operation is the IEEE single-precision operation lane by lane (no fused
// multiply-add), so a computation written once gives the same bits in each of the eight lanes.
struct bmsp_f8 {
    __m256 v;
};
struct bmsp_i8 {
    __m256i v;
};
struct bmsp_m8 {
    __m256 v;
};

inline bmsp_f8 bmsp_splat_like(bmsp_f8, float x) { return {_mm256_set1_ps(x)}; }
inline bmsp_f8 bmsp_join(bmsp_f4 low, bmsp_f4 high) { return {_mm256_set_m128(high.v, low.v)}; }
inline bmsp_i8 bmsp_join(bmsp_i4 low, bmsp_i4 high) { return {_mm256_set_m128i(high.v, low.v)}; }
inline bmsp_f4 bmsp_low(bmsp_f8 a) { return {_mm256_castps256_ps128(a.v)}; }
inline bmsp_f4 bmsp_high(bmsp_f8 a) { return {_mm256_extractf128_ps(a.v, 1)}; }
inline bmsp_f8 operator+(bmsp_f8 a, bmsp_f8 b) { return {_mm256_add_ps(a.v, b.v)}; }
inline bmsp_f8 operator-(bmsp_f8 a, bmsp_f8 b) { return {_mm256_sub_ps(a.v, b.v)}; }
inline bmsp_f8 operator*(bmsp_f8 a, bmsp_f8 b) { return {_mm256_mul_ps(a.v, b.v)}; }
inline bmsp_i8 operator+(bmsp_i8 a, int b) { return {_mm256_add_epi32(a.v, _mm256_set1_epi32(b))}; }
inline bmsp_i8 operator&(bmsp_i8 a, bmsp_i8 b) { return {_mm256_and_si256(a.v, b.v)}; }
inline bmsp_i8 bmsp_truncate(bmsp_f8 a) { return {_mm256_cvttps_epi32(a.v)}; }
inline bmsp_f8 bmsp_to_float(bmsp_i8 a) { return {_mm256_cvtepi32_ps(a.v)}; }
// The comparisons are the ordered, quiet ones: false for NaN, as the scalar comparisons.
inline bmsp_m8 bmsp_inside(bmsp_f8 a, bmsp_f8 limit)
{
    return {_mm256_and_ps(_mm256_cmp_ps(a.v, _mm256_setzero_ps(), _CMP_GE_OQ), _mm256_cmp_ps(a.v, limit.v, _CMP_LT_OQ))};
}
inline bmsp_m8 bmsp_below(bmsp_f8 a, float limit)
{
    return {_mm256_cmp_ps(_mm256_andnot_ps(_mm256_set1_ps(-0.0f), a.v), _mm256_set1_ps(limit), _CMP_LT_OQ)};
}
inline bmsp_f8 bmsp_select(bmsp_m8 c, bmsp_f8 a, bmsp_f8 b) { return {_mm256_blendv_ps(b.v, a.v, c.v)}; }
inline bool bmsp_all(bmsp_m8 c) { return _mm256_movemask_ps(c.v) == 0xFF; }
inline bmsp_m8 bmsp_lanes_like(bmsp_f8, unsigned bits)
{
    const __m256i lane = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
    const __m256i set = _mm256_and_si256(_mm256_set1_epi32(static_cast<int>(bits)), lane);
    return {_mm256_castsi256_ps(_mm256_cmpeq_epi32(set, lane))};
}
inline bmsp_f8 bmsp_keep(bmsp_m8 c, bmsp_f8 a) { return {_mm256_and_ps(c.v, a.v)}; }

// The tables of eight oscillators, four for each half.
struct bmsp_tables8 {
    const float* lane[8];
};
// Gathers read each half as four lanes do: the processor's gather instruction is slower here
// than scalar loads.
inline bmsp_f8 bmsp_gather(const bmsp_tables8& tables, bmsp_i8 index)
{
    const bmsp_f4 low = bmsp_gather(tables.lane, bmsp_i4{_mm256_castsi256_si128(index.v)});
    const bmsp_f4 high = bmsp_gather(tables.lane + 4, bmsp_i4{_mm256_extracti128_si256(index.v, 1)});
    return bmsp_join(low, high);
}
// The point after each index too: guarded tables hold it even after the last.
inline void bmsp_gather_pairs(const bmsp_tables8& tables, bmsp_i8 index, bmsp_f8& here, bmsp_f8& next)
{
    bmsp_f4 lowHere, lowNext, highHere, highNext;
    bmsp_gather_pairs(tables.lane, bmsp_i4{_mm256_castsi256_si128(index.v)}, lowHere, lowNext);
    bmsp_gather_pairs(tables.lane + 4, bmsp_i4{_mm256_extracti128_si256(index.v, 1)}, highHere, highNext);
    here = bmsp_join(lowHere, highHere);
    next = bmsp_join(lowNext, highNext);
}
