// A value that glides linearly to a new target in a fixed number of steps.
#include "dsp/LinearRamp.h"

#include "dsp/bmsp_numeric.h"
#include "dsp/shared_sample_rate.h"

namespace {

constexpr int kMaxSteps = 1 << 30;

float sanitiseTime(float seconds) { return seconds > 0.0f ? seconds : 0.0f; }

int stepsFor(float seconds) {
    return bmsp::truncateToInt(seconds * currentSharedSampleRate(), 1, kMaxSteps);
}

int atLeastOne(int steps) { return steps < 1 ? 1 : steps; }

} // namespace

void LinearRamp::setGlideTime(float seconds) {
    riseTime = fallTime = sanitiseTime(seconds);
    riseSteps = fallSteps = stepsFor(riseTime);
    replan();
}

void LinearRamp::setRiseTime(float seconds) {
    riseTime = sanitiseTime(seconds);
    riseSteps = stepsFor(riseTime);
    replan();
}

void LinearRamp::setFallTime(float seconds) {
    fallTime = sanitiseTime(seconds);
    fallSteps = stepsFor(fallTime);
    replan();
}

void LinearRamp::replan() {
    if (current == target) return;
    // The step counts are 0 until a time is set, so the floor of 1 also prevents a division by
    // zero. Going from 0 to 1 with riseSteps 4 gives an increment of 0.25.
    remaining = atLeastOne(current > target ? fallSteps : riseSteps);
    increment = (target - current) / remaining;
}

void LinearRamp::retarget(float newTarget) {
    if (!bmsp::isFinite(newTarget)) return;
    target = newTarget;
    // replan returns early in this case and leaves remaining as it was, so steps left over from
    // the old glide must add nothing.
    if (current == target) increment = 0.0;
    replan();
}
