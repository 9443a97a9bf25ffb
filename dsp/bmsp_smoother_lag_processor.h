// One-pole lag smoother with separate rise and fall times (parameter smoothing, envelope following).
#pragma once

#include "dsp/bmsp_block.h"
#include "dsp/bmsp_numeric.h"

class bmsp_smoother_lag_processor final : public bmsp_block {
public:
    bmsp_smoother_lag_processor();

    void setSampleRate(float rate) override;
    // Sets the target to x and takes one step.
    float process(float x) override {
        target = x + kOffset;
        return step();
    }

    // Times in seconds; NaN is refused, negative becomes 0 (an instant jump).
    virtual void setRiseTime(float seconds);
    virtual void setFallTime(float seconds);
    // Samples between two steps; less than 1 becomes 1.
    virtual void setUpdateInterval(int samples);
    // Non-finite values are refused.
    virtual void setTarget(float x);
    virtual void jumpTo(float x);
    virtual float step() {
        const float coefficient = target > state ? riseCoefficient : fallCoefficient;
        state = bmsp::flushDenormal((state - target) * coefficient + target);
        return state - kOffset;
    }
    virtual float value() const { return state - kOffset; }
    virtual void updateCoefficients();

    float getRiseTime() const { return riseTime; }
    float getFallTime() const { return fallTime; }
    int getUpdateInterval() const { return updateInterval; }
    float getRiseCoefficient() const { return riseCoefficient; }
    float getFallCoefficient() const { return fallCoefficient; }
    float getTarget() const { return target - kOffset; }
    // Raw internal state, offset included.
    float getState() const { return state; }

private:
    // The value is held offset by +5 so that the state stays far from denormal numbers.
    static constexpr float kOffset = 5.0f;

    float riseTime = 0.005f;
    float fallTime = 0.005f;
    int updateInterval = 1;
    float riseCoefficient = 0.0f;
    float fallCoefficient = 0.0f;
    float state = kOffset;
    // Starts at value 0, so stepping before any target holds the value at 0.
    float target = kOffset;
};
