// The FX delay: set-up, the per-sub-block update, and both sides processed together in SSE2 lanes.
#include "core/StereoFxDelay.h"

#include <emmintrin.h>

#include <algorithm>
#include <climits>
#include <initializer_list>

#include "core/StereoFxLanes.h"

namespace {

constexpr float kGlideSeconds = 0.00625f;  // 275 sub-block steps at 44100 Hz
constexpr float kInitialBandHz = 1000.0f;

float clampedTo(float x, float low, float high) { return !(x > low) ? low : (x > high ? high : x); }

void replanGlide(LinearRamp& ramp)
{
    ramp.setRiseTime(ramp.riseTime);
    ramp.setFallTime(ramp.fallTime);
}

// Lanes 0 and 1 hold the left and the right side.
__m128 pair(float left, float right) { return BandSectionLanes::lanes(left, right); }

// Both sides at once, each lane doing exactly one side's scalar operations in their order:
// shaper, high-pass, low-pass, then the line's write and interpolated read. Returns the last
// sample at which a line was given or gave a value above the floor in size, or -1.
__attribute__((noinline)) int runInOrder(FxState& fx, const Side& left, const Side& right, int samples)
{
    // Lanes 2 and 3 of the high-pass step along on what they hold and are never kept.
    BandSectionLanes highPass;
    highPass.load(*fx.bands);
    BandSectionLanes lowPass = highPass.upperPair();
    const __m128 feedback = pair(fx.feedback, fx.feedback);
    const __m128 weight = pair(left.weight, right.weight);
    const __m128 rest = pair(left.rest, right.rest);
    __m128 delayed = pair(fx.delayed[0], fx.delayed[1]);
    const __m128 floor = _mm_set1_ps(fx.floor);
    int lastSignal = -1;
    for (int j = 0; j < samples; ++j) {
        const __m128 x = shapedInput(delayed, feedback, pair(left.send[j], right.send[j]));
        const __m128 filtered = lowPass.processFlushed(highPass.processFlushed(x));
        left.write[j] = _mm_cvtss_f32(filtered);
        right.write[j] = _mm_cvtss_f32(_mm_shuffle_ps(filtered, filtered, 1));
        delayed = interpolated(pair(left.newer[j], right.newer[j]), pair(left.older[j], right.older[j]), weight, rest);
        left.out[j] = _mm_cvtss_f32(delayed);
        right.out[j] = _mm_cvtss_f32(_mm_shuffle_ps(delayed, delayed, 1));
        if (aboveFloor(_mm_movelh_ps(filtered, delayed), floor) != 0)
            lastSignal = j;
    }
    highPass.joinState<0>(highPass, lowPass);
    highPass.storeState(*fx.bands);
    fx.delayed[0] = _mm_cvtss_f32(delayed);
    fx.delayed[1] = _mm_cvtss_f32(_mm_shuffle_ps(delayed, delayed, 1));
    return lastSignal;
}

// A whole sub-block read ahead in one run: neither line's reads wrap within it, and neither
// reads what the run writes.
bool wholeRunFits(const bmsp_delay_interp::Cursor& left, const bmsp_delay_interp::Cursor& right)
{
    return std::min(left.straight(), right.straight()) >= kLongestRun && kLongestRun < left.lag() &&
           kLongestRun < right.lag();
}

Side sideAt(const bmsp_delay_interp::Cursor& line, float weight, const float* send, float* out, int j,
            const float* newer)
{
    return {send + j, out + j, line.writeAt(0), line.olderAt(0), newer, weight, 1.0f - weight};
}

}  // namespace

StereoFxDelay::StereoFxDelay()
{
    setLowPass(kInitialBandHz);
    setHighPass(kInitialBandHz);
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
    resting = false;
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
    bands.clearState();
    setLowPass(bandLowPass.frequency);
    setHighPass(bandHighPass.frequency);
    delayOutLeft = 0.0f;
    delayOutRight = 0.0f;
    resting = false;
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
    FxState state{&bands, delayFeedback, delayed, silenceFloor};
    const float weightLeft = delayLeft.getWeight();
    const float weightRight = delayRight.getWeight();
    // The positions in locals, so that they stay in registers.
    bmsp_delay_interp::Cursor left = delayLeft.cursor();
    bmsp_delay_interp::Cursor right = delayRight.cursor();
    int lastSignal = -1;
    int j = 0;
    // Mostly a call is a whole sub-block, read ahead in one run.
    if (samples == kLongestRun && wholeRunFits(left, right)) {
        const Side leftSide = sideAt(left, weightLeft, sendLeft, returnLeft, 0, left.newerAt(0));
        const Side rightSide = sideAt(right, weightRight, sendRight, returnRight, 0, right.newerAt(0));
        lastSignal = wideRuns ? stereo_fx::runSubBlockWide(state, leftSide, rightSide)
                              : runAhead<kLongestRun>(state, leftSide, rightSide, kLongestRun);
        left.advance(kLongestRun);
        right.advance(kLongestRun);
        j = kLongestRun;
    }
    while (j < samples) {
        const int straight = std::min(left.straight(), right.straight());
        int run = 1;
        int last = -1;
        if (__builtin_expect(straight == 0, 0)) {
            // A line's second read wraps around to the start of its buffer in this sample.
            last = runInOrder(state, sideAt(left, weightLeft, sendLeft, returnLeft, j, left.nextNewer()),
                              sideAt(right, weightRight, sendRight, returnRight, j, right.nextNewer()), 1);
        } else {
            run = std::min(std::min(samples - j, straight), kLongestRun);
            // Each call its own sides: the out-of-line one's would keep the other's in memory.
            const auto sides = [&](auto&& runOf) {
                return runOf(state, sideAt(left, weightLeft, sendLeft, returnLeft, j, left.newerAt(0)),
                             sideAt(right, weightRight, sendRight, returnRight, j, right.newerAt(0)), run);
            };
            if (__builtin_expect(run >= 2 && run < left.lag() && run < right.lag(), 1))
                last = sides(runAhead<0>);
            else
                last = sides(runInOrder);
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

bool StereoFxDelay::beginSubBlockRun(stereo_fx::SubBlockRun& run, const float* sendLeft, const float* sendRight,
                                     float* returnLeft, float* returnRight)
{
    // Filled either way, so that a caller may set up the run's parts before it knows.
    const bmsp_delay_interp::Cursor left = delayLeft.cursor();
    const bmsp_delay_interp::Cursor right = delayRight.cursor();
    run.delayed[0] = delayOutLeft;
    run.delayed[1] = delayOutRight;
    run.state = {&bands, delayFeedback, run.delayed, silenceFloor};
    run.left = sideAt(left, delayLeft.getWeight(), sendLeft, returnLeft, 0, left.newerAt(0));
    run.right = sideAt(right, delayRight.getWeight(), sendRight, returnRight, 0, right.newerAt(0));
    return !silent && wholeRunFits(left, right);
}

void StereoFxDelay::endSubBlockRun(const stereo_fx::SubBlockRun& run, int lastSignal)
{
    for (bmsp_delay_interp* line : {&delayLeft, &delayRight}) {
        bmsp_delay_interp::Cursor at = line->cursor();
        at.advance(kLongestRun);
        line->moveTo(at);
    }
    delayOutLeft = run.delayed[0];
    delayOutRight = run.delayed[1];
    trackSilence(lastSignal, kLongestRun);
}

void StereoFxDelay::trackSilence(int lastSignal, int samples)
{
    zeroRun = lastSignal >= 0 ? samples - 1 - lastSignal : std::min(zeroRun, INT_MAX - samples) + samples;
    if (zeroRun < delayLeft.getLength() || zeroRun < delayRight.getLength() || !bands.atRest(silenceFloor))
        return;
    // Once per tail: what is left is below the floor, and the same as nothing.
    delayLeft.zeroSamples();
    delayRight.zeroSamples();
    bands.clearState();
    delayOutLeft = 0.0f;
    delayOutRight = 0.0f;
    silent = true;
}

float StereoFxDelay::clampDelayMs(float ms) { return clampedTo(ms, 0.0f, kLongestDelayMs); }

// Settings that did not move since the last sub-block are left as they are: the same
// delay or frequency gives the same read position and the same coefficients. Once an update
// leaves the glides at rest, the same settings again change nothing.
void StereoFxDelay::updateSubBlock(float leftMs, float rightMs, float filterFrequency, float filterWidth)
{
    if (restsOn(leftMs, rightMs, filterFrequency, filterWidth))
        return;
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
    if (lowHz != bandLowPass.frequency || !coefficientsCurrent)
        setLowPass(lowHz);
    if (highHz != bandHighPass.frequency || !coefficientsCurrent)
        setHighPass(highHz);
    coefficientsCurrent = true;
    resting = delayTimeRampLeft.atRest() && delayTimeRampRight.atRest() && filterFrequencyRamp.atRest();
    restingOn[0] = leftMs;
    restingOn[1] = rightMs;
    restingOn[2] = filterFrequency;
    restingOn[3] = filterWidth;
}

void StereoFxDelay::setLowPass(float hz)
{
    bandLowPass.setLowPass(hz);
    bands.setCoefficients(2, bandLowPass);
    bands.setCoefficients(3, bandLowPass);
}

void StereoFxDelay::setHighPass(float hz)
{
    bandHighPass.setHighPass(hz);
    bands.setCoefficients(0, bandHighPass);
    bands.setCoefficients(1, bandHighPass);
}
