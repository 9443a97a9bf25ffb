// The process-wide sample rate and its reciprocal.
#include "dsp/shared_sample_rate.h"

#include "dsp/bmsp_numeric.h"

// Holds one sample rate and its reciprocal for the whole process. The setter drops invalid rates,
// and both getters test what they load again because the atomics can also be written directly.
std::atomic<float> sharedSampleRate{44100.0f};
std::atomic<float> sharedSamplePeriod{1.0f / 44100.0f};

void setSharedSampleRate(float rate) {
    if (!bmsp::isValidSampleRate(rate)) return;
    sharedSampleRate.store(rate, std::memory_order_relaxed);
    sharedSamplePeriod.store(1.0f / rate, std::memory_order_relaxed);
}

float currentSharedSampleRate() {
    const float rate = sharedSampleRate.load(std::memory_order_relaxed);
    return bmsp::isValidSampleRate(rate) ? rate : 44100.0f;
}

float currentSharedSamplePeriod() {
    const float period = sharedSamplePeriod.load(std::memory_order_relaxed);
    // The limits swap places for a period: the highest rate gives the shortest one. NaN fails both
    // comparisons and ends as 1 / 44100.
    const bool valid = period >= 1.0f / bmsp::kMaxSampleRate && period <= 1.0f / bmsp::kMinSampleRate;
    return valid ? period : 1.0f / 44100.0f;
}
