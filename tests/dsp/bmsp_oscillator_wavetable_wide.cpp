// The oscillator's phase step in eight lanes, for the wrap tests in
// bmsp_oscillator_wavetable_test.cpp. Compiled for AVX2, so it uses nothing but eight-lane code
// (no function the other files share), and runs only where the processor has AVX2.
#include <cstdint>

#include "dsp/bmsp_lanes_wide.h"
#include "dsp/bmsp_oscillator_wavetable.h"

// Each step from the eight phases in start.
void stepPhaseEightLanes(bool oftenWraps, const float* start, const float* step, const float* length,
                         const int32_t* mask, float* phase, float* fraction, int32_t* index, int n)
{
    for (int i = 0; i + 8 <= n; i += 8) {
        bmsp_f8 p = bmsp_load8(start), f = p;
        const bmsp_f8 s = bmsp_load8(step + i), l = bmsp_load8(length + i);
        const bmsp_i8 m{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(mask + i))};
        const bmsp_i8 k = oftenWraps ? bmsp_oscillator_wavetable::stepPhase<true>(p, f, s, l, m)
                                     : bmsp_oscillator_wavetable::stepPhase<false>(p, f, s, l, m);
        bmsp_store8(phase + i, p);
        bmsp_store8(fraction + i, f);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(index + i), k.v);
    }
}

// bmsp_gather_pairs in eight lanes, eight indices at a time: lane k reads tables[k], or all lanes
// tables[0] when shareOne is set.
void readPairsEightLanes(const float* const* tables, bool shareOne, const int32_t* index, float* here, float* next, int n)
{
    bmsp_tables8 t{};
    for (int k = 0; k < 8; ++k)
        t.lane[k] = shareOne ? tables[0] : tables[k];
    t.shared = shareOne ? tables[0] : nullptr;
    for (int i = 0; i + 8 <= n; i += 8) {
        bmsp_f8 h, x;
        bmsp_gather_pairs(t, bmsp_i8{_mm256_loadu_si256(reinterpret_cast<const __m256i*>(index + i))}, h, x);
        bmsp_store8(here + i, h);
        bmsp_store8(next + i, x);
    }
}
