// Delay line with a fractional delay, read by linear interpolation between two samples.
#pragma once

#include "dsp/bmsp_delay.h"
#include "dsp/bmsp_numeric.h"

class bmsp_delay_interp final : public bmsp_delay {
public:
    float process(float x) override {
        buffer[writeIndex] = x;
        if (++writeIndex >= length) writeIndex = 0;
        const float older = (1.0f - weight) * buffer[readIndex];
        if (++readIndex >= length) readIndex = 0;
        // Weighting two tiny samples can give a denormal number, which a feedback loop would keep.
        return bmsp::flushDenormal(weight * buffer[readIndex] + older);
    }
    void setDelayMs(float ms) override;

    // Delays under one sample are lengthened by one; longer than the buffer holds are shortened
    // to the longest it holds; non-finite values are refused.
    virtual void setDelayFractional(float samples);

    float getWeight() const { return weight; }

private:
    // 1 - the fractional part of the delay: the share of the more recent sample.
    float weight = 0.0f;
};
