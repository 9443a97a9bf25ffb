// Low-pass biquad after the RBJ cookbook, direct form I, with a bypass switch.
#pragma once

#include <cstdint>

#include "dsp/bmsp_filter_rbj.h"

class bmsp_filter_rbj_low_pass final : public bmsp_filter_rbj {
public:
    bmsp_filter_rbj_low_pass();

    // x1 = x2 = y1 = y2 = 0.
    void clear() override;
    void setSampleRate(float rate) override;
    float process(float x) override {
        silentRun = 0;
        return step(x);
    }
    // `samples` (at least 1) steps of process(0.0f), the output of the last. The anti-denormal
    // offset keeps the state moving in silence, but once a signal has died away it only swaps
    // between two states; seen there, a run costs the same however long it is, and a step no
    // longer waits for the one before.
    float processSilence(int samples) {
        if (silentCycle && silentRun >= 2) {
            if ((samples & 1) != 0) {
                restore(silentStates[silentRun & 1]);
                silentRun ^= 1;
            }
            return y1;
        }
        return findSilentCycle(samples);
    }
    // On: passes the input unchanged (state kept). Off: clears and restores the low-pass.
    void setBypass(bool on) override;

    // Non-finite or non-positive values are refused; an unchanged value does nothing.
    // The coefficients use the cutoff limited to 0.49 of the sample rate.
    virtual void setFrequency(float hz);
    // Limited to 0.05 .. 1000.
    virtual void setQ(float q);
    virtual float getFrequency() const { return frequency; }
    virtual float getQ() const { return q; }
    // 0 .. 1 maps to Q 1 .. 11.
    virtual void setResonance(float r) { setQ(10.0f * r + 1.0f); }
    virtual void updateCoefficients();
    // One sample without the anti-denormal offset.
    virtual float processPlain(float x) {
        silentRun = 0;
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    struct Coefficients {
        float b0, b1, b2, a1, a2;
    };
    Coefficients getCoefficients() const { return {b0, b1, b2, a1, a2}; }
    struct State {
        float x1, x2, y1, y2;
    };
    State getState() const { return {x1, x2, y1, y2}; }

private:
    float step(float x) {
        const float y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        // A tiny offset of alternating sign in the oldest output keeps the feedback path
        // out of denormal numbers in silence; the returned value carries none of it.
        y2 = y1 + antiDenormal;
        y1 = y;
        antiDenormal = -antiDenormal;
        return y;
    }

    // The state: input +0 maps it to the next one by a fixed rule while the coefficients stay.
    struct Snapshot {
        float x1, x2, y1, y2, antiDenormal;
        bool operator==(const Snapshot& other) const;  // bit for bit
    };
    Snapshot snapshot() const { return {x1, x2, y1, y2, antiDenormal}; }
    void restore(const Snapshot& from) {
        x1 = from.x1;
        x2 = from.x2;
        y1 = from.y1;
        y2 = from.y2;
        antiDenormal = from.antiDenormal;
    }
    // Steps a silent run until its state comes back after two steps.
    float findSilentCycle(int samples);

    // The latest states of a silent run, each at the parity of its step, and how many steps
    // of the run they are (kept at 3 or below, parity intact; 0: no run, as after any other
    // processing). Once the newest equals the one two steps before it, silence only swaps them.
    Snapshot silentStates[2] = {};
    int silentRun = 0;
    bool silentCycle = false;

    float frequency = 1000.0f;
    float q = 0.707f;
    // sinh(1 / 2q) for the q above, as a constant rather than a call: C libraries round this sinhf
    // differently (glibc 2 ulp above the exact 0x1.890a70p-1), and the engine's filter never
    // changes q, so every build's output keeps the value Linux builds have always used.
    float damping = 0x1.890a74p-1f;
    float a1 = 0.0f, a2 = 0.0f;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
    float antiDenormal = 1e-12f;
};
