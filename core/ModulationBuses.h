// The cross-modulation buses: each sample's FM and AM sums, carried to the next sample.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <xmmintrin.h>

#include "core/Relaxed.h"
#include "dsp/bmsp_filter_rbj_low_pass.h"
#include "dsp/bmsp_numeric.h"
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

    // The buses' values, as the voices' inputs of the next sample.
    struct Values {
        float am;
        float fm;
    };
    Values values() const { return {amBus, fmBus}; }

    // No FM and the AM envelope down to its floor, which the follower reaches only before any
    // AM: the AM bus is then only the AM filter's anti-denormal ripple, far below anything that
    // changes a voice's output (1 + amInput rounds to 1), and updating it can wait for a signal.
    // After AM the follower stops a little above its floor (its steps round back to the same
    // state) and the ripple swaps the filter between two states; skipping updates there would
    // leave it in the wrong one of them for the next AM signal, so the buses keep updating,
    // which update() and settle() make cheap.
    bool isResting() const { return isResting(values()); }
    // The same for buses holding `bus`, which the render loop keeps to itself until the end of
    // its run (publish).
    __attribute__((always_inline)) bool isResting(Values bus) const
    {
        return bus.fm == 0.0f && amFollower.value() < kFollowerFloor && std::fabs(bus.am) < 1.0e-9f;
    }

    // Resting, or the follower standing still after AM with no FM and the AM bus as small as at
    // rest: the render loop's silent samples then only swap the AM filter between its two
    // ripple states, which settle() does for any number of samples at once. No voice hears the
    // difference between these and rest, so the render loop may take its quiet path.
    bool isQuiet() const
    {
        return fmBus == 0.0f && std::fabs(amBus) < 1.0e-9f && (amFollower.value() < kFollowerFloor || followerStill());
    }

    // The voices' AM sum becomes a smoothed envelope with the sum's sign; the FM sum is a
    // frequency offset in Hz. Returns the new values, so that the render loop need not read
    // them back. Always inlined: the render loop compiled for AVX2 calls it, and must not leave
    // a copy of its own behind.
    __attribute__((always_inline)) Values update(float amSum, float fmSum) { return publish(next(amSum, fmSum)); }
    // update() without storing the values: the caller keeps them, and publishes the last.
    __attribute__((always_inline)) Values next(float amSum, float fmSum)
    {
        if (amSum == 0.0f)
            return nextWithoutAm(amSum, fmSum);
        const float envelope = amFollower.process(std::fabs(amSum));
        return {limitAm(amFilter.process(signOf(amSum) * envelope)), fmSum * 8000.0f};
    }
    __attribute__((always_inline)) Values publish(Values bus)
    {
        amBus = bus.am;
        fmBus = bus.fm;
        return bus;
    }

    // What the render loop does for `samples` samples in which no voice sounds: updates with
    // both sums 0 while the buses are not resting. Bit for bit the same, but once the follower
    // stands still, at a cost that does not grow with `samples`.
    void settle(int samples)
    {
        // Mostly the follower already stands still after AM (settleHeld): no call needed.
        if (samples > 0 && followerHeld())
            settleHeld(samples);
        else
            settleUpdating(samples);
    }

    // A voice's output is scaled by 1 + amInput. Voices that send to and receive from the AM
    // bus form a loop whose gain grows with their sum; unbounded, it runs away to infinity and
    // leaves every output NaN. Held to -1 .. 1, a receiving voice is at most silenced or doubled.
    // The processor's max and min need no branch, which the bus's swings would mispredict (the
    // compiler branches for std::min and std::max); the operand order lets NaN pass.
    static float limitAm(float x)
    {
        const __m128 above = _mm_max_ss(_mm_set_ss(-1.0f), _mm_set_ss(x));
        return _mm_cvtss_f32(_mm_min_ss(_mm_set_ss(1.0f), above));
    }

private:
    static constexpr float kFollowerFloor = 1.0e-6f;

    // 0.9 above 0.001, -0.9 below -0.001, the sum itself between (and NaN): 0.9 with the sum's
    // sign where |sum| > 0.001. Selected without a branch, as limitAm: the sum crosses the
    // thresholds on about every second sample.
    static float signOf(float amSum)
    {
        const __m128 x = _mm_set_ss(amSum);
        const __m128 sign = _mm_set_ss(-0.0f);
        const __m128 outside = _mm_cmplt_ss(_mm_set_ss(0.001f), _mm_andnot_ps(sign, x));
        const __m128 full = _mm_or_ps(_mm_and_ps(sign, x), _mm_set_ss(0.9f));
        return _mm_cvtss_f32(_mm_or_ps(_mm_and_ps(outside, full), _mm_andnot_ps(outside, x)));
    }

    // An AM sum of 0 is its own sign.
    __attribute__((always_inline)) Values nextWithoutAm(float amSum, float fmSum)
    {
        const float x = amSum * silentEnvelope();
        return {limitAm(isPlusZero(x) ? amFilter.processSilence(1) : amFilter.process(x)), fmSum * 8000.0f};
    }
    static bool isPlusZero(float x) { return bmsp::floatBits(x) == 0; }
    // The follower's output for input 0. After an AM signal it falls to a state that its
    // steps round back to; standing there, it is not stepped again.
    float silentEnvelope() { return followerStill() ? stillEnvelope : stepSilentFollower(); }
    float stepSilentFollower();
    // The follower standing still above its floor: isResting() stays false for every update
    // left, and the AM filter is given +0 (0 times a finite envelope) in each.
    bool followerHeld() const { return followerStill() && !(amFollower.value() < kFollowerFloor); }
    void settleHeld(int samples)
    {
        amBus = limitAm(amFilter.processSilence(samples));
        fmBus = 0.0f;
    }
    void settleUpdating(int samples);
    bool followerStill() const { return amFollower.getState() == stillState; }

    bmsp_filter_rbj_low_pass amFilter;
    bmsp_smoother_lag_processor amFollower;
    // A follower state that input 0 leaves as it is (a finite number), and its output.
    float stillState = std::numeric_limits<float>::quiet_NaN();
    float stillEnvelope = 0.0f;
    Relaxed<float> amBus{0.0f};
    Relaxed<float> fmBus{0.0f};
};
