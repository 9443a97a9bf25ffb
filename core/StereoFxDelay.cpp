// The FX delay: set-up, the per-sub-block update, and both sides processed together in SSE2 lanes.
#include "core/StereoFxDelay.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <initializer_list>

namespace {

constexpr float kGlideSeconds = 0.00625f;  // 275 sub-block steps at 44100 Hz
constexpr float kInitialBandHz = 1000.0f;

float clampedTo(float x, float low, float high) { return !(x > low) ? low : (x > high ? high : x); }

void replanGlide(LinearRamp& ramp)
{
    ramp.setRiseTime(ramp.riseTime);
    ramp.setFallTime(ramp.fallTime);
}

constexpr int kLongestRun = 16;  // samples a run read ahead works on at once

// Lanes 0 and 1 hold the left and the right side.
__m128 pair(float left, float right) { return BandSectionLanes::lanes(left, right); }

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

// StereoFxDelay::shape in each lane: the clamp keeps a NaN as the scalar comparisons do.
__m128 shapeLanes(__m128 u)
{
    const __m128 x = _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_set1_ps(-1.0f), u));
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

// a != 0 in the lanes of `lanes`, as bits.
int nonZero(__m128 a, int lanes) { return _mm_movemask_ps(_mm_cmpneq_ps(a, _mm_setzero_ps())) & lanes; }

// Bit k set where sample k of the first `count` of either side is not 0.
unsigned signalBits(__m128 left, __m128 right, int count)
{
    const __m128 zero = _mm_setzero_ps();
    const int bits = _mm_movemask_ps(_mm_or_ps(_mm_cmpneq_ps(left, zero), _mm_cmpneq_ps(right, zero)));
    return static_cast<unsigned>(bits) & ((1u << count) - 1u);
}

// Each side's four samples as pairs (left, right) in lanes 0 and 1, sample k in pairs[k].
void pairsOf(__m128 left, __m128 right, __m128 (&pairs)[4])
{
    pairs[0] = _mm_unpacklo_ps(left, right);
    pairs[1] = _mm_movehl_ps(pairs[0], pairs[0]);
    pairs[2] = _mm_unpackhi_ps(left, right);
    pairs[3] = _mm_movehl_ps(pairs[2], pairs[2]);
}

// Four samples' pairs, in lanes 2 and 3 of rows[0 .. 3], as one vector per side.
void upperColumnsOf(const __m128* rows, __m128& left, __m128& right)
{
    const __m128 r01 = _mm_movehl_ps(rows[1], rows[0]);
    const __m128 r23 = _mm_movehl_ps(rows[3], rows[2]);
    left = _mm_shuffle_ps(r01, r23, _MM_SHUFFLE(2, 0, 2, 0));
    right = _mm_shuffle_ps(r01, r23, _MM_SHUFFLE(3, 1, 3, 1));
}

// Lanes 0 and 1 from `low`, 2 and 3 from `high`.
__m128 joinedLanes(__m128 low, __m128 high) { return _mm_shuffle_ps(low, high, _MM_SHUFFLE(3, 2, 1, 0)); }

// One side's share of a run: what it sends, where its return goes, where its line is written
// and read (the newer read one sample after the older), and the read's weights.
struct Side {
    const float* send;
    float* out;
    float* write;
    const float* older;
    const float* newer;
    float weight;
    float rest;
};

// What a run works on: the band sections (left, right), the feedback gain and what the lines
// gave last.
struct FxState {
    BandSection* highPass;
    BandSection* lowPass;
    float feedback;
    float* delayed;
};

// Both sides at once, each lane doing exactly one side's scalar operations in their order:
// shaper, high-pass, low-pass, then the line's write and interpolated read. Returns the last
// sample at which a line was given or gave anything but 0, or -1.
int runInOrder(FxState& fx, const Side& left, const Side& right, int samples)
{
    BandSectionLanes highPass, lowPass;
    highPass.load(fx.highPass[0], fx.highPass[1]);
    lowPass.load(fx.lowPass[0], fx.lowPass[1]);
    const __m128 feedback = pair(fx.feedback, fx.feedback);
    const __m128 weight = pair(left.weight, right.weight);
    const __m128 rest = pair(left.rest, right.rest);
    __m128 delayed = pair(fx.delayed[0], fx.delayed[1]);
    int lastSignal = -1;
    for (int j = 0; j < samples; ++j) {
        const __m128 x = shapedInput(delayed, feedback, pair(left.send[j], right.send[j]));
        const __m128 filtered = lowPass.processFlushed(highPass.processFlushed(x));
        left.write[j] = _mm_cvtss_f32(filtered);
        right.write[j] = _mm_cvtss_f32(_mm_shuffle_ps(filtered, filtered, 1));
        delayed = interpolated(pair(left.newer[j], right.newer[j]), pair(left.older[j], right.older[j]), weight, rest);
        left.out[j] = _mm_cvtss_f32(delayed);
        right.out[j] = _mm_cvtss_f32(_mm_shuffle_ps(delayed, delayed, 1));
        if (nonZero(_mm_movelh_ps(filtered, delayed), 0xF) != 0)
            lastSignal = j;
    }
    highPass.storeState(fx.highPass[0], fx.highPass[1]);
    lowPass.storeState(fx.lowPass[0], fx.lowPass[1]);
    BandSectionLanes::storeLanes(delayed, fx.delayed[0], fx.delayed[1]);
    return lastSignal;
}

// Lanes 0 and 1 from `low`, lanes 2 and 3 from `high`, for each of the sections' state.
void joinState(BandSectionLanes& into, const BandSectionLanes& low, const BandSectionLanes& high)
{
    into.x1 = joinedLanes(low.x1, high.x1);
    into.x2 = joinedLanes(low.x2, high.x2);
    into.y1 = joinedLanes(low.y1, high.y1);
    into.y2 = joinedLanes(low.y2, high.y2);
    into.y = joinedLanes(low.y, high.y);
}

// The same for a run of at most kLongestRun samples that reads nothing it writes itself: the
// reads, the shaper and the writes go four samples at a time along each side. The sections step
// sample by sample, the high-pass pair in lanes 0 and 1 and the low-pass pair, a sample behind,
// in lanes 2 and 3, so that each step of the four lanes does both.
int runAhead(FxState& fx, const Side& left, const Side& right, int samples)
{
    const __m128 weightLeft = _mm_set1_ps(left.weight), restLeft = _mm_set1_ps(left.rest);
    const __m128 weightRight = _mm_set1_ps(right.weight), restRight = _mm_set1_ps(right.rest);
    const __m128 gain = _mm_set1_ps(fx.feedback);
    __m128 beforeLeft = _mm_set1_ps(fx.delayed[0]);
    __m128 beforeRight = _mm_set1_ps(fx.delayed[1]);
    __m128 x[kLongestRun];  // the shaped inputs, (left, right) by sample
    unsigned signal = 0;    // bit j: a line was given or gave anything but 0 at sample j
    for (int g = 0; g < samples; g += 4) {
        const int count = std::min(4, samples - g);
        const __m128 delayedLeft =
            interpolated(loadPart(left.newer + g, count), loadPart(left.older + g, count), weightLeft, restLeft);
        const __m128 delayedRight =
            interpolated(loadPart(right.newer + g, count), loadPart(right.older + g, count), weightRight, restRight);
        storePart(left.out + g, delayedLeft, count);
        storePart(right.out + g, delayedRight, count);
        signal |= signalBits(delayedLeft, delayedRight, count) << g;
        // Each sample feeds back the line's output of the sample before.
        const __m128 xLeft = shapedInput(back1(beforeLeft, delayedLeft), gain, loadPart(left.send + g, count));
        const __m128 xRight = shapedInput(back1(beforeRight, delayedRight), gain, loadPart(right.send + g, count));
        beforeLeft = delayedLeft;
        beforeRight = delayedRight;
        __m128 pairs[4];
        pairsOf(xLeft, xRight, pairs);
        for (int k = 0; k < 4; ++k)
            x[g + k] = pairs[k];
    }
    fx.delayed[0] = left.out[samples - 1];
    fx.delayed[1] = right.out[samples - 1];

    BandSectionLanes bands;
    bands.load(fx.highPass[0], fx.highPass[1], fx.lowPass[0], fx.lowPass[1]);
    __m128 y[kLongestRun + 4];  // [j]: lanes 2 and 3 what the lines take at sample j - 1
    // The low-pass has no sample before the first, the high-pass none after the last.
    BandSectionLanes before = bands;
    y[0] = bands.processFlushed(_mm_movelh_ps(x[0], bands.y));
    joinState(bands, bands, before);
    for (int j = 1; j < samples; ++j)
        y[j] = bands.processFlushed(_mm_movelh_ps(x[j], bands.y));
    before = bands;
    y[samples] = bands.processFlushed(_mm_movelh_ps(bands.y, bands.y));
    joinState(bands, before, bands);
    bands.storeState(fx.highPass[0], fx.highPass[1], fx.lowPass[0], fx.lowPass[1]);
    // The last group's columns are read whole.
    for (int j = samples + 1; j < samples + 4; ++j)
        y[j] = _mm_setzero_ps();
    for (int g = 0; g < samples; g += 4) {
        const int count = std::min(4, samples - g);
        __m128 filteredLeft, filteredRight;
        upperColumnsOf(y + 1 + g, filteredLeft, filteredRight);
        storePart(left.write + g, filteredLeft, count);
        storePart(right.write + g, filteredRight, count);
        signal |= signalBits(filteredLeft, filteredRight, count) << g;
    }
    return signal != 0 ? 31 - __builtin_clz(signal) : -1;
}

Side sideAt(const bmsp_delay_interp::Cursor& line, float weight, const float* send, float* out, int j,
            const float* newer)
{
    return {send + j, out + j, line.writeAt(0), line.olderAt(0), newer, weight, 1.0f - weight};
}

}  // namespace

StereoFxDelay::StereoFxDelay()
{
    for (int side = 0; side < 2; ++side) {
        bandLowPass[side] = BandSection{};
        bandHighPass[side] = BandSection{};
        bandLowPass[side].setLowPass(kInitialBandHz);
        bandHighPass[side].setHighPass(kInitialBandHz);
    }
    delayLeft.setLength(kDelayLength);
    delayRight.setLength(kDelayLength);
    for (LinearRamp* ramp : {&delayTimeRampLeft, &delayTimeRampRight, &filterFrequencyRamp}) {
        *ramp = LinearRamp{};
        ramp->setGlideTime(kGlideSeconds);
    }
    clear();
}

void StereoFxDelay::setSampleRate(float rate)
{
    delayLeft.setSampleRate(rate);
    delayRight.setSampleRate(rate);
    // Coefficients and delays in samples follow the rate: compute them afresh.
    coefficientsCurrent = false;
    appliedLeftMs = appliedRightMs = -1.0f;
    replanGlide(delayTimeRampLeft);
    replanGlide(delayTimeRampRight);
    replanGlide(filterFrequencyRamp);
}

void StereoFxDelay::clear()
{
    delayLeft.clear();
    delayRight.clear();
    // Filter state and the last outputs would otherwise leak a tail into the empty lines.
    for (int side = 0; side < 2; ++side) {
        const float lowHz = bandLowPass[side].frequency;
        const float highHz = bandHighPass[side].frequency;
        bandLowPass[side] = BandSection{};
        bandHighPass[side] = BandSection{};
        bandLowPass[side].setLowPass(lowHz);
        bandHighPass[side].setHighPass(highHz);
    }
    delayOutLeft = 0.0f;
    delayOutRight = 0.0f;
    zeroRun = delayLeft.getLength() > delayRight.getLength() ? delayLeft.getLength() : delayRight.getLength();
    silent = true;
}

void StereoFxDelay::process(const float* sendLeft, const float* sendRight, float* returnLeft, float* returnRight,
                            int samples)
{
    const auto isZero = [](float x) { return x == 0.0f; };
    if (silent && std::all_of(sendLeft, sendLeft + samples, isZero) && std::all_of(sendRight, sendRight + samples, isZero)) {
        std::fill(returnLeft, returnLeft + samples, delayOutLeft);
        std::fill(returnRight, returnRight + samples, delayOutRight);
        return;
    }
    silent = false;
    trackSilence(processLanes(sendLeft, sendRight, returnLeft, returnRight, samples), samples);
}

int StereoFxDelay::processLanes(const float* sendLeft, const float* sendRight, float* returnLeft, float* returnRight,
                                int samples)
{
    float delayed[2] = {delayOutLeft, delayOutRight};
    FxState state{bandHighPass, bandLowPass, delayFeedback, delayed};
    const float weightLeft = delayLeft.getWeight();
    const float weightRight = delayRight.getWeight();
    // The positions in locals, so that they stay in registers.
    bmsp_delay_interp::Cursor left = delayLeft.cursor();
    bmsp_delay_interp::Cursor right = delayRight.cursor();
    int lastSignal = -1;
    for (int j = 0; j < samples;) {
        const int straight = std::min(left.straight(), right.straight());
        int run = 1;
        int last = -1;
        if (straight == 0) {
            // A line's second read wraps around to the start of its buffer in this sample.
            last = runInOrder(state, sideAt(left, weightLeft, sendLeft, returnLeft, j, left.nextNewer()),
                              sideAt(right, weightRight, sendRight, returnRight, j, right.nextNewer()), 1);
        } else {
            run = std::min(std::min(samples - j, straight), kLongestRun);
            const Side l = sideAt(left, weightLeft, sendLeft, returnLeft, j, left.newerAt(0));
            const Side r = sideAt(right, weightRight, sendRight, returnRight, j, right.newerAt(0));
            last = run < left.lag() && run < right.lag() ? runAhead(state, l, r, run) : runInOrder(state, l, r, run);
        }
        if (last >= 0)
            lastSignal = j + last;
        left.advance(run);
        right.advance(run);
        j += run;
    }
    delayLeft.moveTo(left);
    delayRight.moveTo(right);
    delayOutLeft = delayed[0];
    delayOutRight = delayed[1];
    return lastSignal;
}

void StereoFxDelay::trackSilence(int lastSignal, int samples)
{
    zeroRun = lastSignal >= 0 ? samples - 1 - lastSignal : std::min(zeroRun, INT_MAX - samples) + samples;
    if (zeroRun >= delayLeft.getLength() && zeroRun >= delayRight.getLength())
        silent = filtersAtRest();
}

bool StereoFxDelay::filtersAtRest() const
{
    for (const BandSection* band : {&bandLowPass[0], &bandLowPass[1], &bandHighPass[0], &bandHighPass[1]})
        if (band->x1 != 0.0f || band->x2 != 0.0f || band->y != 0.0f || band->y1 != 0.0f || band->y2 != 0.0f)
            return false;
    return true;
}

float StereoFxDelay::clampDelayMs(float ms) { return clampedTo(ms, 0.0f, kLongestDelayMs); }

// Settings that did not move since the last sub-block are left as they are: the same
// delay or frequency gives the same read position and the same coefficients.
void StereoFxDelay::updateSubBlock(float leftMs, float rightMs, float filterFrequency, float filterWidth)
{
    const float leftNow = delayTimeRampLeft.advance(clampDelayMs(leftMs));
    const float rightNow = delayTimeRampRight.advance(clampDelayMs(rightMs));
    if (leftNow != appliedLeftMs) {
        delayLeft.setDelayMs(leftNow);
        appliedLeftMs = leftNow;
    }
    if (rightNow != appliedRightMs) {
        delayRight.setDelayMs(rightNow);
        appliedRightMs = rightNow;
    }
    const float centre = filterFrequencyRamp.advance(filterFrequency);
    const float width = filterWidth >= 1.0f ? filterWidth : 1.0f;
    const float lowHz = clampedTo(centre * width, 20.0f, 20000.0f);
    const float highHz = clampedTo(centre / width, 10.0f, 18000.0f);
    if (lowHz != bandLowPass[0].frequency || !coefficientsCurrent) {
        bandLowPass[0].setLowPass(lowHz);
        copyCoefficients(bandLowPass[0], bandLowPass[1]);
    }
    if (highHz != bandHighPass[0].frequency || !coefficientsCurrent) {
        bandHighPass[0].setHighPass(highHz);
        copyCoefficients(bandHighPass[0], bandHighPass[1]);
    }
    coefficientsCurrent = true;
}

void StereoFxDelay::copyCoefficients(const BandSection& from, BandSection& to)
{
    to.frequency = from.frequency;
    to.b0 = from.b0;
    to.b1 = from.b1;
    to.b2 = from.b2;
    to.a1 = from.a1;
    to.a2 = from.a2;
}
