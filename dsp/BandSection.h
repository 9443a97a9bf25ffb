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

// Two sections stepped together, the first in SSE2 lane 0 and the second in lane 1: each lane
// does exactly the operations of BandSection::process in the same order, so it gives the same
// bits. Lanes 2 and 3 are never read back.
struct BandSectionPair {
    __m128 b0, b1, b2, a1, a2;
    __m128 x1, x2, y1, y2, y;

    void load(const BandSection& first, const BandSection& second) {
        b0 = pair(first.b0, second.b0);
        b1 = pair(first.b1, second.b1);
        b2 = pair(first.b2, second.b2);
        a1 = pair(first.a1, second.a1);
        a2 = pair(first.a2, second.a2);
        x1 = pair(first.x1, second.x1);
        x2 = pair(first.x2, second.x2);
        y1 = pair(first.y1, second.y1);
        y2 = pair(first.y2, second.y2);
        y = pair(first.y, second.y);
    }
    // What feedBack works with: the recursion's coefficients and the two latest outputs.
    void loadFeedBack(const BandSection& first, const BandSection& second) {
        a1 = pair(first.a1, second.a1);
        a2 = pair(first.a2, second.a2);
        y1 = pair(first.y1, second.y1);
        y = pair(first.y, second.y);
    }
    void storeFeedBack(BandSection& first, BandSection& second) const {
        storeLanes(y1, first.y1, second.y1);
        storeLanes(y2, first.y2, second.y2);
        storeLanes(y, first.y, second.y);
    }
    // The state goes back; the coefficients are the sections' own already.
    void storeState(BandSection& first, BandSection& second) const {
        storeLanes(x1, first.x1, second.x1);
        storeLanes(x2, first.x2, second.x2);
        storeLanes(y1, first.y1, second.y1);
        storeLanes(y2, first.y2, second.y2);
        storeLanes(y, first.y, second.y);
    }

    __m128 process(__m128 x) { return processFlushed(flushDenormal(x)); }
    // For an input already zero or normal (another section's output): flushing it again
    // would change nothing.
    __m128 processFlushed(__m128 x) {
        const __m128 sum = forward(x, x1, x2, b0, b1, b2);
        x2 = x1;
        x1 = x;
        return feedBack(sum);
    }
    // The first half of process, b0 x + b1 x1 + b2 x2: it needs only inputs, so it may be
    // worked out ahead, for several samples at once.
    static __m128 forward(__m128 x, __m128 x1, __m128 x2, __m128 b0, __m128 b1, __m128 b2) {
        return _mm_add_ps(_mm_add_ps(_mm_mul_ps(b0, x), _mm_mul_ps(b1, x1)), _mm_mul_ps(b2, x2));
    }
    // The second half, the recursion: the sum of the first half in, the output out.
    __m128 feedBack(__m128 sum) {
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
    static __m128 pair(float first, float second) { return _mm_unpacklo_ps(_mm_set_ss(first), _mm_set_ss(second)); }
    static void storeLanes(__m128 v, float& first, float& second) {
        first = _mm_cvtss_f32(v);
        second = _mm_cvtss_f32(_mm_shuffle_ps(v, v, 1));
    }
};
