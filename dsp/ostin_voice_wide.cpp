// The voice's usual envelope run with its lines written in AVX2, four doubles at a time. Compiled
// for AVX2 in optimised builds (dsp/CMakeLists.txt) and called only where the processor has it.
// Whatever it defines must be its own: an inline function of a shared header that the compiler
// kept out of line here could be the copy the linker picks for the whole plug-in (the test
// WideLanesDefineNothingShared checks the object file).
#include "dsp/ostin_voice.h"

#ifdef __AVX2__
#include <immintrin.h>

namespace {

// bmsp_power_curve's own line writer with the same operations on four sample offsets at a time:
// the offsets are exact integers, each value is a[0] + a[1] * j in double, and the narrowing
// rounds as static_cast<float> does, so every value keeps its bits.
struct WideLineRuns {
    static float write(float* out, const double* a, int offset) {
        return run(out, a, offset, [](float* to, __m128 four) { _mm_storeu_ps(to, four); });
    }
    static float write(float* out, const double* a, int offset, float gain) {
        const __m128 g = _mm_set1_ps(gain);
        return run(out, a, offset, [g](float* to, __m128 four) { _mm_storeu_ps(to, _mm_mul_ps(four, g)); });
    }

    template <class Store>
    __attribute__((always_inline)) static float run(float* out, const double* a, int offset, const Store& store) {
        const __m256d start = _mm256_set1_pd(a[0]);
        const __m256d slope = _mm256_set1_pd(a[1]);
        const __m256d step = _mm256_set1_pd(4.0);
        __m256d j = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(offset), _mm_setr_epi32(0, 1, 2, 3)));
        __m128 four = _mm_setzero_ps();
        for (int i = 0; i < bmsp_power_curve::kRun; i += 4) {
            four = _mm256_cvtpd_ps(_mm256_add_pd(start, _mm256_mul_pd(slope, j)));
            store(out + i, four);
            j = _mm256_add_pd(j, step);
        }
        return _mm_cvtss_f32(_mm_shuffle_ps(four, four, _MM_SHUFFLE(3, 3, 3, 3)));
    }
};

} // namespace

// No calls: a function with 256-bit values that calls out gets its stack realigned.
bool ostin_voice::prepareLinesWide(float* amplitude, float* pitchHz, float* level, int samples) {
    if (samples != bmsp_power_curve::kRun || !ampEnvelope.hasLineRunInPiece() || !pitchEnvelope.hasLineRunInPiece())
        return false;
    ampEnvelope.runLineInPiece<WideLineRuns>(amplitude);
    pitchEnvelope.runLineInPiece<WideLineRuns>(pitchHz, pitchDepth);
    const float velocity = gain;
    for (int i = 0; i < bmsp_power_curve::kRun; ++i) level[i] = velocity;
    return true;
}

#else

bool ostin_voice::prepareLinesWide(float*, float*, float*, int) { return false; }

#endif
