// One Butterworth second-order low-pass or high-pass section (the FX band filter).
#pragma once

#include <emmintrin.h>

#include "dsp/bmsp_numeric.h"

// Coefficients follow the process-wide sharedSamplePeriod.
struct BandSection {
    float frequency = 0.0f;
    float b0 = 0.0f, b1 = 0.0f, b2 = 0.0f, a1 = 0.0f, a2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
    float y = 0.0f;

    // The cutoff used for the coefficients is limited to 1e-6 .. 0.49 of the sample rate, and
    // NaN counts as the lowest: beyond these the tangent gives unstable or infinite coefficients.
    void setLowPass(float hz);
    void setHighPass(float hz);

    float process(float x) {
        // Zero and denormal numbers are stored as exactly 0, inputs and outputs alike.
        x = bmsp::flushDenormal(x);
        y2 = y1;
        y1 = y;
        const float out = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y = bmsp::flushDenormal(out);
        return y;
    }
};

// Up to four sections stepped together, one in each SSE2 lane: each lane does exactly the
// operations of BandSection::process in the same order, so it gives the same bits.
struct BandSectionLanes {
    __m128 b0, b1, b2, a1, a2;
    __m128 x1, x2, y1, y2, y;

    // Two sections into lanes 0 and 1; lanes 2 and 3 hold zeros and are never stored.
    void load(const BandSection& s0, const BandSection& s1) {
        b0 = lanes(s0.b0, s1.b0);
        b1 = lanes(s0.b1, s1.b1);
        b2 = lanes(s0.b2, s1.b2);
        a1 = lanes(s0.a1, s1.a1);
        a2 = lanes(s0.a2, s1.a2);
        x1 = lanes(s0.x1, s1.x1);
        x2 = lanes(s0.x2, s1.x2);
        y1 = lanes(s0.y1, s1.y1);
        y2 = lanes(s0.y2, s1.y2);
        y = lanes(s0.y, s1.y);
    }
    void storeState(BandSection& s0, BandSection& s1) const {
        storeLanes(x1, s0.x1, s1.x1);
        storeLanes(x2, s0.x2, s1.x2);
        storeLanes(y1, s0.y1, s1.y1);
        storeLanes(y2, s0.y2, s1.y2);
        storeLanes(y, s0.y, s1.y);
    }
    // Four sections, one in each lane.
    void load(const BandSection& s0, const BandSection& s1, const BandSection& s2, const BandSection& s3) {
        b0 = lanes(s0.b0, s1.b0, s2.b0, s3.b0);
        b1 = lanes(s0.b1, s1.b1, s2.b1, s3.b1);
        b2 = lanes(s0.b2, s1.b2, s2.b2, s3.b2);
        a1 = lanes(s0.a1, s1.a1, s2.a1, s3.a1);
        a2 = lanes(s0.a2, s1.a2, s2.a2, s3.a2);
        x1 = lanes(s0.x1, s1.x1, s2.x1, s3.x1);
        x2 = lanes(s0.x2, s1.x2, s2.x2, s3.x2);
        y1 = lanes(s0.y1, s1.y1, s2.y1, s3.y1);
        y2 = lanes(s0.y2, s1.y2, s2.y2, s3.y2);
        y = lanes(s0.y, s1.y, s2.y, s3.y);
    }
    void storeState(BandSection& s0, BandSection& s1, BandSection& s2, BandSection& s3) const {
        storeLanes(x1, s0.x1, s1.x1, s2.x1, s3.x1);
        storeLanes(x2, s0.x2, s1.x2, s2.x2, s3.x2);
        storeLanes(y1, s0.y1, s1.y1, s2.y1, s3.y1);
        storeLanes(y2, s0.y2, s1.y2, s2.y2, s3.y2);
        storeLanes(y, s0.y, s1.y, s2.y, s3.y);
    }

    __m128 process(__m128 x) { return processFlushed(flushDenormal(x)); }
    // For an input already zero or normal (another section's output): flushing it again
    // would change nothing.
    __m128 processFlushed(__m128 x) {
        const __m128 sum = _mm_add_ps(_mm_add_ps(_mm_mul_ps(b0, x), _mm_mul_ps(b1, x1)), _mm_mul_ps(b2, x2));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        y = flushDenormal(_mm_sub_ps(_mm_sub_ps(sum, _mm_mul_ps(a1, y1)), _mm_mul_ps(a2, y2)));
        return y;
    }

    // bmsp::flushDenormal in each lane: all exponent bits clear gives +0.
    static __m128 flushDenormal(__m128 v) {
        const __m128i exponent = _mm_and_si128(_mm_castps_si128(v), _mm_set1_epi32(0x7f800000));
        return _mm_andnot_ps(_mm_castsi128_ps(_mm_cmpeq_epi32(exponent, _mm_setzero_si128())), v);
    }
    static __m128 lanes(float l0, float l1) { return _mm_unpacklo_ps(_mm_set_ss(l0), _mm_set_ss(l1)); }
    static __m128 lanes(float l0, float l1, float l2, float l3) { return _mm_movelh_ps(lanes(l0, l1), lanes(l2, l3)); }
    static void storeLanes(__m128 v, float& l0, float& l1) {
        l0 = _mm_cvtss_f32(v);
        l1 = _mm_cvtss_f32(_mm_shuffle_ps(v, v, 1));
    }
    static void storeLanes(__m128 v, float& l0, float& l1, float& l2, float& l3) {
        storeLanes(v, l0, l1);
        storeLanes(_mm_movehl_ps(v, v), l2, l3);
    }
};
