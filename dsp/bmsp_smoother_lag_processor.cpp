// One-pole lag smoother with separate rise and fall times.
#include "dsp/bmsp_smoother_lag_processor.h"

#include <cmath>

namespace {

// exp(-1 / ((time / interval) * rate)): 1 - 1/e of a jump after `time` seconds of steps.
float lagCoefficient(float seconds, int interval, float rate) {
    const double stepsPerTimeConstant = (static_cast<double>(seconds) / interval) * rate;
    // Written as a negated test so that NaN also gives 0, as a zero time does; with coefficient 0
    // a step lands on the target. For example, 0.005 s at interval 16 and 48000 Hz is 15 steps, so
    // the coefficient is exp(-1/15), about 0.936.
    if (!(stepsPerTimeConstant > 0.0)) return 0.0f;
    return static_cast<float>(std::exp(-1.0 / stepsPerTimeConstant));
}

float sanitiseTime(float seconds, float previous) {
    // NaN has to be caught first: it fails the comparison below and would be stored as the time.
    if (std::isnan(seconds)) return previous;
    return seconds < 0.0f ? 0.0f : seconds;
}

} // namespace

// The coefficient fields start at 0, which would make steps jump, so they are worked out from the
// default times here.
bmsp_smoother_lag_processor::bmsp_smoother_lag_processor() { updateCoefficients(); }

void bmsp_smoother_lag_processor::setSampleRate(float rate) {
    if (!applySampleRate(rate)) return;
    clear();
    updateCoefficients();
}

void bmsp_smoother_lag_processor::setRiseTime(float seconds) {
    riseTime = sanitiseTime(seconds, riseTime);
    updateCoefficients();
}

void bmsp_smoother_lag_processor::setFallTime(float seconds) {
    fallTime = sanitiseTime(seconds, fallTime);
    updateCoefficients();
}

void bmsp_smoother_lag_processor::setUpdateInterval(int samples) {
    updateInterval = samples < 1 ? 1 : samples;
    updateCoefficients();
}

void bmsp_smoother_lag_processor::setTarget(float x) {
    // Stored with the offset, as the state is, so step() can compare and subtract the two
    // directly.
    if (bmsp::isFinite(x)) target = x + kOffset;
}

void bmsp_smoother_lag_processor::jumpTo(float x) {
    if (!bmsp::isFinite(x)) return;
    target = x + kOffset;
    // With state equal to target the difference in step() is 0, so no glide follows.
    state = target;
}

void bmsp_smoother_lag_processor::updateCoefficients() {
    riseCoefficient = lagCoefficient(riseTime, updateInterval, sampleRate);
    fallCoefficient = lagCoefficient(fallTime, updateInterval, sampleRate);
}
