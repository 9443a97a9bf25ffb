// The cross-modulation buses: each sample's FM and AM sums, carried to the next sample.
#pragma once

#include <cmath>

#include "core/Relaxed.h"
#include "dsp/bmsp_filter_rbj_low_pass.h"
#include "dsp/bmsp_smoother_lag_processor.h"

// Audio thread; a program change zeroes the buses from its own thread.
class ModulationBuses {
public:
    ModulationBuses();

    void setSampleRate(float rate);
    void zero()
    {
        amBus = 0.0f;
        fmBus = 0.0f;
    }

    // No FM and the AM envelope down to its floor (the follower's state stays a step of
    // float resolution above zero): the AM bus is then far below anything that changes a
    // voice's output (1 + amInput rounds to 1), and updating it can wait for a signal.
    bool isResting() const
    {
        return fmBus == 0.0f && amFollower.value() < 1.0e-6f && std::fabs(amBus) < 1.0e-9f;
    }

    float am() const { return amBus; }
    float fm() const { return fmBus; }

    // The voices' AM sum becomes a smoothed envelope with the sum's sign; the FM sum is a
    // frequency offset in Hz.
    void update(float amSum, float fmSum)
    {
        const float envelope = amFollower.process(amSum < 0.0f ? -amSum : amSum);
        const float sign = amSum > 0.001f ? 0.9f : (amSum < -0.001f ? -0.9f : amSum);
        amBus = limitAm(amFilter.process(sign * envelope));
        fmBus = fmSum * 8000.0f;
    }

    // A voice's output is scaled by 1 + amInput. Voices that send to and receive from the AM
    // bus form a loop whose gain grows with their sum; unbounded, it runs away to infinity and
    // leaves every output NaN. Held to -1 .. 1, a receiving voice is at most silenced or doubled.
    static float limitAm(float x) { return x > 1.0f ? 1.0f : (x < -1.0f ? -1.0f : x); }

private:
    bmsp_filter_rbj_low_pass amFilter;
    bmsp_smoother_lag_processor amFollower;
    Relaxed<float> amBus{0.0f};
    Relaxed<float> fmBus{0.0f};
};
