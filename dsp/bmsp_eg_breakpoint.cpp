// One-shot envelope through a list of breakpoints, each segment shaped by a power curve.
#include "dsp/bmsp_eg_breakpoint.h"

#include <algorithm>
#include <cmath>

#include "dsp/bmsp_numeric.h"

namespace {

constexpr int kMaxSegmentSamples = 1 << 30;
constexpr float kLevelLimit = 1.0e6f;
constexpr float kTimeLimitMs = 1.0e9f;
constexpr float kCurveLimit = 10.0f;
// Length of the ramp that brings a retriggered envelope back to its first level.
constexpr int kRestartRamp = 5;

float sanitiseLevel(float level) {
    level = bmsp::clampValue(level, -kLevelLimit, kLevelLimit);
    return std::fabs(level) < 1e-30f ? 0.0f : level;
}

float sanitiseTime(float timeMs) { return bmsp::clampValue(timeMs, 0.0f, kTimeLimitMs); }

// A straight segment needs no pow: 10^0 is exactly 1.
double exponentOf(float cv) { return cv == 0.0f ? 1.0 : std::pow(10.0, std::fabs(static_cast<double>(cv))); }

} // namespace

bmsp_eg_breakpoint::bmsp_eg_breakpoint() {
    std::fill(exponents, exponents + kMaxBreakpoints, 1.0);
    addBreakpoint(0.0f, 200.0f);
    addBreakpoint(0.0f, 100.0f);
    breakpoints[0].timeMs = 5.0f;
    updateSamples(0);
    startLevel = breakpoints[count - 1].level;
    stage = -1;
}

void bmsp_eg_breakpoint::setSampleRate(float rate) {
    if (!applySampleRate(rate)) return;
    for (int i = 0; i < count; ++i) updateSamples(i);
}

bool bmsp_eg_breakpoint::trigger() {
    // start() without its straight-line curve, which the curved one replaces at once.
    restart();
    delta = breakpoints[stage].level - startLevel;
    if (stage > 0)
        beginCurve(breakpoints[0].curve, exponents[0]);
    else
        beginCurve(0.0f, 1.0);
    return convex;
}

int bmsp_eg_breakpoint::addBreakpoint(float level, float timeMs) {
    if (count >= kMaxBreakpoints || !bmsp::isFinite(level) || std::isnan(timeMs)) return -1;
    const int i = count++;
    breakpoints[i] = bmsp_breakpoint{sanitiseLevel(level), sanitiseTime(timeMs), 1, 0.0f};
    exponents[i] = 1.0;
    updateSamples(i);
    return i;
}

void bmsp_eg_breakpoint::setLevel(int i, float level) {
    if (!isIndex(i) || !bmsp::isFinite(level)) return;
    breakpoints[i].level = sanitiseLevel(level);
    updateSamples(i);
}

void bmsp_eg_breakpoint::setTime(int i, float timeMs) {
    if (i < 1 || !isIndex(i) || std::isnan(timeMs)) return;
    breakpoints[i].timeMs = sanitiseTime(timeMs);
    updateSamples(i);
}

void bmsp_eg_breakpoint::setCurve(int i, float cv) {
    if (!isIndex(i) || !bmsp::isFinite(cv)) return;
    breakpoints[i].curve = bmsp::clampValue(cv, -kCurveLimit, kCurveLimit);
    exponents[i] = exponentOf(breakpoints[i].curve);
}

void bmsp_eg_breakpoint::start() {
    restart();
    curve.begin(startLevel, delta, 1.0, false, segmentLength);
}

void bmsp_eg_breakpoint::restart() {
    counter = 0;
    if (breakpoints[1].timeMs > 1.0f) {
        // Back to 0 in a few samples first, so that a retrigger does not click.
        stage = 0;
        startLevel = output;
        segmentLength = kRestartRamp;
        shape = (0.0f - output) / kRestartRamp;
    } else {
        stage = 1;
        startLevel = breakpoints[0].level;
        segmentLength = breakpoints[1].samples;
        shape = (breakpoints[1].level - startLevel) / segmentLength;
    }
    delta = shape * segmentLength;
    convex = false;
    // updateRunLimit() for a stage of 0 or 1 (its test of the stage, inlined into trigger(),
    // makes GCC see breakpoints[-1] there).
    runLimit = segmentLength - bmsp_power_curve::kRun;
}

void bmsp_eg_breakpoint::stop() {
    startLevel = breakpoints[count - 1].level;
    stage = -1;
    updateRunLimit();
}

void bmsp_eg_breakpoint::updateSamples(int i) {
    if (!isIndex(i)) return;
    const double exact = static_cast<double>(breakpoints[i].timeMs * samplesPerMs);
    breakpoints[i].samples = bmsp::truncateToInt(exact, 1, kMaxSegmentSamples);
    if (i == stage) {
        segmentLength = breakpoints[i].samples;
        updateRunLimit();
        curve.setLength(segmentLength);
        // Already past the new end: the output holds for the one sample that ends the segment.
        if (counter > segmentLength) curve.hold(counter, output);
    }
}

bmsp_breakpoint bmsp_eg_breakpoint::getBreakpoint(int i) const {
    return isIndex(i) ? breakpoints[i] : bmsp_breakpoint{};
}

void bmsp_eg_breakpoint::beginCurve(float cv, double exponent) {
    // A rising segment uses the negated value, so that one sign bows both ways toward one level
    // (the exponent, of its size, is the same).
    const float c = delta > 0.0f ? -cv : cv;
    shape = c;
    convex = c > 0.0f;
    curve.begin(startLevel, delta, exponent, convex, segmentLength);
}

int bmsp_eg_breakpoint::processRunAcross(float* out, int samples) {
    int written = 0;
    while (written < samples && stage >= 0) {
        // Past the end of a shortened segment only the held sample is left.
        const int run = std::max(1, std::min(segmentLength - counter, samples - written));
        curve.fill(out + written, counter, run);
        written += run;
        counter += run;
        output = out[written - 1];
        if (counter >= segmentLength) finishCurvedSegment();
    }
    return written;
}

bool bmsp_eg_breakpoint::enterNextSegment() {
    startLevel = breakpoints[stage].level;
    if (++stage >= count) {
        stage = -1;
        updateRunLimit();
        return false;
    }
    segmentLength = breakpoints[stage].samples;
    counter = 0;
    updateRunLimit();
    return true;
}

void bmsp_eg_breakpoint::finishCurvedSegment() {
    if (!enterNextSegment()) return;
    delta = breakpoints[stage].level - breakpoints[stage - 1].level;
    beginCurve(breakpoints[stage - 1].curve, exponents[stage - 1]);
}

void bmsp_eg_breakpoint::finishLinearSegment() {
    if (!enterNextSegment()) return;
    shape = (breakpoints[stage].level - breakpoints[stage - 1].level) / segmentLength;
}
