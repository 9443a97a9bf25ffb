// The FX delay's runs in SSE lanes, both sides together. StereoFxDelay.cpp compiles them for
// SSE2; for processors with AVX2, StereoFxDelayWide.cpp compiles the whole sub-block's run again
// and OstinRenderWide.cpp the same run in parts, made beside the voices. The operations are the
// same, in VEX form there: the 32-bit build's two-operand SSE2 form, with its eight vector
// registers, spends about a third of the band steps' instructions on copies and spills.
#pragma once

#include <emmintrin.h>

#include <algorithm>

#include "core/StereoFxRun.h"
#include "dsp/BandSection.h"

// Each file that includes this has its own copy of what follows, compiled for its own
// instruction set: none of it may be shared between them.
namespace {

using stereo_fx::FxState;
using stereo_fx::kLongestRun;
using stereo_fx::Side;

// The first `count` (1 .. 4) floats at p, zeros after them.
__m128 loadPart(const float* p, int count)
{
    if (count >= 4)
        return _mm_loadu_ps(p);
    switch (count) {
    case 1:
        return _mm_load_ss(p);
    case 2:
        return _mm_unpacklo_ps(_mm_load_ss(p), _mm_load_ss(p + 1));
    default:
        return _mm_movelh_ps(_mm_unpacklo_ps(_mm_load_ss(p), _mm_load_ss(p + 1)), _mm_load_ss(p + 2));
    }
}

void storePart(float* p, __m128 v, int count)
{
    if (count >= 4) {
        _mm_storeu_ps(p, v);
        return;
    }
    for (int i = 0; i < count; ++i, v = _mm_shuffle_ps(v, v, _MM_SHUFFLE(0, 3, 2, 1)))
        p[i] = _mm_cvtss_f32(v);
}

// A sequence of four samples `x` one and two samples back: the sample before x0 in lane 3 of
// `before`, the one before that in lane 2.
__m128 back2(__m128 before, __m128 x) { return _mm_shuffle_ps(before, x, _MM_SHUFFLE(1, 0, 3, 2)); }
__m128 back1(__m128 before, __m128 x) { return _mm_shuffle_ps(back2(before, x), x, _MM_SHUFFLE(2, 1, 2, 1)); }

// StereoFxDelay::shape in each lane. The processor's max gives its second operand where the
// first is NaN: a NaN becomes -1, as in the scalar comparisons.
__m128 shapeLanes(__m128 u)
{
    const __m128 x = _mm_min_ps(_mm_max_ps(u, _mm_set1_ps(-1.0f)), _mm_set1_ps(1.0f));
    const __m128 cube = _mm_mul_ps(_mm_mul_ps(x, x), x);
    return _mm_mul_ps(_mm_set1_ps(0.45f), _mm_sub_ps(_mm_mul_ps(_mm_set1_ps(3.0f), x), cube));
}

// A sample's way into the band filter: the line's previous output fed back plus the send,
// shaped, then flushed as a band section keeps its input.
__m128 shapedInput(__m128 delayed, __m128 feedback, __m128 send)
{
    return BandSectionLanes::flushDenormal(shapeLanes(_mm_add_ps(_mm_mul_ps(delayed, feedback), send)));
}

// A line's read between two neighbouring samples, `weight` of the newer and `rest` of the older.
__m128 interpolated(__m128 newer, __m128 older, __m128 weight, __m128 rest)
{
    // Weighting two tiny samples can give a denormal number, which the feedback loop would keep.
    return BandSectionLanes::flushDenormal(_mm_add_ps(_mm_mul_ps(weight, newer), _mm_mul_ps(rest, older)));
}

__m128 magnitude(__m128 v) { return _mm_andnot_ps(_mm_set1_ps(-0.0f), v); }
__m128 largerMagnitude(__m128 a, __m128 b) { return _mm_max_ps(magnitude(a), magnitude(b)); }

// Bit k set where lane k is above the floor in size. With a floor of 0: where it is not 0.
unsigned aboveFloor(__m128 v, __m128 floor)
{
    return static_cast<unsigned>(_mm_movemask_ps(_mm_cmpgt_ps(magnitude(v), floor)));
}

// Four samples' pairs, in lanes 2 and 3 of rows[0 .. 3], as one vector per side.
void upperColumnsOf(const __m128* rows, __m128& left, __m128& right)
{
    const __m128 r01 = _mm_movehl_ps(rows[1], rows[0]);
    const __m128 r23 = _mm_movehl_ps(rows[3], rows[2]);
    left = _mm_shuffle_ps(r01, r23, _MM_SHUFFLE(2, 0, 2, 0));
    right = _mm_shuffle_ps(r01, r23, _MM_SHUFFLE(3, 1, 3, 1));
}

// As runInOrder (StereoFxDelay.cpp), for a straight run (the newer read the sample after the
// older) of 2 .. kLongestRun samples that reads nothing it writes itself: the reads, the shaper
// and the writes go four samples at a time along each side. The sections step sample by sample,
// the high-pass pair in lanes 0 and 1 and the low-pass pair, two samples behind, in lanes 2 and
// 3, so that each step of the four lanes does both and waits only on each section's own last
// output, not on the high-pass output it takes. A fixedLength above 0 is the run's length, known
// when compiled (the common whole sub-block: its steps need no checks of how far the run goes).
// A caller may make the run in its parts, in order, beside work of its own: each group's read
// once its sends are there, each band step once its sample is read, then finish().
template <int fixedLength>
class ReadAhead {
public:
    ReadAhead(FxState& state, const Side& leftSide, const Side& rightSide, int length)
        : fx(state), left(leftSide), right(rightSide), samples(fixedLength > 0 ? fixedLength : length),
          weightLeft(_mm_set1_ps(left.weight)), restLeft(_mm_set1_ps(left.rest)),
          weightRight(_mm_set1_ps(right.weight)), restRight(_mm_set1_ps(right.rest)), gain(_mm_set1_ps(fx.feedback)),
          beforeLeft(_mm_set1_ps(fx.delayed[0])), beforeRight(_mm_set1_ps(fx.delayed[1]))
    {
        bands.load(*fx.bands);
    }

    // The whole run; returns the last sample at which a line was given or gave a value above
    // the floor in size, or -1.
    int run()
    {
        int whole = 0;
        for (; whole + 4 <= samples; whole += 4)
            read(whole, 4);
        if (whole < samples)
            read(whole, samples - whole);
        firstSteps();
        for (int j = 2; j < samples; ++j)
            step(j);
        lastSteps();
        return finish();
    }
    // Samples g .. g + count - 1 (g a multiple of 4, count at most 4) read from the lines and
    // shaped with their sends.
    void read(int g, int count)
    {
        const __m128 delayedLeft =
            interpolated(loadPart(left.older + g + 1, count), loadPart(left.older + g, count), weightLeft, restLeft);
        const __m128 delayedRight =
            interpolated(loadPart(right.older + g + 1, count), loadPart(right.older + g, count), weightRight, restRight);
        storePart(left.out + g, delayedLeft, count);
        storePart(right.out + g, delayedRight, count);
        gave[g / 4] = largerMagnitude(delayedLeft, delayedRight);
        // Each sample feeds back the line's output of the sample before.
        const __m128 xLeft = shapedInput(back1(beforeLeft, delayedLeft), gain, loadPart(left.send + g, count));
        const __m128 xRight = shapedInput(back1(beforeRight, delayedRight), gain, loadPart(right.send + g, count));
        beforeLeft = delayedLeft;
        beforeRight = delayedRight;
        x[g / 2] = _mm_unpacklo_ps(xLeft, xRight);
        x[g / 2 + 1] = _mm_unpackhi_ps(xLeft, xRight);
    }
    // The band steps, in order: the first two, 2 .. samples - 1 one by one, the last two. Step j
    // takes the high-pass pair's sample j and the low-pass pair's sample j - 2, which is what
    // the high-pass gave two steps before. The low-pass has no samples before the first, the
    // high-pass none after the last.
    void firstSteps()
    {
        const BandSectionLanes before = bands;
        y[0] = bands.processFlushed(input(0));
        y[1] = bands.processFlushed(input(1));
        bands.joinState<2>(bands, before);
    }
    void step(int j) { y[j] = bands.processFlushed(input(j)); }
    void lastSteps()
    {
        const BandSectionLanes last = bands;
        y[samples] = bands.processFlushed(_mm_movelh_ps(bands.y1, bands.y1));
        y[samples + 1] = bands.processFlushed(_mm_movelh_ps(bands.y1, bands.y1));
        bands.joinState<2>(last, bands);
    }
    // The lines' writes after the last step; returns as run().
    int finish()
    {
        fx.delayed[0] = left.out[samples - 1];
        fx.delayed[1] = right.out[samples - 1];
        bands.storeState(*fx.bands);
        const __m128 floor = _mm_set1_ps(fx.floor);
        unsigned signal = 0;  // bit j: a line was given or gave a value above the floor at sample j
        // A part group's columns are read whole.
        if (samples % 4 != 0)
            for (int j = samples + 2; j < samples + 6; ++j)
                y[j] = _mm_setzero_ps();
        for (int g = 0; g < samples; g += 4) {
            const int count = std::min(4, samples - g);
            __m128 filteredLeft, filteredRight;
            upperColumnsOf(y + 2 + g, filteredLeft, filteredRight);
            storePart(left.write + g, filteredLeft, count);
            storePart(right.write + g, filteredRight, count);
            signal |= aboveFloor(_mm_max_ps(largerMagnitude(filteredLeft, filteredRight), gave[g / 4]), floor) << g;
        }
        signal &= (1u << samples) - 1u;
        return signal != 0 ? 31 - __builtin_clz(signal) : -1;
    }

private:
    __m128 input(int j) const
    {
        return (j & 1) == 0 ? _mm_movelh_ps(x[j / 2], bands.y1) : _mm_shuffle_ps(x[j / 2], bands.y1, _MM_SHUFFLE(1, 0, 3, 2));
    }

    FxState& fx;
    const Side left, right;
    const int samples;
    const __m128 weightLeft, restLeft, weightRight, restRight, gain;
    __m128 beforeLeft, beforeRight;  // each line's last read
    __m128 x[kLongestRun / 2];       // the shaped inputs, (left, right) of samples 2i and 2i + 1 in x[i]
    __m128 gave[kLongestRun / 4];    // both sides' reads by group, the larger in size
    BandSectionLanes bands;
    __m128 y[kLongestRun + 6];  // [j]: lanes 2 and 3 what the lines take at sample j - 2
};

template <int fixedLength>
int runAhead(FxState& fx, const Side& left, const Side& right, int length)
{
    return ReadAhead<fixedLength>(fx, left, right, length).run();
}

}  // namespace
