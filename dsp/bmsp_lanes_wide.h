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
inline bmsp_f8 bmsp_load8(const float* p) { return {_mm256_loadu_ps(p)}; }
inline void bmsp_store8(float* p, bmsp_f8 a) { _mm256_storeu_ps(p, a.v); }
// bmsp_transpose in each half: lane k of row r moves to lane r of row k, within the low four
// lanes and within the high four.
inline void bmsp_transpose_halves(bmsp_f8& r0, bmsp_f8& r1, bmsp_f8& r2, bmsp_f8& r3)
{
    const __m256 t0 = _mm256_unpacklo_ps(r0.v, r1.v), t1 = _mm256_unpacklo_ps(r2.v, r3.v);
    const __m256 t2 = _mm256_unpackhi_ps(r0.v, r1.v), t3 = _mm256_unpackhi_ps(r2.v, r3.v);
    r0.v = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(1, 0, 1, 0));
    r1.v = _mm256_shuffle_ps(t0, t1, _MM_SHUFFLE(3, 2, 3, 2));
    r2.v = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(1, 0, 1, 0));
    r3.v = _mm256_shuffle_ps(t2, t3, _MM_SHUFFLE(3, 2, 3, 2));
}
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
inline bmsp_m8 bmsp_at_least(bmsp_f8 a, bmsp_f8 b) { return {_mm256_cmp_ps(a.v, b.v, _CMP_GE_OQ)}; }
inline bmsp_m8 bmsp_at_most(bmsp_f8 a, float b) { return {_mm256_cmp_ps(a.v, _mm256_set1_ps(b), _CMP_LE_OQ)}; }
inline bmsp_m8 bmsp_between(bmsp_f8 a, float low, bmsp_f8 high)
{
    return {_mm256_and_ps(_mm256_cmp_ps(a.v, _mm256_set1_ps(low), _CMP_GT_OQ), _mm256_cmp_ps(a.v, high.v, _CMP_LT_OQ))};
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

// The tables of eight oscillators, four for each half. Voices mostly read one shared table,
// whose single base address saves a pointer per lane.
struct bmsp_tables8 {
    const float* lane[8];
    const float* shared;  // null unless every lane reads this one
};
// Gathers read lanes one by one: the processor's gather instruction is slower here than
// scalar loads (the worst case 1 to 5 % slower with it in the carriers, the modulators or both,
// gathering eight points or four pairs a time).
inline bmsp_f8 bmsp_gather(const bmsp_tables8& tables, bmsp_i8 index)
{
    const bmsp_f4 low = bmsp_gather(tables.lane, bmsp_i4{_mm256_castsi256_si128(index.v)});
    const bmsp_f4 high = bmsp_gather(tables.lane + 4, bmsp_i4{_mm256_extracti128_si256(index.v, 1)});
    return bmsp_join(low, high);
}
#if defined(__x86_64__)
// tables[k][index lane k] and the point after it, lanes 2j and 2j + 1 from the 64-bit value `two`
// of their indices.
inline __m128 bmsp_pair_loads(const float* even, const float* odd, uint64_t two)
{
    const __m64* a = reinterpret_cast<const __m64*>(even + static_cast<uint32_t>(two));
    const __m64* b = reinterpret_cast<const __m64*>(odd + (two >> 32));
    return _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), a), b);
}
#endif
// The point after each index too: guarded tables hold it even after the last.
inline void bmsp_gather_pairs(const bmsp_tables8& tables, bmsp_i8 index, bmsp_f8& here, bmsp_f8& next)
{
#if defined(__x86_64__)
    // Two indices come out in one 64-bit move, a shorter way from the index to its loads than a
    // move for each (the carrier waits for them every sample).
    const __m128i low = _mm256_castsi256_si128(index.v), high = _mm256_extracti128_si256(index.v, 1);
    const uint64_t i01 = static_cast<uint64_t>(_mm_cvtsi128_si64(low)), i23 = static_cast<uint64_t>(_mm_extract_epi64(low, 1));
    const uint64_t i45 = static_cast<uint64_t>(_mm_cvtsi128_si64(high)), i67 = static_cast<uint64_t>(_mm_extract_epi64(high, 1));
    __m256 a, b;
    if (tables.shared != nullptr) {
        const float* t = tables.shared;
        a = _mm256_set_m128(bmsp_pair_loads(t, t, i45), bmsp_pair_loads(t, t, i01));
        b = _mm256_set_m128(bmsp_pair_loads(t, t, i67), bmsp_pair_loads(t, t, i23));
    } else {
        const float* const* t = tables.lane;
        a = _mm256_set_m128(bmsp_pair_loads(t[4], t[5], i45), bmsp_pair_loads(t[0], t[1], i01));
        b = _mm256_set_m128(bmsp_pair_loads(t[6], t[7], i67), bmsp_pair_loads(t[2], t[3], i23));
    }
    here.v = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0));
    next.v = _mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
#else
    bmsp_f4 lowHere, lowNext, highHere, highNext;
    const bmsp_i4 low{_mm256_castsi256_si128(index.v)}, high{_mm256_extracti128_si256(index.v, 1)};
    if (tables.shared != nullptr) {
        const float* const one[4] = {tables.shared, tables.shared, tables.shared, tables.shared};
        bmsp_gather_pairs(one, low, lowHere, lowNext);
        bmsp_gather_pairs(one, high, highHere, highNext);
    } else {
        bmsp_gather_pairs(tables.lane, low, lowHere, lowNext);
        bmsp_gather_pairs(tables.lane + 4, high, highHere, highNext);
    }
    here = bmsp_join(lowHere, highHere);
    next = bmsp_join(lowNext, highNext);
#endif
}
