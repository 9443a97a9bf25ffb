// Low-pass biquad after the RBJ cookbook, direct form I, with a bypass switch.
#pragma once

#include "dsp/bmsp_filter_rbj.h"

class bmsp_filter_rbj_low_pass final : public bmsp_filter_rbj {
public:
    bmsp_filter_rbj_low_pass();

    // x1 = x2 = y1 = y2 = 0.
    void clear() override;
    void setSampleRate(float rate) override;
    float process(float x) override {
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
    float frequency = 1000.0f;
    float q = 0.707f;
    float a1 = 0.0f, a2 = 0.0f;
    float b0 = 1.0f, b1 = 0.0f, b2 = 0.0f;
    float x1 = 0.0f, x2 = 0.0f;
    float y1 = 0.0f, y2 = 0.0f;
    float antiDenormal = 1e-12f;
};
