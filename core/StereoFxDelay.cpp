// Set-up and per-sub-block update of the FX delay and its band filter.
#include "core/StereoFxDelay.h"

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
    written[0] = written[1] = 0.0f;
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
    const int lastLeft = processSide(0, delayLeft, delayOutLeft, sendLeft, returnLeft, samples);
    const int lastRight = processSide(1, delayRight, delayOutRight, sendRight, returnRight, samples);
    trackSilence(std::max(lastLeft, lastRight), samples);
}

int StereoFxDelay::processSide(int side, bmsp_delay_interp& line, float& lastOut, const float* send, float* out,
                               int samples)
{
    // Working copies, so that the filter state stays in registers across the sub-block.
    BandSection highPass = bandHighPass[side];
    BandSection lowPass = bandLowPass[side];
    const float feedback = delayFeedback;
    float delayed = lastOut;
    float filtered = written[side];
    int lastSignal = -1;
    for (int j = 0; j < samples; ++j) {
        filtered = lowPass.process(highPass.process(shape(delayed * feedback + send[j])));
        delayed = line.process(filtered);
        out[j] = delayed;
        if (filtered != 0.0f || delayed != 0.0f)
            lastSignal = j;
    }
    bandHighPass[side] = highPass;
    bandLowPass[side] = lowPass;
    lastOut = delayed;
    written[side] = filtered;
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
