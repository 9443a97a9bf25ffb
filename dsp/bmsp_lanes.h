// Four floats (and four ints) worked on together with SSE2.
#pragma once

#include <cstdint>

#include <emmintrin.h>

// SSE2 is the baseline of every build (the 32-bit one compiles with -msse2). Every operation is
// the IEEE single-precision operation lane by lane, so a computation written once over float and
// over bmsp_f4 gives the same bits in each lane.

struct bmsp_f4 {
    __m128 v;
};
struct bmsp_i4 {
    __m128i v;
};
// Per-lane condition: all bits set where true.
struct bmsp_m4 {
    __m128 v;
};

inline bmsp_f4 bmsp_splat(float x) { return {_mm_set1_ps(x)}; }
// Built in registers: four scalar stores read back as one vector would stall store forwarding.
inline bmsp_f4 bmsp_make(float a, float b, float c, float d) { return {_mm_setr_ps(a, b, c, d)}; }
inline bmsp_f4 bmsp_load(const float* p) { return {_mm_loadu_ps(p)}; }
inline void bmsp_store(float* p, bmsp_f4 a) { _mm_storeu_ps(p, a.v); }
inline bmsp_i4 bmsp_load(const int32_t* p) { return {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))}; }
inline void bmsp_store(int32_t* p, bmsp_i4 a) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), a.v); }
inline bmsp_f4 operator+(bmsp_f4 a, bmsp_f4 b) { return {_mm_add_ps(a.v, b.v)}; }
inline bmsp_f4 operator-(bmsp_f4 a, bmsp_f4 b) { return {_mm_sub_ps(a.v, b.v)}; }
inline bmsp_f4 operator*(bmsp_f4 a, bmsp_f4 b) { return {_mm_mul_ps(a.v, b.v)}; }
inline bmsp_i4 operator+(bmsp_i4 a, int b) { return {_mm_add_epi32(a.v, _mm_set1_epi32(b))}; }
inline bmsp_i4 operator&(bmsp_i4 a, bmsp_i4 b) { return {_mm_and_si128(a.v, b.v)}; }
// Towards zero, as static_cast<int>; only for values inside the int range.
inline bmsp_i4 bmsp_truncate(bmsp_f4 a) { return {_mm_cvttps_epi32(a.v)}; }
inline bmsp_f4 bmsp_to_float(bmsp_i4 a) { return {_mm_cvtepi32_ps(a.v)}; }
// 0 <= a < limit in each lane (false for NaN, as the scalar comparison).
inline bmsp_m4 bmsp_inside(bmsp_f4 a, bmsp_f4 limit)
{
    return {_mm_and_ps(_mm_cmpge_ps(a.v, _mm_setzero_ps()), _mm_cmplt_ps(a.v, limit.v))};
}
// |a| < limit in each lane (false for NaN).
inline bmsp_m4 bmsp_below(bmsp_f4 a, float limit)
{
    return {_mm_cmplt_ps(_mm_andnot_ps(_mm_set1_ps(-0.0f), a.v), _mm_set1_ps(limit))};
}
// a >= b, a <= b and low < a < high in each lane (false for NaN).
inline bmsp_m4 bmsp_at_least(bmsp_f4 a, bmsp_f4 b) { return {_mm_cmpge_ps(a.v, b.v)}; }
inline bmsp_m4 bmsp_at_most(bmsp_f4 a, float b) { return {_mm_cmple_ps(a.v, _mm_set1_ps(b))}; }
inline bmsp_m4 bmsp_between(bmsp_f4 a, float low, bmsp_f4 high)
{
    return {_mm_and_ps(_mm_cmpgt_ps(a.v, _mm_set1_ps(low)), _mm_cmplt_ps(a.v, high.v))};
}
// Lane k from a where the condition holds in lane k, from b elsewhere; the mask stays in a
// vector register, which keeps the phase's sample-to-sample dependency short.
inline bmsp_f4 bmsp_select(bmsp_m4 c, bmsp_f4 a, bmsp_f4 b)
{
    return {_mm_or_ps(_mm_and_ps(c.v, a.v), _mm_andnot_ps(c.v, b.v))};
}
// True in lane k where bit k of bits is set.
inline bmsp_m4 bmsp_lanes_of(unsigned bits)
{
    const __m128i lane = _mm_setr_epi32(1, 2, 4, 8);
    return {_mm_castsi128_ps(_mm_cmpeq_epi32(_mm_and_si128(_mm_set1_epi32(static_cast<int>(bits)), lane), lane))};
}
// a != 0 (true for NaN, as the scalar comparison).
inline bmsp_m4 bmsp_nonzero(bmsp_f4 a) { return {_mm_cmpneq_ps(a.v, _mm_setzero_ps())}; }
inline bmsp_m4 operator&(bmsp_m4 a, bmsp_m4 b) { return {_mm_and_ps(a.v, b.v)}; }
inline bool bmsp_all(bmsp_m4 c) { return _mm_movemask_ps(c.v) == 0xF; }
// a where the condition holds, +0 elsewhere.
inline bmsp_f4 bmsp_keep(bmsp_m4 c, bmsp_f4 a) { return {_mm_and_ps(c.v, a.v)}; }
// Rows become columns: lane k of row r moves to lane r of row k.
inline void bmsp_transpose(bmsp_f4& r0, bmsp_f4& r1, bmsp_f4& r2, bmsp_f4& r3)
{
    _MM_TRANSPOSE4_PS(r0.v, r1.v, r2.v, r3.v);
}

// tables[k][index lane k]: SSE2 has no gather, so four scalar loads.
inline bmsp_f4 bmsp_gather(const float* const* tables, bmsp_i4 index)
{
    // One store and four loads it forwards to are fewer instructions than shuffles; the
    // indices are never negative, so they need no sign extension.
    alignas(16) uint32_t i[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i), index.v);
    return bmsp_make(tables[0][i[0]], tables[1][i[1]], tables[2][i[2]], tables[3][i[3]]);
}
// tables[k][index lane k] into here and tables[k][index lane k + 1] into next: two neighbouring
// points come in one 64-bit load.
inline void bmsp_gather_pairs(const float* const* tables, bmsp_i4 index, bmsp_f4& here, bmsp_f4& next)
{
    alignas(16) uint32_t i[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(i), index.v);
    const __m64* pair[4];
    for (int k = 0; k < 4; ++k)
        pair[k] = reinterpret_cast<const __m64*>(tables[k] + i[k]);
    const __m128 low = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair[0]), pair[1]);
    const __m128 high = _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), pair[2]), pair[3]);
    here.v = _mm_shuffle_ps(low, high, _MM_SHUFFLE(2, 0, 2, 0));
    next.v = _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 1, 3, 1));
}

// A condition true in lane k where bit k of bits is set, for the lane type of the first argument.
inline bmsp_m4 bmsp_lanes_like(bmsp_f4, unsigned bits) { return bmsp_lanes_of(bits); }

// The one-lane forms: float and int.
inline float bmsp_splat_like(float, float x) { return x; }
inline bmsp_f4 bmsp_splat_like(bmsp_f4, float x) { return bmsp_splat(x); }
inline bool bmsp_inside(float a, float limit) { return a >= 0.0f && a < limit; }
inline bool bmsp_below(float a, float limit) { return a < limit && -a < limit; }
inline bool bmsp_at_least(float a, float b) { return a >= b; }
inline bool bmsp_at_most(float a, float b) { return a <= b; }
inline bool bmsp_between(float a, float low, float high) { return a > low && a < high; }
inline float bmsp_select(bool c, float a, float b) { return c ? a : b; }
inline int bmsp_truncate(float a) { return static_cast<int>(a); }
inline float bmsp_to_float(int a) { return static_cast<float>(a); }
inline bool bmsp_all(bool c) { return c; }
inline float bmsp_gather(const float* const* tables, int index) { return tables[0][index]; }
inline void bmsp_gather_pairs(const float* const* tables, int index, float& here, float& next)
{
    here = tables[0][index];
    next = tables[0][index + 1];
}
