// Set-up of the AM bus's envelope follower and smoothing filter.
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
}
