// The process-wide sample rate and its reciprocal, read by LinearRamp and BandSection.
#pragma once

#include <atomic>

// Written by the host's sample-rate call, read by every instance's render loop; atomics so
// that a write from one thread and a read from another is defined. Readers sanitise the value.
extern std::atomic<float> sharedSampleRate;
extern std::atomic<float> sharedSamplePeriod;

// Stores a valid rate and its reciprocal together; an invalid rate (<= 0, NaN, absurd) is ignored.
void setSharedSampleRate(float rate);

// The stored values, replaced by 44100 Hz when someone stored an invalid rate directly.
float currentSharedSampleRate();
float currentSharedSamplePeriod();
