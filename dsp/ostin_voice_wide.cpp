// The voice's usual envelope run with its pieces written in AVX2, four doubles at a time. Compiled
// for AVX2 in optimised builds (dsp/CMakeLists.txt) and called only where the processor has it.
// Whatever it defines must be its own: an inline function of a shared header that the compiler
// kept out of line here could be the copy the linker picks for the whole plug-in (the test
// WideLanesDefineNothingShared checks the object file).
#include "dsp/ostin_voice.h"

#ifdef __AVX2__
#include <immintrin.h>

namespace {

// A piece-writer kit for bmsp_power_curve::RunsOf: the curve's own SSE2 kit's operations on four
// sample offsets at a time. The offsets are exact integers, each value is the line
// a[0] + a[1] * j or the quintic (a[0] + a[1] j) + j^2 ((a[2] + a[3] j) + j^2 (a[4] + a[5] j)) in
// double, and the narrowing rounds as static_cast<float> does, so every value keeps its bits.
struct WidePieceRuns {
    struct Line {
        explicit Line(const double* a) : start(_mm256_set1_pd(a[0])), slope(_mm256_set1_pd(a[1])) {}
        __m256d operator()(__m256d j) const { return _mm256_add_pd(start, _mm256_mul_pd(slope, j)); }
        __m256d start, slope;
    };
    struct Quintic {
        explicit Quintic(const double* a)
            : a0(_mm256_set1_pd(a[0])), a1(_mm256_set1_pd(a[1])), a2(_mm256_set1_pd(a[2])),
              a3(_mm256_set1_pd(a[3])), a4(_mm256_set1_pd(a[4])), a5(_mm256_set1_pd(a[5])) {}
        __m256d operator()(__m256d j) const {
            const __m256d j2 = _mm256_mul_pd(j, j);
            const __m256d low = _mm256_add_pd(a0, _mm256_mul_pd(a1, j));
            const __m256d middle = _mm256_add_pd(a2, _mm256_mul_pd(a3, j));
            const __m256d high = _mm256_add_pd(a4, _mm256_mul_pd(a5, j));
            return _mm256_add_pd(low, _mm256_mul_pd(j2, _mm256_add_pd(middle, _mm256_mul_pd(j2, high))));
        }
        __m256d a0, a1, a2, a3, a4, a5;
    };
    struct Store {
        void operator()(float* to, __m128 four) const { _mm_storeu_ps(to, four); }
    };
    struct ScaledStore {
        explicit ScaledStore(float g) : gain(_mm_set1_ps(g)) {}
        void operator()(float* to, __m128 four) const { _mm_storeu_ps(to, _mm_mul_ps(four, gain)); }
        __m128 gain;
    };
    template <class Value, class Output>
    __attribute__((always_inline)) static float writeRun(float* out, int offset, const Value& value,
                                                         const Output& store) {
        const __m256d step = _mm256_set1_pd(4.0);
        __m256d j = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(offset), _mm_setr_epi32(0, 1, 2, 3)));
        __m128 four = _mm_setzero_ps();
        for (int i = 0; i < bmsp_power_curve::kRun; i += 4) {
            four = _mm256_cvtpd_ps(value(j));
            store(out + i, four);
            j = _mm256_add_pd(j, step);
        }
        return _mm_cvtss_f32(_mm_shuffle_ps(four, four, _MM_SHUFFLE(3, 3, 3, 3)));
    }
    template <class Output>
    __attribute__((always_inline)) static float copyRun(float* out, const float* values, const Output& store) {
        for (int i = 0; i < bmsp_power_curve::kRun; i += 4) store(out + i, _mm_loadu_ps(values + i));
        return values[bmsp_power_curve::kRun - 1];
    }
    // Each group of four from the piece it lies in, the one group across the boundary from both.
    // (Both pieces on every group, without the branches, took 1 % more instructions and no less time.)
    template <class Value, class Output>
    __attribute__((always_inline)) static float writeAcross(float* out, const Value& first, int offset,
                                                          const Value& second, int offsetInSecond, int split,
                                                          const Output& store) {
        const __m256d step = _mm256_set1_pd(4.0);
        const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
        __m256d j = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(offset), lanes));
        __m256d k = _mm256_cvtepi32_pd(_mm_add_epi32(_mm_set1_epi32(offsetInSecond), lanes));
        __m256d i = _mm256_cvtepi32_pd(lanes);
        const __m256d firstEnd = _mm256_set1_pd(split);
        __m128 four = _mm_setzero_ps();
        for (int n = 0; n < bmsp_power_curve::kRun; n += 4) {
            __m256d v;
            if (n + 4 <= split)
                v = first(j);
            else if (n >= split)
                v = second(k);
            else
                v = _mm256_blendv_pd(second(k), first(j), _mm256_cmp_pd(i, firstEnd, _CMP_LT_OQ));
            four = _mm256_cvtpd_ps(v);
            store(out + n, four);
            j = _mm256_add_pd(j, step);
            k = _mm256_add_pd(k, step);
            i = _mm256_add_pd(i, step);
        }
        return _mm_cvtss_f32(_mm_shuffle_ps(four, four, _MM_SHUFFLE(3, 3, 3, 3)));
    }
};

} // namespace

// No calls: a function with 256-bit values that calls out gets its stack realigned.
// Runs that cross into a remembered piece or read kept exact values are written here too: in
// the worst case about a third of the runs do, most strikes replaying the plans of the one before.
bool ostin_voice::prepareRunWide(float* amplitude, float* pitchHz, float* level, int samples) {
    return samples == bmsp_power_curve::kRun && prepareRunWith<bmsp_power_curve::RunsOf<WidePieceRuns>>(amplitude, pitchHz, level);
}

#else

bool ostin_voice::prepareRunWide(float*, float*, float*, int) { return false; }

#endif
