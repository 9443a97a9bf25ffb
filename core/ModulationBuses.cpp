// Set-up of the AM bus's envelope follower and smoothing filter, and its silent updates.
#include "core/ModulationBuses.h"

ModulationBuses::ModulationBuses()
{
    amFollower.setRiseTime(0.0005f);
    amFollower.setFallTime(0.01f);
    amFilter.setFrequency(10000.0f);
}

void ModulationBuses::setSampleRate(float rate)
{
    amFilter.setSampleRate(rate);
    amFollower.setSampleRate(rate);
    // Other coefficients, other still states.
    stillState = std::numeric_limits<float>::quiet_NaN();
}

float ModulationBuses::stepSilentFollower()
{
    const float before = amFollower.getState();
    const float envelope = amFollower.process(0.0f);
    if (amFollower.getState() == before && std::isfinite(before)) {
        stillState = before;
        stillEnvelope = envelope;
    }
    return envelope;
}

void ModulationBuses::settleUpdating(int samples)
{
    for (; samples > 0 && !isResting(); --samples) {
        if (followerHeld()) {
            settleHeld(samples);
            return;
        }
        update(0.0f, 0.0f);
    }
}
