// One Butterworth second-order low-pass or high-pass section (the FX band filter).
#pragma once

#include <emmintrin.h>

#include <cmath>
#include <initializer_list>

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

    // Four sections' coefficients and state as kept between runs, lane k of each row for section k.
    struct Saved {
        float b0[4], b1[4], b2[4], a1[4], a2[4];
        float x1[4], x2[4], y1[4], y2[4], y[4];

        void setCoefficients(int lane, const BandSection& from) {
            b0[lane] = from.b0;
            b1[lane] = from.b1;
            b2[lane] = from.b2;
            a1[lane] = from.a1;
            a2[lane] = from.a2;
        }
        void clearState() {
            for (float* row : {x1, x2, y1, y2, y})
                for (int k = 0; k < 4; ++k) row[k] = 0.0f;
        }
        // Every state value at most `floor` in size (NaN counts as at rest: it is replaced).
        bool atRest(float floor = 0.0f) const {
            for (const float* row : {x1, x2, y1, y2, y})
                for (int k = 0; k < 4; ++k)
                    if (std::fabs(row[k]) > floor) return false;
            return true;
        }
    };
    void load(const Saved& from) {
        b0 = _mm_loadu_ps(from.b0);
        b1 = _mm_loadu_ps(from.b1);
        b2 = _mm_loadu_ps(from.b2);
        a1 = _mm_loadu_ps(from.a1);
        a2 = _mm_loadu_ps(from.a2);
        x1 = _mm_loadu_ps(from.x1);
        x2 = _mm_loadu_ps(from.x2);
        y1 = _mm_loadu_ps(from.y1);
        y2 = _mm_loadu_ps(from.y2);
        y = _mm_loadu_ps(from.y);
    }
    void storeState(Saved& to) const {
        _mm_storeu_ps(to.x1, x1);
        _mm_storeu_ps(to.x2, x2);
        _mm_storeu_ps(to.y1, y1);
        _mm_storeu_ps(to.y2, y2);
        _mm_storeu_ps(to.y, y);
    }
    // The sections of lanes 2 and 3 in lanes 0 and 1.
    BandSectionLanes upperPair() const {
        BandSectionLanes upper;
        upper.b0 = _mm_movehl_ps(b0, b0);
        upper.b1 = _mm_movehl_ps(b1, b1);
        upper.b2 = _mm_movehl_ps(b2, b2);
        upper.a1 = _mm_movehl_ps(a1, a1);
        upper.a2 = _mm_movehl_ps(a2, a2);
        upper.x1 = _mm_movehl_ps(x1, x1);
        upper.x2 = _mm_movehl_ps(x2, x2);
        upper.y1 = _mm_movehl_ps(y1, y1);
        upper.y2 = _mm_movehl_ps(y2, y2);
        upper.y = _mm_movehl_ps(y, y);
        return upper;
    }
    // The state of lanes 0 and 1 from `lower`, of lanes 2 and 3 from lanes `from` and `from + 1`
    // of `upper` (0 or 2).
    template <int from>
    void joinState(const BandSectionLanes& lower, const BandSectionLanes& upper) {
        x1 = joined<from>(lower.x1, upper.x1);
        x2 = joined<from>(lower.x2, upper.x2);
        y1 = joined<from>(lower.y1, upper.y1);
        y2 = joined<from>(lower.y2, upper.y2);
        y = joined<from>(lower.y, upper.y);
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

private:
    template <int from>
    static __m128 joined(__m128 lower, __m128 upper) {
        return from == 0 ? _mm_movelh_ps(lower, upper) : _mm_shuffle_ps(lower, upper, _MM_SHUFFLE(3, 2, 1, 0));
    }
};
